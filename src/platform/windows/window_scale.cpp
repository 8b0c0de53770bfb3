#include "window_scale.hpp"

namespace window_scale {

int choose(int dpi, Size client, Size frame, Size work_area) {
    int scale = (dpi + BASE_DPI / 2) / BASE_DPI;  // to the nearest, a half rounded up
    if (scale < 1) scale = 1;
    while (scale > 1 && (client.width * scale + frame.width > work_area.width ||
                         client.height * scale + frame.height > work_area.height)) {
        --scale;
    }
    return scale;
}

}  // namespace window_scale
