// Windows' own interface, for the layer's files that also see the layer's header: two of the
// header's names are Windows' too (CloseWindow minimises a window there, and DrawText is a macro
// for its wide-character text call), and the layer never uses Windows' ones.
#pragma once

#define CloseWindow WindowsMinimiseWindow
#include <windows.h>
#undef CloseWindow
#undef DrawText
