#include "standard_streams.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <initializer_list>

namespace {

void open_null_if_missing(int descriptor) {
    if (fcntl(descriptor, F_GETFD) != -1) return;
    const int null = open("/dev/null", O_RDWR);
    if (null < 0) return;
    // open() takes the lowest free number, which is this one when all below it are open.
    if (null != descriptor) {
        dup2(null, descriptor);
        close(null);
    }
}

}  // namespace

void prepare_standard_streams() {
    for (int descriptor : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) open_null_if_missing(descriptor);
    std::signal(SIGPIPE, SIG_IGN);
    std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
}
