// The desktop's entropy: the operating system's, through getentropy, which waits until the
// system's source is ready and is never cut short by a signal.
#include <unistd.h>

#include <cerrno>

#include "entropy.hpp"

namespace {

// The most that one request for entropy may ask for.
constexpr std::size_t MOST_AT_ONCE = 256;

}  // namespace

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
