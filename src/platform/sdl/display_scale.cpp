/*
 * Chooses the whole number by which a window of a given size is enlarged on an X11 desktop.
 * for_x11_window gathers the user's settings and the work area, the two parsers turn the settings'
 * text into numbers or nothing, and whole_scale decides from those values without asking the
 * display. The answer is at least 1, even where the window does not fit at that scale.
 */
#include "display_scale.hpp"

#include <SDL.h>
#include <SDL_syswm.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace display_scale {
namespace {

// The density at which a desktop draws at a scale of 1.
constexpr double BASE_DPI = 96.0;

// A density within this share of a whole scale is that scale: a screen of 97 dpi is not one
// of 2.
constexpr double NEAR_WHOLE = 0.125;

// 97 dpi gives 1.01, near enough to 1; 120 dpi gives 1.25, too far from 1, and is rounded up to 2.
// A very low density such as 10 would round to 0 and is raised to 1.
int from_dpi(double dpi) {
    const double ratio = dpi / BASE_DPI;
    const double nearest = std::round(ratio);
    const double whole = std::abs(ratio - nearest) <= NEAR_WHOLE ? nearest : std::ceil(ratio);
    return whole < 1.0 ? 1 : static_cast<int>(whole);
}

bool fits(const Desktop& desktop, int scale, int width, int height) {
    return width * scale <= desktop.work_width && height * scale <= desktop.work_height;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

}  // namespace

// GDK_SCALE wins over the density. A 640 by 480 window at scale 3 in a work area of 1600 by 1000
// comes down to 2, as 1920 is too wide and 1280 by 960 fits.
int whole_scale(const Desktop& desktop, int width, int height) {
    int scale = 1;
    if (desktop.gdk_scale) {
        scale = *desktop.gdk_scale;
    } else if (desktop.xft_dpi) {
        scale = from_dpi(*desktop.xft_dpi);
    }
    while (scale > 1 && !fits(desktop, scale, width, height)) --scale;
    return scale;
}

std::optional<double> xft_dpi_in(std::string_view resources) {
    constexpr std::string_view NAME = "Xft.dpi:";
    while (!resources.empty()) {
        const std::size_t end = resources.find('\n');
        const std::string_view line = resources.substr(0, end);
        // A last line without a line feed leaves nothing behind it, which ends the loop.
        resources = end == std::string_view::npos ? std::string_view{} : resources.substr(end + 1);
        if (!line.starts_with(NAME)) continue;
        const std::string_view value = trimmed(line.substr(NAME.size()));
        double dpi = 0.0;
        const auto [rest, error] = std::from_chars(value.data(), value.data() + value.size(), dpi);
        // The number must fill the whole value, so "96dpi" is refused. The negated comparison also
        // refuses NaN, which from_chars can read. The first matching line decides, even when its
        // value is bad.
        if (error != std::errc{} || rest != value.data() + value.size() || !(dpi > 0.0)) return std::nullopt;
        return dpi;
    }
    return std::nullopt;
}

// "1.5" is refused, since reading stops at the point; with no result here the density decides.
std::optional<int> gdk_scale_in(const char* value) {
    if (value == nullptr) return std::nullopt;
    const std::string_view text = trimmed(value);
    int scale = 0;
    const auto [rest, error] = std::from_chars(text.data(), text.data() + text.size(), scale);
    if (error != std::errc{} || rest != text.data() + text.size() || scale < 1) return std::nullopt;
    return scale;
}

int for_x11_window(SDL_Window* window, int width, int height) {
    SDL_SysWMinfo info;
    // SDL checks this version before it fills the structure, so it must be set first.
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return 1;
    Desktop desktop;
    desktop.gdk_scale = gdk_scale_in(std::getenv("GDK_SCALE"));
    // The database as the display had it when the library connected: what xrdb set.
    if (const char* resources = XResourceManagerString(info.info.x11.display)) desktop.xft_dpi = xft_dpi_in(resources);
    SDL_Rect work{};
    if (SDL_GetDisplayUsableBounds(SDL_GetWindowDisplayIndex(window), &work) == 0) {
        desktop.work_width = work.w;
        desktop.work_height = work.h;
    }
    return whole_scale(desktop, width, height);
}

}  // namespace display_scale
