// The tests' supply of kinds, linked into the tests in place of the program's kind_supply.cpp:
// the same generator, and the controls of kind_supply_testing.hpp over it.
#include "kind_supply_testing.hpp"

#include <utility>

#include "kind_generator.hpp"
#include "kind_supply.hpp"

namespace {

struct TestKindSupply {
    EntropySource entropy = system_entropy;
    KindGenerator generator;
    std::vector<PieceKind> script;  // when not empty, played instead of the generator
    std::size_t script_position = 0;
};

// One per thread, as the program's: a test's script or seed stays with the thread that set it.
thread_local TestKindSupply supply;

}  // namespace

PieceKind random_piece_kind() {
    if (!supply.script.empty()) {
        const PieceKind kind = supply.script[supply.script_position];
        supply.script_position = (supply.script_position + 1) % supply.script.size();
        return kind;
    }
    return draw_kind(supply.generator, supply.entropy);
}

namespace kind_supply_testing {

void seed(std::uint64_t seed) {
    supply.script.clear();
    supply.generator.engine.emplace(seed);
}

void script(std::vector<PieceKind> kinds) {
    supply.script = std::move(kinds);
    supply.script_position = 0;
}

void use_entropy_source(EntropySource source) {
    supply.script.clear();
    supply.entropy = source ? source : system_entropy;
    supply.generator.engine.reset();
}

}  // namespace kind_supply_testing
