/*
 * Fills the generator's empty engine from 32 bytes of entropy; a failed request throws before the
 * engine is set, so the next call asks again.
 */
#include "kind_generator.hpp"

#include <array>
#include <cstdint>

std::mt19937_64& seeded_engine(KindGenerator& generator, EntropySource entropy) {
    if (!generator.engine) {
        std::array<std::uint32_t, 8> seed_words{};
        if (const int error = entropy(seed_words.data(), sizeof seed_words); error != 0) {
            throw EntropyUnavailable{error};
        }
        std::seed_seq seed(seed_words.begin(), seed_words.end());
        generator.engine.emplace(seed);
    }
    return *generator.engine;
}
