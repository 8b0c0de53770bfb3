/*
 * Runs sway in a fresh runtime folder and drives it from outside through small command line tools.
 * start prepares the folder and its config, launches the compositor, waits for its signs of life,
 * then plugs in a long-lived wtype keyboard and waits until sway lists it. Screenshots, keys and
 * commands all go through run_tool, which starts one tool per call with the environment from
 * client_environment. The folder path and socket name are the shared state that ties the tools to
 * this compositor.
 */
#include "wayland_compositor.hpp"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fstream>
#include <utility>

#include "child_process.hpp"
#include "descriptor.hpp"
#include "image_files.hpp"
#include "launcher.hpp"
#include "wait_for.hpp"

namespace test_support {
namespace {

constexpr const char* SOCKET_NAME = "wayland-1";  // the compositor's own choice
constexpr const char* DEFAULT_SOCKET_NAME = "wayland-0";
// Long enough to outlast any test; the keyboard is stopped with the compositor.
constexpr const char* KEYBOARD_LIFETIME_MS = "86400000";
// How long the compositor may take to end once asked, before it is killed.
constexpr std::chrono::seconds STOP_PATIENCE{10};

// The user the compositor runs as: this process's own, or "nobody" under root.
std::optional<Credentials> compositor_user(std::string& error) {
    // Without root the compositor simply keeps this process's effective user and group.
    if (geteuid() != 0) return Credentials{geteuid(), getegid()};
    const passwd* nobody = getpwnam("nobody");
    if (nobody == nullptr) {
        error = "running as root, and there is no user \"nobody\" to run the compositor as";
        return std::nullopt;
    }
    return Credentials{nobody->pw_uid, nobody->pw_gid};
}

std::string last_lines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::string tail;
    // Keeps at most five lines: of eight it starts at index 3, and of five or fewer at 0. A log
    // that cannot be opened gives an empty text.
    for (std::size_t i = lines.size() > 5 ? lines.size() - 5 : 0; i < lines.size(); ++i) tail += lines[i] + "\n";
    return tail;
}

}  // namespace

std::optional<WaylandCompositor> WaylandCompositor::start(std::string& error, std::chrono::seconds patience) {
    const std::optional<Credentials> user = compositor_user(error);
    if (!user) return std::nullopt;
    // Looked up before anything is created, so that a missing tool is named here and not met later
    // as a failed launch or a timeout.
    for (const char* tool : {"sway", "grim", "wtype", "swaymsg"}) {
        if (find_program(tool).empty()) {
            error = std::string{"no "} + tool + " installed (Debian packages sway, grim and wtype)";
            return std::nullopt;
        }
    }
    // mkdtemp writes the chosen name over the X's in place, so it needs a string it may change;
    // afterwards pattern holds the real path.
    std::string pattern = (std::filesystem::temp_directory_path() / "plonko-wayland-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        error = std::string{"mkdtemp: "} + std::strerror(errno);
        return std::nullopt;
    }
    // From here on this object owns the folder and whatever is started, so each failing return
    // below cleans up through its destructor.
    WaylandCompositor compositor;
    compositor.runtime_folder_ = pattern;
    compositor.socket_name_ = SOCKET_NAME;
    const std::filesystem::path& folder = compositor.runtime_folder_;
    // The folder is the compositor's: its user owns it, and only that user may enter it.
    if (chown(folder.c_str(), user->user, user->group) != 0 || chmod(folder.c_str(), 0700) != 0) {
        error = std::string{"preparing the runtime folder: "} + std::strerror(errno);
        return std::nullopt;
    }
    {
        // The surrounding block closes the stream, and so writes it out, before the compositor
        // reads the config. Its exec line creates the "ready" file that the wait below looks for.
        std::ofstream config(folder / "config");
        config << "xwayland disable\n"
               << "output HEADLESS-1 resolution 800x600\n"
               << "exec touch " << (folder / "ready").string() << "\n";
    }
    // Under root the config still belongs to root, so the compositor's user can read it only
    // through the permission for others, which the umask may have taken away.
    chmod((folder / "config").c_str(), 0644);

    // The socket path in SWAYSOCK has to be the one in client_environment, or swaymsg would not
    // find this compositor.
    const std::vector<std::string> server_environment{
        "PATH=/usr/local/bin:/usr/bin:/bin",
        "HOME=" + folder.string(),
        "XDG_RUNTIME_DIR=" + folder.string(),
        "SWAYSOCK=" + (folder / "ipc.sock").string(),
        "WLR_BACKENDS=headless",
        "WLR_LIBINPUT_NO_DEVICES=1",
        "WLR_RENDERER=pixman",
    };
    const std::filesystem::path server_log = folder / "compositor.log";
    try {
        const Descriptor quiet = open_file("/dev/null", O_RDONLY);
        const Descriptor log = open_file(server_log.string(), O_WRONLY | O_CREAT | O_TRUNC);
        Launch launch;
        launch.command = {find_program("sway"), "-c", (folder / "config").string()};
        launch.environment = server_environment;
        launch.input = quiet.get();
        launch.output = launch.error = log.get();
        // Only root may switch to another user; otherwise the compositor runs as the caller.
        if (geteuid() == 0) launch.user = user;
        launch.dies_with_parent = true;
        compositor.server_ = Process::start(launch);
    } catch (const std::exception& failure) {
        error = std::string{"could not start the compositor: "} + failure.what();
        return std::nullopt;
    }
    // Both signs are needed: the file shows that the config's exec line has run, and the socket
    // gives clients something to connect to.
    const auto ready = [&] { return std::filesystem::exists(folder / "ready") && std::filesystem::exists(folder / SOCKET_NAME); };
    bool server_ended = false;
    // A compositor that ends early also ends the wait, without using up the patience. server_ended
    // then tells that case from a timeout, as wait_for returns true for it.
    const bool started = wait_for(
        [&] {
            server_ended = !compositor.server_.running();
            return server_ended || ready();
        },
        patience, std::chrono::milliseconds{20});
    if (!started || server_ended) {
        error = std::string{server_ended ? "the compositor (sway) stopped before it was ready"
                                         : "the compositor (sway) did not get ready in time"} +
                "; its last lines:\n" + last_lines(server_log);
        return std::nullopt;
    }

    // With -s wtype only sleeps, which keeps its virtual keyboard attached for the whole sleep.
    test_support::ChildSetup keyboard;
    keyboard.display = "";
    keyboard.environment = compositor.client_environment();
    keyboard.arguments = {"-s", KEYBOARD_LIFETIME_MS};
    compositor.keyboard_ = std::make_unique<ChildProcess>(find_program("wtype"), keyboard);
    std::string inputs;
    // A failed swaymsg counts as an empty answer and is tried again. The last answer stays in
    // inputs for the error message.
    const bool keyboard_ready = wait_for(
        [&] {
            inputs = compositor.run_tool({"swaymsg", "-t", "get_inputs"}).value_or("");
            return inputs.find("\"type\": \"keyboard\"") != std::string::npos;
        },
        patience, std::chrono::milliseconds{50});
    if (!keyboard_ready) {
        error = "the compositor never had the virtual keyboard: " + compositor.keyboard_->standard_error() + inputs;
        return std::nullopt;
    }
    return compositor;
}

WaylandCompositor::WaylandCompositor(WaylandCompositor&& other) noexcept
    : runtime_folder_(std::move(other.runtime_folder_)),
      socket_name_(std::move(other.socket_name_)),
      server_(std::move(other.server_)),
      keyboard_(std::move(other.keyboard_)) {
    // A moved-from path need not be empty. Were it left set, the destructor of the source would
    // delete the folder that now belongs to this object.
    other.runtime_folder_.clear();
}

WaylandCompositor& WaylandCompositor::operator=(WaylandCompositor&& other) noexcept {
    if (this != &other) {
        stop();
        runtime_folder_ = std::move(other.runtime_folder_);
        other.runtime_folder_.clear();
        socket_name_ = std::move(other.socket_name_);
        server_ = std::move(other.server_);
        keyboard_ = std::move(other.keyboard_);
    }
    return *this;
}

WaylandCompositor::~WaylandCompositor() {
    // The processes end first, so that they are not using the folder while it is removed. The
    // error code overload reports failures without throwing, which a destructor must not do.
    stop();
    if (!runtime_folder_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(runtime_folder_, ignored);
    }
}

bool WaylandCompositor::listen_on_default_socket(std::string& error) {
    // The compositor listens on the socket itself, whatever name leads to it.
    std::error_code failure;
    std::filesystem::rename(runtime_folder_ / socket_name_, runtime_folder_ / DEFAULT_SOCKET_NAME, failure);
    if (failure) {
        error = "moving the compositor's socket to " + std::string{DEFAULT_SOCKET_NAME} + ": " + failure.message();
        return false;
    }
    // Changed only once the rename has worked, so client_environment keeps naming the socket that
    // exists. Clients started afterwards get the new name.
    socket_name_ = DEFAULT_SOCKET_NAME;
    return true;
}

std::vector<std::string> WaylandCompositor::client_environment() const {
    return {"XDG_RUNTIME_DIR=" + runtime_folder_.string(), "WAYLAND_DISPLAY=" + socket_name_,
            "SWAYSOCK=" + (runtime_folder_ / "ipc.sock").string()};
}

// The first item is the program and the rest are its arguments, so the command must not be empty.
std::optional<std::string> WaylandCompositor::run_tool(const std::vector<std::string>& command) const {
    ChildSetup setup;
    setup.arguments.assign(command.begin() + 1, command.end());
    setup.display = "";
    setup.environment = client_environment();
    ChildProcess tool(find_program(command.front()), setup);
    const std::optional<int> status = tool.wait_for_exit(GENEROUS_WAIT);
    // An empty status, for a tool still running at the limit, also differs from 0, so a timeout
    // and a failing exit code both give nothing.
    if (status != 0) return std::nullopt;
    return tool.standard_output();
}

std::optional<Picture> WaylandCompositor::screenshot() const {
    // Each screenshot overwrites the same file, so it is read back before the next one is taken.
    const std::string file = (runtime_folder_ / "screen.png").string();
    if (!run_tool({"grim", file})) return std::nullopt;
    return read_png(file);
}

bool WaylandCompositor::tap(const std::string& key) const { return run_tool({"wtype", "-k", key}).has_value(); }

bool WaylandCompositor::tap_with(const std::string& modifier, const std::string& key) const {
    // The order of the arguments is the order of the keys: modifier down, key tapped, modifier up.
    return run_tool({"wtype", "-P", modifier, "-k", key, "-p", modifier}).has_value();
}

bool WaylandCompositor::command(const std::string& text) const { return run_tool({"swaymsg", text}).has_value(); }

// Leaves the keyboard process and the folder alone; stop and the destructor deal with those.
void WaylandCompositor::kill_now() { server_.stop(SIGKILL, STOP_PATIENCE); }

void WaylandCompositor::stop() {
    // The keyboard is a client of the compositor, so it goes first. Resetting an empty pointer
    // does nothing, which lets a half-started object be stopped too.
    keyboard_.reset();
    server_.stop(SIGTERM, STOP_PATIENCE);
}

}  // namespace test_support
