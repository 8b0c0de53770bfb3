/*
 * Lets an exclusive create decide whether a name is free, so no file can slip in between a check
 * and the creation.
 */
#include "numbered_file.hpp"

#include <fcntl.h>

#include <cerrno>
#include <cstdio>

namespace numbered_file {
namespace {

// Enough names for any session; past this the directory is taken to be unusable.
constexpr int NAMES_TRIED = 100000;

}  // namespace

Created create_next(const char* stem, const char* extension, int& next_number) {
    Created created;
    for (int tried = 0; tried < NAMES_TRIED; ++tried, ++next_number) {
        char name[256];
        // Three digits are a minimum: 7 gives 007, and 1000 keeps all four.
        std::snprintf(name, sizeof name, "%s%03d%s", stem, next_number, extension);
        const int descriptor = open(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (descriptor >= 0) {
            created.descriptor = descriptor;
            created.name = name;
            ++next_number;
            return created;
        }
        // Only a taken name is worth another try; next_number stays on the failed one.
        if (errno != EEXIST) {
            created.errno_value = errno;
            created.name = name;
            return created;
        }
    }
    created.errno_value = EEXIST;
    return created;
}

}  // namespace numbered_file
