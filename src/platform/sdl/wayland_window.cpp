#include "wayland_window.hpp"

#include <SDL.h>
#include <SDL_syswm.h>
#include <cstdint>
#include <cstring>

#include "next_definition.hpp"

namespace wayland_window {
namespace {

wl_display* display_of(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_WAYLAND) return nullptr;
    return info.info.wl.display;
}

// The library links the Wayland client library; its error call is taken from there, so that
// the game does not link a library of its own for one question.
bool has_failed(wl_display* display) {
    static const auto display_error = next_definition<int (*)(wl_display*)>("wl_display_get_error");
    return display_error != nullptr && display_error(display) != 0;
}

}  // namespace
}  // namespace wayland_window

// The system's SDL 2.26 asks the keyboard library about the keyboard before it can answer, and
// the keyboard library does not check: the game would crash. Both happen when keyboards come
// and go (a tool that types for the user) as the game starts. The modifier keys can come before
// any keymap, with no state to apply them to; and keys held as the window gets the keyboard are
// looked up in "no layout" (SDL's mark for a layout not yet told), which the keyboard library
// takes for a layout past the last one of a keymap with one layout. After the modifier keys,
// SDL reads the keys' symbols from the keymap that is not there yet. The program's definitions
// of those calls come before the keyboard library's, so the library's calls land here: without
// a state, a keymap or a layout there is nothing to update or to look up, and any other call
// goes on unchanged to the keyboard library.
struct xkb_state;
struct xkb_keymap;

extern "C" int xkb_state_update_mask(xkb_state* state, std::uint32_t depressed_mods, std::uint32_t latched_mods,
                                     std::uint32_t locked_mods, std::uint32_t depressed_layout,
                                     std::uint32_t latched_layout, std::uint32_t locked_layout) {
    using Call = int (*)(xkb_state*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t,
                         std::uint32_t);
    static const Call keyboard_library = next_definition<Call>("xkb_state_update_mask");
    if (state == nullptr || keyboard_library == nullptr) return 0;  // no part of the state changed
    return keyboard_library(state, depressed_mods, latched_mods, locked_mods, depressed_layout, latched_layout,
                            locked_layout);
}

extern "C" int xkb_keymap_key_get_syms_by_level(xkb_keymap* keymap, std::uint32_t key, std::uint32_t layout,
                                                std::uint32_t level, const std::uint32_t** syms) {
    using Call = int (*)(xkb_keymap*, std::uint32_t, std::uint32_t, std::uint32_t, const std::uint32_t**);
    static const Call keyboard_library = next_definition<Call>("xkb_keymap_key_get_syms_by_level");
    constexpr std::uint32_t NO_LAYOUT = 0xffffffff;
    if (layout == NO_LAYOUT || keyboard_library == nullptr) return 0;  // no symbols
    return keyboard_library(keymap, key, layout, level, syms);
}

extern "C" void xkb_keymap_key_for_each(xkb_keymap* keymap, void (*iterate)(xkb_keymap*, std::uint32_t, void*),
                                        void* data) {
    using Call = void (*)(xkb_keymap*, void (*)(xkb_keymap*, std::uint32_t, void*), void*);
    static const Call keyboard_library = next_definition<Call>("xkb_keymap_key_for_each");
    if (keymap == nullptr || keyboard_library == nullptr) return;  // no keys
    keyboard_library(keymap, iterate, data);
}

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
    wl_display* display = display_of(window);
    return display != nullptr && has_failed(display);
}

}  // namespace wayland_window
