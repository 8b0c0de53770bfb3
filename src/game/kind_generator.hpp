// The generator behind the kinds of new pieces: a 64-bit Mersenne Twister, seeded from an
// entropy source at its first draw, drawn from without bias. The program's supply of kinds
// (kind_supply.cpp) keeps one per thread and seeds it from the operating system; the tests'
// supply (testing/) keeps the same generator, behind the controls they play reproducible
// games with.
#pragma once

#include <optional>
#include <random>

#include "entropy.hpp"
#include "piece_kind.hpp"
#include "uniform_below.hpp"

// Not seeded until the first draw.
struct KindGenerator {
    std::optional<std::mt19937_64> engine;
};

// The generator's engine, seeded from the source at the first call; throws EntropyUnavailable
// when it cannot be seeded.
std::mt19937_64& seeded_engine(KindGenerator& generator, EntropySource entropy);

// A kind from a generator of uniform 64-bit values, each kind with probability exactly 1/7.
// A template so that the tests can hand it chosen values, the top ones that must be drawn again
// among them.
template <FullRange64BitGenerator Bits>
PieceKind kind_from(Bits& bits) {
    return static_cast<PieceKind>(uniform_below(bits, PIECE_KIND_COUNT));
}

// A kind drawn uniformly from the generator, seeded at its first draw.
inline PieceKind draw_kind(KindGenerator& generator, EntropySource entropy) {
    return kind_from(seeded_engine(generator, entropy));
}
