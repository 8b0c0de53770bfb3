// What the console's stops need to know of the program's waits on Windows: whether the game's
// thread is in a write to standard output, which may wait for a slow reader. While it is, from
// the first stop on until the shutdown no longer waits on the window, the stop cuts that write
// short, also one that began after the stop came; no other of the game's reads and writes (a
// recording's file) is ever cut.
#pragma once

namespace stop_event {

// Around a write to standard output on the game's thread.
void waiting_write_begins();
void waiting_write_ends();

}  // namespace stop_event
