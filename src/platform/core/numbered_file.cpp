/*
 * Tries one name after another until the exclusive create succeeds or fails for a reason other
 * than a taken name; next_number ends past the one used, so the next call does not try it again.
 */
#include "numbered_file.hpp"

#include <cerrno>
#include <cstdio>
#include <limits>

namespace numbered_file {

Created create_next(const char* stem, const char* extension, int& next_number, CreateExclusive create) {
    Created created;
    while (true) {
        char name[256];
        std::snprintf(name, sizeof name, "%s%03d%s", stem, next_number, extension);
        created.name = name;
        const int descriptor = create(name);
        if (descriptor >= 0) {
            created.descriptor = descriptor;
            ++next_number;
            return created;
        }
        // Any failure but a taken name would fail for the next name too.
        if (errno != EEXIST || next_number == std::numeric_limits<int>::max()) {
            created.errno_value = errno;
            return created;
        }
        ++next_number;
    }
}

}  // namespace numbered_file
