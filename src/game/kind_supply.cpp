#include "kind_supply.hpp"

#include <sys/random.h>

#include <array>
#include <cerrno>
#include <optional>
#include <random>
#include <utility>

#include "testing/kind_supply_testing.hpp"
#include "uniform_below.hpp"

namespace {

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

struct KindSupply {
    EntropySource entropy = system_entropy;
    std::optional<std::mt19937_64> generator;  // seeded on first use
    std::vector<PieceKind> script;             // when not empty, played instead of the generator
    std::size_t script_position = 0;
};

// Each thread that plays draws from a supply of its own, so drawing a piece takes no lock and
// no thread can disturb another's sequence of kinds. The game plays on one thread only, which
// makes this its one supply; it also keeps a test's script or seed to the thread that set it.
thread_local KindSupply supply;

std::mt19937_64& seeded_generator() {
    if (!supply.generator) {
        std::array<std::uint32_t, 8> seed_words{};
        if (const int error = supply.entropy(seed_words.data(), sizeof seed_words); error != 0) {
            throw EntropyUnavailable{error};
        }
        std::seed_seq seed(seed_words.begin(), seed_words.end());
        supply.generator.emplace(seed);
    }
    return *supply.generator;
}

}  // namespace

PieceKind random_piece_kind() {
    if (!supply.script.empty()) {
        const PieceKind kind = supply.script[supply.script_position];
        supply.script_position = (supply.script_position + 1) % supply.script.size();
        return kind;
    }
    return static_cast<PieceKind>(uniform_below(seeded_generator(), PIECE_KIND_COUNT));
}

namespace kind_supply_testing {

void seed(std::uint64_t seed) {
    supply.script.clear();
    supply.generator.emplace(seed);
}

void script(std::vector<PieceKind> kinds) {
    supply.script = std::move(kinds);
    supply.script_position = 0;
}

void use_entropy_source(EntropySource source) {
    supply.script.clear();
    supply.entropy = source ? source : system_entropy;
    supply.generator.reset();
}

}  // namespace kind_supply_testing
