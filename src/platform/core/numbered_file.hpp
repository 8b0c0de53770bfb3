// New files under numbered names (screenshot000.png, screenshot001.png, ...) that never
// replace an existing file: each is created exclusively, and a taken name moves on to the next.
// Past 999 the numbers simply grow longer (screenshot1000.png).
#pragma once

#include <string>

namespace numbered_file {

struct Created {
    int descriptor = -1;  // -1 when no file could be created; errno_value says why
    std::string name;     // the file created, or the name whose creation failed
    int errno_value = 0;
};

// Creates the named file only if no file of that name exists: its descriptor, or -1 with errno
// set (EEXIST when the name is taken). Each platform defines it: the desktop's with open
// (sdl/numbered_file_create.cpp), Windows' with its wide-character one, so that a working
// folder whose name is not ASCII works (windows/numbered_file_create.cpp).
using CreateExclusive = int (*)(const char* name);
int create_exclusive(const char* name);

// Creates the first free file "<stem><NNN><extension>" in the working directory, trying
// numbers from next_number up for as long as names are taken, and moves next_number past the
// one taken. Tests script the file system through create.
Created create_next(const char* stem, const char* extension, int& next_number,
                    CreateExclusive create = create_exclusive);

}  // namespace numbered_file
