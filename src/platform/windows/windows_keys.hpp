// Windows' key messages in the layer's terms. A key is named by its place on the keyboard (the
// scan code the message carries), not by the letter a layout prints on it, so that the arrows,
// Space, P, Escape and F12 are the same keys on every layout.
#pragma once

#include "keyboard.hpp"

namespace windows_keys {

// The header's code of the key at the scan code (set 1), extended (the E0 prefix: the arrows and
// the right Ctrl beside the keypad's own keys) or not; 0 for a key the layer does not name.
int key_code_for(unsigned scan_code, bool extended);

// The key event of a WM_KEYDOWN, WM_SYSKEYDOWN, WM_KEYUP or WM_SYSKEYUP message's lParam, with
// whether Ctrl was held as it was sent.
keyboard::KeyEvent key_event(bool down, long long message_lparam, bool control_held);

}  // namespace windows_keys
