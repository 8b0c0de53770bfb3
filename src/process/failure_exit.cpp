/*
 * Prints a fatal message through write itself, so no stdio buffer needs flushing.
 */
#include "failure_exit.hpp"

#include <unistd.h>

#include <string>

void print_failure(const char* message) {
    const std::string line = std::string{"plonko: "} + message + "\n";
    [[maybe_unused]] const ssize_t ignored = write(STDERR_FILENO, line.data(), line.size());
}
