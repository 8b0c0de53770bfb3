// A call of a system library that the program also defines, to guard it: the program's
// definition comes first, and hands the calls it lets through to the library's, found here.
#pragma once

#include <dlfcn.h>

template <typename Call>
Call next_definition(const char* name) {
    return reinterpret_cast<Call>(dlsym(RTLD_NEXT, name));
}
