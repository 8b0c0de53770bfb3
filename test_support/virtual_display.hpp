// A private virtual X server for tests that need a display: Xvfb on a display number that it
// picks itself (so parallel tests never collide), started and waited for on construction and
// stopped when the object goes away. It dies with the test process, too.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>

#include "launcher.hpp"

namespace test_support {

// The screen of an ordinary desktop: 24 bits a pixel, 8 bits a colour.
inline const std::string STANDARD_SCREEN = "1024x768x24";

class VirtualDisplay {
public:
    // Starts the server with one screen, width x height x bits a pixel, and waits until it takes
    // clients, for up to the given time. On failure returns nothing and says why in error.
    static std::optional<VirtualDisplay> start(std::string& error, const std::string& screen = STANDARD_SCREEN,
                                               std::chrono::seconds patience = std::chrono::seconds{30});

    VirtualDisplay(VirtualDisplay&& other) noexcept;
    VirtualDisplay& operator=(VirtualDisplay&& other) noexcept;
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;
    ~VirtualDisplay();

    // The display's name, such as ":3".
    const std::string& name() const { return name_; }

    // The server's process, for measuring what it costs.
    pid_t server_process() const { return server_.pid(); }

    // Makes it this process's display: sets DISPLAY (and unsets WAYLAND_DISPLAY and SDL_VIDEODRIVER).
    void make_default() const;

    // Stops the server and waits for it; harmless twice.
    void stop();

private:
    VirtualDisplay() = default;
    Process server_;
    std::string name_;
};

}  // namespace test_support
