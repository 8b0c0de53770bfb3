// The browser's entropy: its cryptographic generator, crypto.getRandomValues. A page without
// one, or one that refuses, gives an error that the game reports, as a refusal of the desktop's
// source is, instead of stopping the page.
#include <emscripten.h>

#include <cerrno>

#include "entropy.hpp"

namespace {

// 0, or the errno of what went wrong: no generator at all, or one that refused. The browser
// fills at most 65536 bytes a call.
EM_JS(int, fill_from_browser, (void* buffer, std::size_t size, int no_source, int refused), {
    if (typeof crypto !== 'object' || typeof crypto.getRandomValues !== 'function') return no_source;
    try {
        for (let at = 0; at < size; at += 65536) {
            crypto.getRandomValues(HEAPU8.subarray(buffer + at, buffer + Math.min(size, at + 65536)));
        }
        return 0;
    } catch (error) {
        return refused;
    }
});

}  // namespace

int system_entropy(void* buffer, std::size_t size) { return fill_from_browser(buffer, size, ENOSYS, EIO); }
