// The signals that ask the game to stop: SIGINT (Ctrl+C), SIGTERM (a kill) and SIGHUP (the
// terminal that started the game was closed). They end the game through its normal shutdown,
// so a recording in progress is finished and the window closed, and the exit status is 0.
// The handlers belong to the process, not to the window: main installs them on its first line,
// so they hold from the start and whichever graphics library the game is built against.
//
// The normal shutdown needs the display to answer. Where it does not (a hung X server, a dead
// network link, a stopped compositor), the game would sit inside the library for ever, so a
// stop also ends the process by itself once STOP_GRACE has passed, with status 0, unless the
// game no longer needs the display by then; a second stop ends it at once. A recording in
// progress is then left with the frames written so far.
#pragma once

#include <chrono>

// How long the normal shutdown has after a stop before the process ends without it.
inline constexpr std::chrono::milliseconds STOP_GRACE{800};

// Installs the handlers, and the watch that ends a shutdown that does not come. The handlers
// only note the request (a second one ends the process); they are installed without
// SA_RESTART, so a write that waits for a slow reader returns with EINTR and the game can stop.
// A signal that the game was started with ignored (nohup, a background job of a script) stays
// ignored. Call it once, before any other thread exists.
void install_stop_signals();

// Whether a stop signal has arrived since install_stop_signals.
bool stop_requested();

// The game no longer waits on the display (its window is closed, or it never opened one): from
// now on a stop is left to the normal shutdown, which the watch no longer cuts short. A second
// stop still ends the process at once.
void call_off_stop_watch();

// A descriptor that is readable from the first stop on, for a wait that must end when one
// comes, whichever thread the signal went to: poll it beside what is waited for. Never read
// from it. -1 until install_stop_signals: such a wait waits for its own descriptor alone.
int stop_notice();
