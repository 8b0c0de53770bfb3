// The system's entropy in the browser, in place of the one the compiler's own library brings,
// which stops the whole program when the browser refuses: here a refusal is an error the game
// reports. The browser's source is its cryptographic generator, crypto.getRandomValues.
#include <emscripten.h>

#include <cerrno>
#include <cstddef>

namespace {

// The most that one request may ask for, as elsewhere.
constexpr std::size_t MOST_AT_ONCE = 256;

// 0, or the errno of what went wrong: no generator at all, or one that refused.
EM_JS(int, fill_from_browser, (void* buffer, std::size_t size, int no_source, int refused), {
    if (typeof crypto !== 'object' || typeof crypto.getRandomValues !== 'function') return no_source;
    try {
        crypto.getRandomValues(HEAPU8.subarray(buffer, buffer + size));
        return 0;
    } catch (error) {
        return refused;
    }
});

}  // namespace

extern "C" int getentropy(void* buffer, std::size_t size) {
    const int error = size > MOST_AT_ONCE ? EIO : fill_from_browser(buffer, size, ENOSYS, EIO);
    if (error == 0) return 0;
    errno = error;
    return -1;
}
