#include "entry.hpp"
#include "standard_streams.hpp"

int main() {
    prepare_standard_streams();
    return run_plonko();
}
