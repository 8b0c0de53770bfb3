// SIGINT and SIGTERM ask the window to close, so that Ctrl+C or a kill ends the game through
// its normal shutdown instead of cutting it off. The handlers only set a flag that
// WindowShouldClose reads. SIGPIPE is not touched: the entry routine looks after it.
#pragma once

#include <csignal>

namespace stop_signals {

// The handlers that were in place before install, put back by restore.
struct Previous {
    struct sigaction interrupt {};
    struct sigaction terminate {};
    bool installed = false;
};

// Installs the handlers and clears the flag.
void install(Previous& previous);

// Puts the previous handlers back; harmless when nothing is installed.
void restore(Previous& previous);

// Whether SIGINT or SIGTERM arrived since install.
bool received();

}  // namespace stop_signals
