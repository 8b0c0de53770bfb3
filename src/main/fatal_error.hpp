// A failure that ends the program: the entry routine releases what it owns, closes the window,
// writes the message on standard error and exits with status 101.
#pragma once

#include <string>

#include "failure_exit.hpp"

struct FatalError {
    std::string message;
};
