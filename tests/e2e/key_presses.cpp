/*
 * Turns X keysym names into fake key events, sent to the server over a connection the object owns.
 * connect hands out an object only when the display opened and has XTEST; tap, press and release
 * then look the key up through code_of, queue their events and wait in XSync until the server has
 * processed them.
 */
#include "key_presses.hpp"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <stdexcept>

namespace e2e {

struct KeyPresses::Connection {
    Display* display = nullptr;
    // Also runs on connect's early returns, so a display without XTEST is closed again.
    ~Connection() {
        if (display != nullptr) XCloseDisplay(display);
    }
};

KeyPresses::KeyPresses(std::unique_ptr<Connection> connection) : connection_(std::move(connection)) {}
// Defaulted here rather than in the header, since unique_ptr needs the complete Connection to
// delete it.
KeyPresses::KeyPresses(KeyPresses&&) noexcept = default;
KeyPresses& KeyPresses::operator=(KeyPresses&&) noexcept = default;
KeyPresses::~KeyPresses() = default;

std::optional<KeyPresses> KeyPresses::connect(const std::string& display_name) {
    auto connection = std::make_unique<Connection>();
    connection->display = XOpenDisplay(display_name.c_str());
    if (connection->display == nullptr) return std::nullopt;
    int event_base = 0;
    int error_base = 0;
    int major = 0;
    int minor = 0;
    if (XTestQueryExtension(connection->display, &event_base, &error_base, &major, &minor) == False) {
        return std::nullopt;
    }
    return KeyPresses{std::move(connection)};
}

unsigned char KeyPresses::code_of(const std::string& key) const {
    const KeySym symbol = XStringToKeysym(key.c_str());
    if (symbol == NoSymbol) throw std::invalid_argument("no such key: " + key);
    // Finds the key alone, without modifiers: "A" gives the same key as "a", and no Shift is
    // pressed for it.
    const KeyCode code = XKeysymToKeycode(connection_->display, symbol);
    if (code == 0) throw std::invalid_argument("the keyboard has no key for: " + key);
    return code;
}

void KeyPresses::tap(const std::string& key) const {
    const unsigned char code = code_of(key);
    XTestFakeKeyEvent(connection_->display, code, True, CurrentTime);
    XTestFakeKeyEvent(connection_->display, code, False, CurrentTime);
    XSync(connection_->display, False);
}

void KeyPresses::press(const std::string& key) const {
    XTestFakeKeyEvent(connection_->display, code_of(key), True, CurrentTime);
    XSync(connection_->display, False);
}

void KeyPresses::release(const std::string& key) const {
    XTestFakeKeyEvent(connection_->display, code_of(key), False, CurrentTime);
    XSync(connection_->display, False);
}

}  // namespace e2e
