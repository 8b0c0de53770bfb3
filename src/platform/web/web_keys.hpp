// The browser's key events in the keyboard's own terms (core/keyboard.hpp). Keys are named by
// their place on the keyboard (KeyboardEvent.code), as on the desktop; the page notes each
// event of a named key as it comes, and the layer takes them once a frame. The keys that move
// the page (the arrows and Space scroll it) or that the browser would take (F12) are kept from
// it. When the page loses the keyboard's focus or is hidden, every held key is let go, as a
// key that comes up elsewhere is never seen coming up.
#pragma once

#include "keyboard.hpp"

namespace web_keys {

// Starts noting the page's key events.
void listen();

// Takes the events noted since the last call into the keyboard, in order.
void take_keys(keyboard::Keyboard& keys);

}  // namespace web_keys
