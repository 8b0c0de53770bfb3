#include "entropy.hpp"

#include <unistd.h>

#include <cerrno>

namespace {

// The most that one request for entropy may ask for.
constexpr std::size_t MOST_AT_ONCE = 256;

}  // namespace

// getentropy is the one request both the desktop's C library and the browser's build have: it
// waits until the system's source is ready and is never cut short by a signal.
int system_entropy(void* buffer, std::size_t size) {
    auto* bytes = static_cast<unsigned char*>(buffer);
    while (size > 0) {
        const std::size_t asked = size < MOST_AT_ONCE ? size : MOST_AT_ONCE;
        if (getentropy(bytes, asked) != 0) return errno;
        bytes += asked;
        size -= asked;
    }
    return 0;
}
