/*
 * Acts as a second X client beside the program under test: it finds the program's window by title,
 * reads its pixels and properties, and sends it keys, focus changes and close requests. The calls
 * share one Xlib connection, which connect opens and the Connection destructor closes. X errors
 * are swallowed, so a request about a missing window shows only in the return values. Calls that
 * change something end with XSync, so the server has handled the request before they return; the
 * program itself may still need time to react.
 */
#include "x_client.hpp"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <bit>
#include <stdexcept>
#include <vector>

namespace test_support {

// Owns the Xlib connection. The pointer stays null when opening failed, and then there is nothing
// to close.
struct XClient::Connection {
    Display* display = nullptr;
    ~Connection() {
        if (display != nullptr) XCloseDisplay(display);
    }
};

namespace {

// Xlib's own handler ends the whole process on any error, such as asking about a window that is
// not shown yet or has just gone away. Tests and benchmarks ask such things while a program starts
// and ends; the calls report it instead.
int ignore_x_error(Display*, XErrorEvent*) { return 0; }

// Prefers the UTF-8 title in _NET_WM_NAME and falls back to the older WM_NAME, which XFetchName
// reads.
std::optional<std::string> title_of(Display* display, Window window) {
    const Atom utf8_name = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    // The length is in 32-bit units, so up to 4096 bytes of title are read. A missing property
    // still counts as Success but leaves data null, which leads on to the fallback.
    if (XGetWindowProperty(display, window, utf8_name, 0, 1024, False, utf8, &type, &format, &count, &remaining,
                           &data) == Success &&
        data != nullptr) {
        std::string title(reinterpret_cast<char*>(data), count);
        XFree(data);
        return title;
    }
    char* name = nullptr;
    if (XFetchName(display, window, &name) != 0 && name != nullptr) {
        std::string title{name};
        XFree(name);
        return title;
    }
    return std::nullopt;
}

// IsViewable means that the window and all its ancestors are mapped; a mapped window inside an
// unmapped parent does not count. A window that has gone fails the first test.
bool is_viewable(Display* display, Window window) {
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display, window, &attributes) != 0 && attributes.map_state == IsViewable;
}

// Searches depth first, testing a window before its descendants, because a window manager may put
// a program's window inside a frame of its own. XQueryTree lists siblings from the bottom of the
// stack up, so of two matching siblings the lower one is found.
std::optional<Window> search(Display* display, Window under, const std::string& title) {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, under, &root, &parent, &children, &count) == 0) return std::nullopt;
    // Copied so that Xlib's array can be freed before the recursion, whichever return is then
    // taken.
    std::vector<Window> found(children, children + count);
    if (children != nullptr) XFree(children);
    for (const Window child : found) {
        // A window without a title gives an empty optional, which equals no string, so it is
        // passed over.
        if (title_of(display, child) == title && is_viewable(display, child)) return child;
        if (const auto deeper = search(display, child, title)) return deeper;
    }
    return std::nullopt;
}

// Where a colour channel's bits start in a pixel.
int shift_of(unsigned long mask) {
    // The mask must have a bit set or the loop finds no end; both callers return early on 0. For
    // 0xff00 the result is 8.
    int shift = 0;
    while (((mask >> shift) & 1u) == 0) ++shift;
    return shift;
}

// A channel as 8 bits. Of a wider one (10 bits a colour on a deep screen) its top 8 bits: the
// ones below only refine it, whether an 8-bit value was widened by repeating its top bits, by
// scaling or by a plain shift. A narrower one is scaled up.
std::uint8_t channel(unsigned long pixel, unsigned long mask) {
    if (mask == 0) return 0;
    const int shift = shift_of(mask);
    const unsigned long largest = mask >> shift;
    const unsigned long value = (pixel & mask) >> shift;
    // A full 10-bit channel, 1023, is shifted right by 2 and gives 255. In a 5-bit channel 16
    // becomes 16 * 255 / 31 = 131.
    const auto bits = std::bit_width(largest);
    if (bits > 8) return static_cast<std::uint8_t>(value >> (bits - 8));
    return static_cast<std::uint8_t>(value * 255u / largest);
}

// The opposite of channel: an 8-bit value in the bits of the mask.
unsigned long pixel_value(std::uint8_t value, unsigned long mask) {
    if (mask == 0) return 0;
    const int shift = shift_of(mask);
    // Adding 127 rounds to the nearest step. For a 5-bit mask 128 becomes (128 * 31 + 127) / 255 =
    // 16, which channel reads back as 131; with 8 bits a colour the value comes back unchanged.
    return ((value * (mask >> shift) + 127u) / 255u) << shift;
}

Rgb rgb_at(XImage* image, int x, int y) {
    const unsigned long pixel = XGetPixel(image, x, y);
    return {channel(pixel, image->red_mask), channel(pixel, image->green_mask), channel(pixel, image->blue_mask)};
}

}  // namespace

// These members are defined here, where Connection is a complete type, because unique_ptr needs
// that to delete it.
XClient::XClient(std::unique_ptr<Connection> connection) : connection_(std::move(connection)) {}
XClient::XClient(XClient&&) noexcept = default;
XClient& XClient::operator=(XClient&&) noexcept = default;
XClient::~XClient() = default;

std::optional<XClient> XClient::connect(const std::string& display_name) {
    auto connection = std::make_unique<Connection>();
    connection->display = XOpenDisplay(display_name.c_str());
    if (connection->display == nullptr) return std::nullopt;
    // The handler belongs to the whole process, not to this connection, and stays in place after
    // this client is gone.
    XSetErrorHandler(ignore_x_error);
    int event_base = 0;
    int error_base = 0;
    int major = 0;
    int minor = 0;
    // press, release and tap depend on the XTEST extension. Without it the client is refused here,
    // and the connection closes with its owner.
    if (XTestQueryExtension(connection->display, &event_base, &error_base, &major, &minor) == False) {
        return std::nullopt;
    }
    return XClient{std::move(connection)};
}

std::optional<WindowId> XClient::find_window(const std::string& title) const {
    Display* display = connection_->display;
    return search(display, XDefaultRootWindow(display), title);
}

std::pair<int, int> XClient::size(WindowId window) const {
    // The attributes start zeroed, so a window that cannot be asked has size 0 by 0.
    XWindowAttributes attributes{};
    XGetWindowAttributes(connection_->display, window, &attributes);
    return {attributes.width, attributes.height};
}

Picture XClient::capture(WindowId window) const {
    const auto [width, height] = size(window);
    std::optional<Picture> picture = capture_area(window, 0, 0, width, height);
    if (!picture) throw std::runtime_error("the window's pixels cannot be read");
    // Moves the picture out of the optional; returning *picture alone would copy all the pixels.
    return std::move(*picture);
}

std::optional<Picture> XClient::capture_area(WindowId window, int x, int y, int width, int height) const {
    // The server refuses a window that is not viewable or an area that reaches outside it. The
    // ignored error then shows as a null image.
    XImage* image = XGetImage(connection_->display, window, x, y, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), XAllPlanes(), ZPixmap);
    if (image == nullptr) return std::nullopt;
    Picture picture;
    picture.width = width;
    picture.height = height;
    picture.pixels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    // Pixels are stored row after row, so (x, y) is at y * width + x: in a picture 800 wide, (10,
    // 2) is item 1610.
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) picture.pixels.push_back(rgb_at(image, column, row));
    }
    XDestroyImage(image);
    return picture;
}

std::optional<Rgb> XClient::pixel_at(WindowId window, int x, int y) const {
    XImage* image = XGetImage(connection_->display, window, x, y, 1, 1, XAllPlanes(), ZPixmap);
    if (image == nullptr) return std::nullopt;
    // Coordinates in the image count from the corner of the fetched area, so its only pixel is (0,
    // 0) whatever x and y were.
    const Rgb pixel = rgb_at(image, 0, 0);
    XDestroyImage(image);
    return pixel;
}

// Returns the property as it stands: for each icon its width, its height and then its ARGB pixels,
// one icon after another. The result is empty when the window has none.
std::vector<std::uint32_t> XClient::icons(WindowId window) const {
    Display* display = connection_->display;
    constexpr long LONGEST = 1L << 22;  // in 32-bit units: icons up to 2048 by 2048 pixels
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    std::vector<std::uint32_t> values;
    if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_ICON", False), 0, LONGEST, False,
                           XA_CARDINAL, &type, &format, &count, &remaining, &data) != Success) {
        return values;
    }
    // Xlib hands 32-bit items to the client as longs.
    if (format == 32 && data != nullptr) {
        // Where a long has 64 bits, each item takes eight bytes with its value in the lower 32, so
        // the data must be walked as longs and then narrowed.
        const auto* items = reinterpret_cast<const unsigned long*>(data);
        for (unsigned long i = 0; i < count; ++i) values.push_back(static_cast<std::uint32_t>(items[i]));
    }
    if (data != nullptr) XFree(data);
    return values;
}

void XClient::focus(WindowId window) const {
    // The server accepts only a viewable window here; for another one the focus stays where it
    // was, without any report.
    XSetInputFocus(connection_->display, window, RevertToParent, CurrentTime);
    XSync(connection_->display, False);
}

void XClient::focus_elsewhere() const {
    Display* display = connection_->display;
    // The root window is always viewable, so it can always take the focus.
    XSetInputFocus(display, XDefaultRootWindow(display), RevertToPointerRoot, CurrentTime);
    XSync(display, False);
}

unsigned char XClient::key_code(const std::string& keysym_name) const {
    // Two lookups can fail: the name may be no keysym, or the keyboard may have no key for it.
    // Modifiers are not worked out, so a symbol that needs Shift gives just the bare key.
    const KeySym symbol = XStringToKeysym(keysym_name.c_str());
    if (symbol == NoSymbol) throw std::invalid_argument("no such key: " + keysym_name);
    const KeyCode code = XKeysymToKeycode(connection_->display, symbol);
    if (code == 0) throw std::invalid_argument("the keyboard has no key for: " + keysym_name);
    return code;
}

// The key stays down until release is called for it.
void XClient::press(const std::string& keysym_name) const {
    XTestFakeKeyEvent(connection_->display, key_code(keysym_name), True, CurrentTime);
    XSync(connection_->display, False);
}

void XClient::release(const std::string& keysym_name) const {
    XTestFakeKeyEvent(connection_->display, key_code(keysym_name), False, CurrentTime);
    XSync(connection_->display, False);
}

// Press and release travel to the server together, so that a busy moment between the two can never make
// the program see the key held for longer than the one frame a tap lasts.
void XClient::tap(const std::string& keysym_name) const {
    // Looked up once and before either event, so an unknown name throws with nothing sent and no
    // key left down.
    const unsigned char code = key_code(keysym_name);
    XTestFakeKeyEvent(connection_->display, code, True, CurrentTime);
    XTestFakeKeyEvent(connection_->display, code, False, CurrentTime);
    XSync(connection_->display, False);
}

// Sends the message a window manager sends when the user closes a window. The program decides what
// to do with it, so the window may still be there afterwards.
void XClient::request_close(WindowId window) const {
    Display* display = connection_->display;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the event goes to the client that created the window.
    XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
}

void XClient::paint(WindowId window, int x, int y, int width, int height, Rgb color) const {
    Display* display = connection_->display;
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, window, &attributes);
    // The pixel value straight from the window's visual, read back the way capture reads it (a
    // window's colormap may have no colours to allocate, as a DirectColor one has not).
    const Visual& visual = *attributes.visual;
    // With 8-bit masks 0xff0000, 0xff00 and 0xff, the colour (255, 128, 0) becomes 0xff8000.
    const unsigned long pixel = pixel_value(color.r, visual.red_mask) | pixel_value(color.g, visual.green_mask) |
                                pixel_value(color.b, visual.blue_mask);
    GC context = XCreateGC(display, window, 0, nullptr);
    XSetForeground(display, context, pixel);
    XFillRectangle(display, window, context, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XFreeGC(display, context);
    XSync(display, False);
}

// The window still exists but is no longer viewable, so find_window does not return it until it is
// mapped again; keep its id for map.
void XClient::unmap(WindowId window) const {
    XUnmapWindow(connection_->display, window);
    XSync(connection_->display, False);
}

void XClient::map(WindowId window) const {
    XMapWindow(connection_->display, window);
    XSync(connection_->display, False);
}

// Lays a plain window of the same size over this one and takes it away again, so that the server
// sends Expose events for content it has not kept.
void XClient::cover_and_uncover(WindowId window) const {
    Display* display = connection_->display;
    const auto [width, height] = size(window);
    int x = 0;
    int y = 0;
    Window child = 0;
    // The cover is a child of the root window, so the window's corner is needed in root
    // coordinates, however deep the window is nested.
    XTranslateCoordinates(display, window, XDefaultRootWindow(display), 0, 0, &x, &y, &child);
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;  // placed exactly where asked, whatever manages windows
    attributes.background_pixel = XWhitePixel(display, XDefaultScreen(display));
    const Window cover = XCreateWindow(display, XDefaultRootWindow(display), x, y, static_cast<unsigned>(width),
                                       static_cast<unsigned>(height), 0, CopyFromParent, InputOutput, CopyFromParent,
                                       CWOverrideRedirect | CWBackPixel, &attributes);
    XMapRaised(display, cover);
    XSync(display, False);
    XDestroyWindow(display, cover);
    XSync(display, False);
}

// Removes the window without asking the program, unlike request_close.
void XClient::destroy(WindowId window) const {
    XDestroyWindow(connection_->display, window);
    XSync(connection_->display, False);
}

// Replaces the whole RESOURCE_MANAGER property on the root window, the one xrdb sets. Xlib reads
// it when a client connects, so it has to be set before the program under test opens the display.
void XClient::set_resources(const std::string& database) const {
    Display* display = connection_->display;
    XChangeProperty(display, DefaultRootWindow(display), XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(database.data()), static_cast<int>(database.size()));
    XSync(display, False);
}

}  // namespace test_support
