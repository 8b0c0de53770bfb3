/*
 * Turns the raw results of open and pipe2 into Descriptor objects that own them, or into a
 * std::system_error carrying errno.
 */
#include "descriptor.hpp"

#include <fcntl.h>

#include <cerrno>
#include <system_error>

namespace test_support {

Descriptor open_file(const std::string& path, int flags) {
    // The mode counts only when the flags create the file, and the umask still narrows it.
    const int descriptor = open(path.c_str(), flags | O_CLOEXEC, 0644);
    if (descriptor < 0) throw std::system_error(errno, std::generic_category(), "open " + path);
    return Descriptor{descriptor};
}

std::pair<Descriptor, Descriptor> open_pipe() {
    int ends[2] = {-1, -1};
    if (pipe2(ends, O_CLOEXEC) != 0) throw std::system_error(errno, std::generic_category(), "pipe");
    return {Descriptor{ends[0]}, Descriptor{ends[1]}};
}

}  // namespace test_support
