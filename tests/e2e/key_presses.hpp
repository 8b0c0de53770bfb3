// Pressing keys on an X display through the server's XTEST extension, as xdotool does. A tap
// sends the press and the release in one request, so that a busy moment between the two can
// never make the game see the key held for longer than the one frame a tap lasts.
#pragma once

#include <memory>
#include <optional>
#include <string>

namespace e2e {

class KeyPresses {
public:
    // Connects to the named display; nothing when it cannot be reached.
    static std::optional<KeyPresses> connect(const std::string& display_name);

    KeyPresses(KeyPresses&&) noexcept;
    KeyPresses& operator=(KeyPresses&&) noexcept;
    ~KeyPresses();

    // Keys by their X keysym names: "Left", "space", "p", "Escape", "F12".
    void tap(const std::string& key) const;
    void press(const std::string& key) const;
    void release(const std::string& key) const;

private:
    struct Connection;
    explicit KeyPresses(std::unique_ptr<Connection> connection);
    unsigned char code_of(const std::string& key) const;
    std::unique_ptr<Connection> connection_;
};

}  // namespace e2e
