// How many screen pixels each of the game's pixels takes on a monitor: a whole number, so that
// the picture stays crisp. The monitor's scaling asks for it (96 dots an inch is 1, 192 is 2, and
// 144 rounds up to 2), and the work area bounds it: a window that would not fit is made one
// step smaller, down to 1.
#pragma once

namespace window_scale {

inline constexpr int BASE_DPI = 96;

struct Size {
    int width = 0;
    int height = 0;
};

// The scale for the monitor's dots an inch, for a client area of the given size whose window
// adds the frame's size around it at that DPI, in a work area of the given size.
int choose(int dpi, Size client, Size frame, Size work_area);

}  // namespace window_scale
