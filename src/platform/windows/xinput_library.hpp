// XInput, loaded when the game first looks for a controller rather than imported, so that the
// program still starts where the system has none: Windows 10 and later carry xinput1_4.dll, and
// xinput9_1_0.dll is the older systems' one. Only the system's own folder is searched, never the
// program's or the working folder.
#pragma once

#include "xinput_gamepads.hpp"

namespace xinput_library {

// XInputGetState, or null where neither is found.
xinput_gamepads::ReadSlot load();

}  // namespace xinput_library
