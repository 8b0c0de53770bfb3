// In the browser there are no stop signals: the game ends when its page is closed, and the
// page ends everything with it. Nothing ever asks the loop to stop, and there is no watch to
// call off.
#include "stop_signals.hpp"

void install_stop_signals() {}

bool stop_requested() { return false; }

void call_off_stop_watch() {}

int stop_notice() { return -1; }
