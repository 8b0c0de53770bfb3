// Windows' entropy: the system's preferred generator, through BCrypt, which needs no provider
// opened first. Its failure status is reported as an I/O error, as a refusal of the source is.
#include <windows.h>

#include <bcrypt.h>

#include <cerrno>

#include "entropy.hpp"

namespace {

// The most that one request asks for: the count BCrypt takes is 32 bits wide.
constexpr std::size_t MOST_AT_ONCE = 1 << 20;

}  // namespace

int system_entropy(void* buffer, std::size_t size) {
    auto* bytes = static_cast<unsigned char*>(buffer);
    while (size > 0) {
        const std::size_t asked = size < MOST_AT_ONCE ? size : MOST_AT_ONCE;
        if (!BCRYPT_SUCCESS(BCryptGenRandom(nullptr, bytes, static_cast<ULONG>(asked), BCRYPT_USE_SYSTEM_PREFERRED_RNG))) {
            return EIO;
        }
        bytes += asked;
        size -= asked;
    }
    return 0;
}
