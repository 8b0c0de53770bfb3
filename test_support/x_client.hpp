// A test's own connection to an X display, to look at a program's window and to act on it as
// a person would: find it by title, read its pixels back, give it the keyboard focus, press
// and release keys (through the XTEST extension, so the keys travel the server's real input
// path), ask it to close as the close button does, or destroy it as another program could.
// No Xlib type shows in this header.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "picture.hpp"

namespace test_support {

using WindowId = unsigned long;

class XClient {
public:
    // Connects to the named display (":3", say); nothing when it cannot be reached or offers no
    // XTEST extension to press keys with.
    static std::optional<XClient> connect(const std::string& display_name);

    XClient(XClient&&) noexcept;
    XClient& operator=(XClient&&) noexcept;
    ~XClient();

    // A mapped window whose title is exactly the given one, anywhere in the window tree.
    std::optional<WindowId> find_window(const std::string& title) const;

    // The window's pixels as the screen shows them now.
    Picture capture(WindowId window) const;

    // A part of the window, width by height from (x, y): small enough to look at again and again
    // while a benchmark waits for it to change. Nothing while the window cannot be read.
    std::optional<Picture> capture_area(WindowId window, int x, int y, int width, int height) const;

    // One pixel of the window, read alone: a look takes a fraction of a millisecond where a whole
    // capture takes several. Nothing while the window cannot be read (not shown yet, or gone).
    std::optional<Rgb> pixel_at(WindowId window, int x, int y) const;

    // The window's inner size in pixels.
    std::pair<int, int> size(WindowId window) const;

    // The icons the window offers the window manager (_NET_WM_ICON): for each, its width and
    // height, then its pixels as 0xAARRGGBB, top row first. Empty when it offers none.
    std::vector<std::uint32_t> icons(WindowId window) const;

    // Moves the keyboard focus to the window.
    void focus(WindowId window) const;

    // Moves the keyboard focus off every program's window, to the screen's own, as a click on
    // the bare desktop does.
    void focus_elsewhere() const;

    // Presses or releases the key with the X keysym name ("Escape", "F12", "Control_L", "p").
    void press(const std::string& keysym_name) const;
    void release(const std::string& keysym_name) const;
    void tap(const std::string& keysym_name) const;  // press and release sent together

    // Sends the window manager's close request, as a click on the close button does.
    void request_close(WindowId window) const;

    // Fills a rectangle of the window's pixels in the colour, as another program drawing over
    // it would, so that a test can tell whether the window's owner sent its picture again.
    void paint(WindowId window, int x, int y, int width, int height, Rgb color) const;

    // Takes the window off the screen and puts it back, as minimising and restoring it does.
    void unmap(WindowId window) const;
    void map(WindowId window) const;

    // Lays another window over the whole window and takes it away again.
    void cover_and_uncover(WindowId window) const;

    // Destroys the window, as any program on the display may, whichever program made it.
    void destroy(WindowId window) const;

    // Replaces the display's resource database ("Xft.dpi:\t192\n"), as the desktop's own
    // settings tool does when it starts: programs that connect from then on read it.
    void set_resources(const std::string& database) const;

private:
    struct Connection;
    explicit XClient(std::unique_ptr<Connection> connection);
    unsigned char key_code(const std::string& keysym_name) const;
    std::unique_ptr<Connection> connection_;
};

}  // namespace test_support
