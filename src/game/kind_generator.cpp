#include "kind_generator.hpp"

#include <sys/random.h>

#include <array>
#include <cerrno>
#include <cstdint>

int system_entropy(void* buffer, std::size_t size) {
    auto* bytes = static_cast<unsigned char*>(buffer);
    while (size > 0) {
        const ssize_t got = getrandom(bytes, size, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        bytes += got;
        size -= static_cast<std::size_t>(got);
    }
    return 0;
}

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
