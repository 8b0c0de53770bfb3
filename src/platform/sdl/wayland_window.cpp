#include "wayland_window.hpp"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

#include <cstring>

namespace wayland_window {

bool in_use() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && std::strcmp(driver, "wayland") == 0;
}

void ask_for_fixed_size(SDL_Window* window, int width, int height) {
    if (!in_use()) return;
    SDL_SetWindowMinimumSize(window, width, height);
    SDL_SetWindowMaximumSize(window, width, height);
}

bool connection_lost(SDL_Window* window) {
    if (window == nullptr || !in_use()) return false;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_WAYLAND) return false;
    // The library loaded the Wayland client library for itself; its error call is taken from
    // there, so that the game does not link a library of its own for one question.
    using DisplayError = int (*)(wl_display*);
    static DisplayError display_error = [] {
        void* loaded = dlopen("libwayland-client.so.0", RTLD_NOW | RTLD_NOLOAD);
        return loaded != nullptr ? reinterpret_cast<DisplayError>(dlsym(loaded, "wl_display_get_error")) : nullptr;
    }();
    return display_error != nullptr && display_error(info.info.wl.display) != 0;
}

}  // namespace wayland_window
