// The generator behind the kinds of new pieces: a 64-bit Mersenne Twister, seeded from an
// entropy source at its first draw, drawn from without bias. The program's supply of kinds
// (kind_supply.cpp) keeps one per thread and seeds it from the operating system; the tests'
// supply (testing/) keeps the same generator, behind the controls they play reproducible
// games with.
#pragma once

#include <cstddef>
#include <optional>
#include <random>

#include "kind_supply.hpp"
#include "piece.hpp"

// Not seeded until the first draw.
struct KindGenerator {
    std::optional<std::mt19937_64> engine;
};

// The operating system's entropy: fills the buffer, returns 0 or the errno of the failure.
int system_entropy(void* buffer, std::size_t size);

// A kind drawn uniformly. The first draw seeds the generator from the source, and throws
// EntropyUnavailable when it cannot.
PieceKind draw_kind(KindGenerator& generator, EntropySource entropy);
