// Start-up work that the system library would do for a program that reads text or plays
// video, and the game does not: most of the time from start to the first frame that is not
// the loading of the libraries themselves went into these. Keyboard layouts and everything the
// window manager is told about the window stay exactly as they are.
#pragma once

namespace unused_services {

// Before the library starts: leaves out the text input method's compose table, the request
// that keeps the screensaver off, and starting a message bus where the desktop runs none.
void leave_out();

}  // namespace unused_services
