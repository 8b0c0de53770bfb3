// The signals that ask the game to stop: SIGINT (Ctrl+C), SIGTERM (a kill) and SIGHUP (the
// terminal that started the game was closed). They end the game through its normal shutdown,
// so a recording in progress is finished and the window closed; then the process ends by that
// same signal, at its default action, as a program that tidies up after a signal does. So the
// shell that started it sees it stopped by the signal (a loop of games ends at the first
// Ctrl+C) and a service manager sees it stopped as it asked.
// The handlers belong to the process, not to the window: main installs them on its first line,
// so they hold from the start and whichever graphics library the game is built against.
//
// The normal shutdown needs the display to answer. Where it does not (a hung X server, a dead
// network link, a stopped compositor), the game would sit inside the library for ever, so the
// first stop arms a timer that ends the process by the stop's signal once STOP_GRACE has
// passed, unless the game no longer needs the display by then; a second stop ends it at once,
// by its own signal. A recording in progress is then left with the frames written so far.
// Nothing of this starts a thread.
#pragma once

#include <chrono>

// How long the normal shutdown has after a stop before the process ends without it.
inline constexpr std::chrono::milliseconds STOP_GRACE{800};

// Installs the handlers and makes the timer of the watch that ends a shutdown that does not
// come. The handlers only note the request (a second one ends the process); they are installed
// without SA_RESTART, so a write that waits for a slow reader returns with EINTR and the game
// can stop. A signal that the game was started with ignored (nohup, a background job of a
// script) stays ignored; one it was started with blocked (a launcher that forgot to unblock
// it) is unblocked once its handler is in place. Call it once, before any other thread exists.
void install_stop_signals();

// Whether a stop signal has arrived since install_stop_signals.
bool stop_requested();

// The game no longer waits on the display (its window is closed, or it never opened one): from
// now on a stop is left to the normal shutdown, which the watch no longer cuts short. A second
// stop still ends the process at once.
void call_off_stop_watch();

// Once the game has shut down: after a stop, ends the process by the stop's signal, at its
// default action; returns when no stop came.
void end_by_the_stop_signal();

// A descriptor that is readable from the first stop on, for a wait that must end when one
// comes, whichever thread the signal went to: poll it beside what is waited for. Never read
// from it. -1 until install_stop_signals: such a wait waits for its own descriptor alone.
int stop_notice();
