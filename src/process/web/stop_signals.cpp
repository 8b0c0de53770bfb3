// In the browser there are no stop signals: the game ends when its page is closed, and the
// page ends everything with it. Nothing ever asks the loop to stop, there is no watch to call
// off and no signal to end by.
#include "stop_signals.hpp"

void install_stop_signals() {}

bool stop_requested() { return false; }

void call_off_stop_watch() {}

void end_by_the_stop_signal() {}

int stop_notice() { return -1; }
