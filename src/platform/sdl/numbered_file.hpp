// New files under numbered names (screenshot000.png, screenshot001.png, ...) that never
// replace an existing file: each is created exclusively, and a taken name moves on to the next.
#pragma once

#include <string>

namespace numbered_file {

struct Created {
    int descriptor = -1;  // -1 when no file could be created; errno_value says why
    std::string name;
    int errno_value = 0;
};

// Creates the first free file "<stem><NNN><extension>" in the working directory, trying
// numbers from next_number up, and moves next_number past the one taken.
Created create_next(const char* stem, const char* extension, int& next_number);

}  // namespace numbered_file
