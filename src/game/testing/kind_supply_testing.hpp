// Test-only controls over the calling thread's supply of piece kinds, so that tests can play
// reproducible games. Only the tests' build has them: kind_supply_testing.cpp is linked into
// the tests in place of the program's kind_supply.cpp, and the program always draws from the
// operating system's entropy.
#pragma once

#include <cstdint>
#include <vector>

#include "entropy.hpp"
#include "piece_kind.hpp"

namespace kind_supply_testing {

// From now on draw from a generator seeded with this value.
void seed(std::uint64_t seed);

// From now on draw exactly these kinds, in order, over and over.
void script(std::vector<PieceKind> kinds);

// From now on seed from this source at the next draw instead of the system's (nullptr: the system's).
void use_entropy_source(EntropySource source);

}  // namespace kind_supply_testing
