#include "wayland_compositor.hpp"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>
#include <utility>

#include "child_process.hpp"
#include "image_files.hpp"
#include "wait_for.hpp"

namespace test_support {
namespace {

constexpr const char* SOCKET_NAME = "wayland-1";
// Long enough to outlast any test; the keyboard is stopped with the compositor.
constexpr const char* KEYBOARD_LIFETIME_MS = "86400000";

struct Credentials {
    uid_t user = 0;
    gid_t group = 0;
};

// The user the compositor runs as: this process's own, or "nobody" under root.
std::optional<Credentials> compositor_user(std::string& error) {
    if (geteuid() != 0) return Credentials{geteuid(), getegid()};
    const passwd* nobody = getpwnam("nobody");
    if (nobody == nullptr) {
        error = "running as root, and there is no user \"nobody\" to run the compositor as";
        return std::nullopt;
    }
    return Credentials{nobody->pw_uid, nobody->pw_gid};
}

std::vector<char*> null_terminated(const std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (const std::string& text : texts) pointers.push_back(const_cast<char*>(text.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

// The program's file, found along PATH as a shell finds it; empty when it is not installed.
std::string find_program(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path != nullptr ? path : "/usr/bin:/bin");
    for (std::string folder; std::getline(folders, folder, ':');) {
        const std::filesystem::path file = std::filesystem::path{folder} / name;
        if (!folder.empty() && access(file.c_str(), X_OK) == 0) return file.string();
    }
    return "";
}

// Starts the compositor with its output in the log file, as the given user when one is given.
// Everything the child needs is made before fork; it dies with this process.
pid_t spawn_server(const std::vector<std::string>& command, const std::vector<std::string>& environment,
                   const std::string& log_file, const std::optional<Credentials>& as_user) {
    const std::vector<char*> argv = null_terminated(command);
    const std::vector<char*> envp = null_terminated(environment);
    const int log = open(log_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const int quiet = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (log < 0 || quiet < 0) {
        if (log >= 0) close(log);
        if (quiet >= 0) close(quiet);
        return -1;
    }
    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child == 0) {
        dup2(quiet, STDIN_FILENO);
        dup2(log, STDOUT_FILENO);
        dup2(log, STDERR_FILENO);
        if (as_user && (setgroups(0, nullptr) != 0 || setgid(as_user->group) != 0 || setuid(as_user->user) != 0)) {
            _exit(126);
        }
        // After the change of user, which clears it.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent) _exit(1);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    close(log);
    close(quiet);
    return child;
}

// The exit status once the process has ended within the limit, -1 otherwise (then it is killed).
int wait_for_end(pid_t process, std::chrono::milliseconds limit) {
    int status = 0;
    const bool ended = wait_for(
        [&] {
            const pid_t done = waitpid(process, &status, WNOHANG);
            return done == process || (done < 0 && errno != EINTR);
        },
        limit, std::chrono::milliseconds{2});
    if (!ended) {
        kill(process, SIGKILL);
        waitpid(process, nullptr, 0);
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void end_process(pid_t& process, int signal) {
    if (process <= 0) return;
    kill(process, signal);
    wait_for_end(process, std::chrono::seconds{10});
    process = -1;
}

std::string last_lines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::string tail;
    for (std::size_t i = lines.size() > 5 ? lines.size() - 5 : 0; i < lines.size(); ++i) tail += lines[i] + "\n";
    return tail;
}

}  // namespace

std::optional<WaylandCompositor> WaylandCompositor::start(std::string& error, std::chrono::seconds patience) {
    const std::optional<Credentials> user = compositor_user(error);
    if (!user) return std::nullopt;
    for (const char* tool : {"sway", "grim", "wtype", "swaymsg"}) {
        if (find_program(tool).empty()) {
            error = std::string{"no "} + tool + " installed (Debian packages sway, grim and wtype)";
            return std::nullopt;
        }
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "plonko-wayland-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        error = std::string{"mkdtemp: "} + std::strerror(errno);
        return std::nullopt;
    }
    WaylandCompositor compositor;
    compositor.runtime_folder_ = pattern;
    const std::filesystem::path& folder = compositor.runtime_folder_;
    // The folder is the compositor's: its user owns it, and only that user may enter it.
    if (chown(folder.c_str(), user->user, user->group) != 0 || chmod(folder.c_str(), 0700) != 0) {
        error = std::string{"preparing the runtime folder: "} + std::strerror(errno);
        return std::nullopt;
    }
    {
        std::ofstream config(folder / "config");
        config << "xwayland disable\n"
               << "output HEADLESS-1 resolution 800x600\n"
               << "exec touch " << (folder / "ready").string() << "\n";
    }
    chmod((folder / "config").c_str(), 0644);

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
    compositor.server_ = spawn_server({find_program("sway"), "-c", (folder / "config").string()}, server_environment,
                               server_log.string(), geteuid() == 0 ? user : std::nullopt);
    if (compositor.server_ < 0) {
        error = "could not start the compositor";
        return std::nullopt;
    }
    const auto ready = [&] { return std::filesystem::exists(folder / "ready") && std::filesystem::exists(folder / SOCKET_NAME); };
    bool server_ended = false;
    const bool started = wait_for(
        [&] {
            if (waitpid(compositor.server_, nullptr, WNOHANG) == compositor.server_) {
                server_ended = true;
                compositor.server_ = -1;
            }
            return server_ended || ready();
        },
        patience, std::chrono::milliseconds{20});
    if (!started || server_ended) {
        error = std::string{server_ended ? "the compositor (sway) stopped before it was ready"
                                         : "the compositor (sway) did not get ready in time"} +
                "; its last lines:\n" + last_lines(server_log);
        return std::nullopt;
    }

    test_support::ChildSetup keyboard;
    keyboard.display = "";
    keyboard.environment = compositor.client_environment();
    keyboard.arguments = {"-s", KEYBOARD_LIFETIME_MS};
    compositor.keyboard_ = std::make_unique<ChildProcess>(find_program("wtype"), keyboard);
    std::string inputs;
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
      server_(std::exchange(other.server_, -1)),
      keyboard_(std::move(other.keyboard_)) {
    other.runtime_folder_.clear();
}

WaylandCompositor& WaylandCompositor::operator=(WaylandCompositor&& other) noexcept {
    if (this != &other) {
        stop();
        runtime_folder_ = std::move(other.runtime_folder_);
        other.runtime_folder_.clear();
        server_ = std::exchange(other.server_, -1);
        keyboard_ = std::move(other.keyboard_);
    }
    return *this;
}

WaylandCompositor::~WaylandCompositor() {
    stop();
    if (!runtime_folder_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(runtime_folder_, ignored);
    }
}

std::vector<std::string> WaylandCompositor::client_environment() const {
    return {"XDG_RUNTIME_DIR=" + runtime_folder_.string(), std::string{"WAYLAND_DISPLAY="} + SOCKET_NAME,
            "SWAYSOCK=" + (runtime_folder_ / "ipc.sock").string()};
}

std::optional<std::string> WaylandCompositor::run_tool(const std::vector<std::string>& command) const {
    ChildSetup setup;
    setup.arguments.assign(command.begin() + 1, command.end());
    setup.display = "";
    setup.environment = client_environment();
    ChildProcess tool(find_program(command.front()), setup);
    const std::optional<int> status = tool.wait_for_exit(GENEROUS_WAIT);
    if (status != 0) return std::nullopt;
    return tool.standard_output();
}

std::optional<Picture> WaylandCompositor::screenshot() const {
    const std::string file = (runtime_folder_ / "screen.png").string();
    if (!run_tool({"grim", file})) return std::nullopt;
    return read_png(file);
}

bool WaylandCompositor::tap(const std::string& key) const { return run_tool({"wtype", "-k", key}).has_value(); }

bool WaylandCompositor::tap_with(const std::string& modifier, const std::string& key) const {
    return run_tool({"wtype", "-P", modifier, "-k", key, "-p", modifier}).has_value();
}

bool WaylandCompositor::command(const std::string& text) const { return run_tool({"swaymsg", text}).has_value(); }

void WaylandCompositor::kill_now() { end_process(server_, SIGKILL); }

void WaylandCompositor::stop() {
    keyboard_.reset();
    end_process(server_, SIGTERM);
}

}  // namespace test_support
