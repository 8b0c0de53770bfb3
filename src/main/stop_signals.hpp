// The signals that ask the game to stop: SIGINT (Ctrl+C), SIGTERM (a kill) and SIGHUP (the
// terminal that started the game was closed). They end the game through its normal shutdown,
// so a recording in progress is finished and the window closed, and the exit status is 0.
// The handlers belong to the process, not to the window: main installs them on its first line,
// so they hold from the start and whichever graphics library the game is built against.
#pragma once

#include <signal.h>

// Installs the handlers; each only notes the request. They are installed without SA_RESTART,
// so a write that waits for a slow reader returns with EINTR and the game can stop. A signal
// that the game was started with ignored (nohup, a background job of a script) stays ignored.
void install_stop_signals();

// Whether a stop signal has arrived since install_stop_signals.
bool stop_requested();

// The stop signals, for a wait that must end when one of them arrives.
const sigset_t& stop_signal_set();
