// An exactly uniform value below a bound, from a generator of uniform 64-bit values.
#pragma once

#include <cstdint>
#include <limits>
#include <random>

template <class Generator>
concept FullRange64BitGenerator = std::uniform_random_bit_generator<Generator> &&
                                  Generator::min() == 0 &&
                                  Generator::max() == std::numeric_limits<std::uint64_t>::max();

// A value in [0, bound) with every value exactly equally likely. The generator's 2^64 values
// do not split into whole blocks of bound values: the few top values that fall into the last,
// incomplete block would make the smallest results likelier, so they are thrown away and drawn again.
template <FullRange64BitGenerator Generator>
std::uint64_t uniform_below(Generator& generator, std::uint64_t bound) {
    constexpr std::uint64_t range_max = std::numeric_limits<std::uint64_t>::max();
    const std::uint64_t incomplete = (range_max % bound + 1) % bound;
    const std::uint64_t limit = range_max - incomplete;  // draws above limit are rejected
    std::uint64_t value = generator();
    while (value > limit) value = generator();
    return value % bound;
}
