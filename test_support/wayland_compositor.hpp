// A private headless Wayland compositor for tests that need a desktop without an X server:
// sway with no outputs but one virtual screen of 800 x 600, no input devices, software
// rendering and no X server of its own, in a runtime folder of its own (so parallel tests never
// collide). The compositor refuses to run as root, so under root it runs as the unprivileged
// user "nobody", which owns the runtime folder. A virtual keyboard stays plugged in from the
// start, as on a desktop: without one the seat has no keyboard, and a client only gets one
// after the keys of a keyboard that comes and goes have already been sent. Screenshots come
// through the compositor's screenshot protocol (grim), keys through virtual keyboards (wtype),
// and window requests through the compositor's own IPC (swaymsg). Stopped when the object goes
// away; it dies with the test process, too.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "child_process.hpp"
#include "launcher.hpp"
#include "picture.hpp"

namespace test_support {

class WaylandCompositor {
public:
    // Starts the compositor and its keyboard and waits until both are ready, for up to the
    // given time. On failure returns nothing and says why in error.
    static std::optional<WaylandCompositor> start(std::string& error,
                                                  std::chrono::seconds patience = std::chrono::seconds{30});

    WaylandCompositor(WaylandCompositor&& other) noexcept;
    WaylandCompositor& operator=(WaylandCompositor&& other) noexcept;
    WaylandCompositor(const WaylandCompositor&) = delete;
    WaylandCompositor& operator=(const WaylandCompositor&) = delete;
    ~WaylandCompositor();

    // Moves its socket to wayland-0, the name a client connects to without WAYLAND_DISPLAY
    // (the compositor itself takes the first free name from wayland-1 on). On failure returns
    // false and says why in error.
    bool listen_on_default_socket(std::string& error);

    // What a client of it has in its environment: XDG_RUNTIME_DIR and WAYLAND_DISPLAY.
    std::vector<std::string> client_environment() const;

    // Its runtime folder, where its socket is.
    const std::filesystem::path& runtime_folder() const { return runtime_folder_; }

    // The compositor's process, to hold it stopped.
    pid_t server_process() const { return server_.pid(); }

    // The whole screen now; nothing when it cannot be read.
    std::optional<Picture> screenshot() const;

    // Keys by their keysym names ("Left", "space", "Escape", "F12"): one tap, or a tap while
    // the modifier key ("Control_L") is held. False when the keys could not be sent.
    bool tap(const std::string& key) const;
    bool tap_with(const std::string& modifier, const std::string& key) const;

    // A sway command for the windows that the criteria match ("[title=\"Plonko\"] kill");
    // false when it failed or matched no window.
    bool command(const std::string& text) const;

    // Kills the compositor at once, as when it crashes; harmless twice.
    void kill_now();

    // Stops the keyboard and the compositor and waits for them; harmless twice.
    void stop();

private:
    WaylandCompositor() = default;
    // Runs one of the compositor's tools as its client; what it wrote, or nothing when it failed.
    std::optional<std::string> run_tool(const std::vector<std::string>& command) const;

    std::filesystem::path runtime_folder_;
    std::string socket_name_;
    Process server_;
    std::unique_ptr<ChildProcess> keyboard_;
};

}  // namespace test_support
