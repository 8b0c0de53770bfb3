// On Windows the failure goes to the standard error handle the program was given, or to its
// console's; without either it is dropped, as every write to a missing stream is.
#include "failure_exit.hpp"

#include <windows.h>

#include <string>

void print_failure(const char* message) {
    const std::string line = std::string{"plonko: "} + message + "\n";
    const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    if (error == nullptr || error == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(error, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}
