#include "report_line.hpp"

#include <array>
#include <charconv>
#include <cstring>
#include <limits>
#include <string>

#include "fatal_error.hpp"
#include "waiting_output.hpp"

void write_report_line(std::size_t lines_cleared) {
    constexpr const char prefix[] = "Lines cleared: ";
    // digits10 + 1 digits hold every value of the type.
    constexpr std::size_t longest_count = std::numeric_limits<std::size_t>::digits10 + 1;
    std::array<char, sizeof prefix - 1 + longest_count + 1> line{};  // + the line feed
    std::memcpy(line.data(), prefix, sizeof prefix - 1);
    char* end = std::to_chars(line.data() + sizeof prefix - 1, line.data() + line.size() - 1, lines_cleared).ptr;
    *end++ = '\n';

    // A stop that ends the wait for a slow reader drops the rest of the line: the user asked to
    // stop, and it cannot be delivered.
    const waiting_output::Delivery delivery =
        waiting_output::write_line(line.data(), static_cast<std::size_t>(end - line.data()));
    if (delivery.outcome == waiting_output::Outcome::refused) {
        throw FatalError{std::string("failed printing to stdout: ") + std::strerror(delivery.error_number)};
    }
}
