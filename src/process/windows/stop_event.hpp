// What the console's stops leave for the program's waits on Windows: an event that is set from
// the first stop on, to wait on beside what is waited for (the frame's wait, a write).
#pragma once

#include <windows.h>

namespace stop_event {

// Set from the first stop on; null before install_stop_signals.
HANDLE handle();

}  // namespace stop_event
