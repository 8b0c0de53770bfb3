#include "entry.hpp"
#include "standard_streams.hpp"
#include "stop_signals.hpp"

int main() {
    install_stop_signals();  // first: a stop asked for during start-up is a stop like any other
    prepare_standard_streams();
    const int status = run_plonko();
    // A game that a stop ended, once it has shut down, ends by the stop's signal; a failure
    // keeps its own status.
    if (status == 0) end_by_the_stop_signal();
    return status;
}
