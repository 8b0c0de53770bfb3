// The window's own icon: Plonko's painted icon, compiled into the program by the build, so that
// a taskbar or a window switcher shows it wherever the program runs from, installed or not.
#pragma once

#include <SDL_video.h>

namespace window_icon {

// Hands the icon to the window manager, which scales it to the sizes it shows. A window without
// its icon still works: a failure is only logged.
void show_on(SDL_Window* window);

}  // namespace window_icon
