#include "entry.hpp"
#include "standard_streams.hpp"
#include "stop_signals.hpp"

int main() {
    install_stop_signals();  // first: a stop asked for during start-up is a stop like any other
    prepare_standard_streams();
    return run_plonko();
}
