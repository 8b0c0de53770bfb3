#include "report_line.hpp"

#include <stdio_ext.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "fatal_error.hpp"

void write_report_line(std::size_t lines_cleared) {
    constexpr const char prefix[] = "Lines cleared: ";
    // digits10 + 1 digits hold every value of the type.
    constexpr std::size_t longest_count = std::numeric_limits<std::size_t>::digits10 + 1;
    std::array<char, sizeof prefix - 1 + longest_count + 2> line{};  // + the line feed and the closing zero
    std::memcpy(line.data(), prefix, sizeof prefix - 1);
    char* end = std::to_chars(line.data() + sizeof prefix - 1, line.data() + line.size() - 2, lines_cleared).ptr;
    *end++ = '\n';
    *end = '\0';

    // An earlier failed log line of the graphics layer must not count against this one.
    std::clearerr(stdout);
    errno = 0;
    if (std::fputs(line.data(), stdout) == EOF || std::fflush(stdout) == EOF) {
        const int error = errno;
        __fpurge(stdout);
        std::clearerr(stdout);
        throw FatalError{std::string("failed printing to stdout: ") + std::strerror(error)};
    }
}
