// Without a gamepad the game holds no input device: run under strace on a machine whose input
// devices are two that are no gamepad and the old joystick interface's js0, it never opens js0,
// and every event device it opens (the library asks each one, once, what kind of device it is)
// it closes again without reading a thing from it. The devices are made up in a mount namespace
// of the test's own, over a /dev of its own, so the test needs root, as CI has.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>

#include "game_window.hpp"

namespace e2e {
namespace {

// Run by sh in the new mount namespace, with strace, the game, the trace's file and an empty folder for
// the new /dev: the few devices a program needs, /dev/shm and /dev/pts as they are, and in
// /dev/input two event devices and js0 that answer as /dev/null does (no gamepad, no keyboard:
// any question of what they are fails). The game is run under strace, every path of a
// descriptor named in the trace.
constexpr const char* MADE_UP_DEVICES = R"(set -e
strace=$1 game=$2 trace=$3 dev=$4
mount -t tmpfs none "$dev"
cp -a /dev/null /dev/zero /dev/full /dev/random /dev/urandom "$dev"/
mkdir "$dev/input" "$dev/shm" "$dev/pts"
for device in event0 event1 js0; do mknod "$dev/input/$device" c 1 3; done
mount --rbind /dev/shm "$dev/shm"
mount --rbind /dev/pts "$dev/pts"
mount --rbind "$dev" /dev
exec "$strace" -f -qq -y -e trace=open,openat,close,read,readv,pread64 -o "$trace" "$game"
)";

// The input device named by a descriptor as strace shows it, "9</dev/input/event0>", at the start
// of the text: "event0"; "" for any other.
std::string device_at(const std::string& text) {
    const std::string input = "</dev/input/";
    const std::size_t digits = text.find_first_not_of("0123456789");
    if (digits == 0 || digits == std::string::npos || text.compare(digits, input.size(), input) != 0) return "";
    const std::size_t from = digits + input.size();
    return text.substr(from, text.find('>', from) - from);
}

// The call a line of the trace shows ("read", "close", ...) with what follows its "(", or nothing
// for a line that starts no call (a call resumed, a signal).
std::optional<std::pair<std::string, std::string>> call_of(const std::string& line) {
    const std::size_t name = line.find_first_not_of("0123456789 ");
    const std::size_t open = line.find('(', name);
    if (name == std::string::npos || open == std::string::npos || line[name] == '<') return std::nullopt;
    return std::pair{line.substr(name, open - name), line.substr(open + 1)};
}

// What the trace shows the game did with the input devices, or "" when it kept off them.
std::string input_devices_used(const std::string& trace) {
    std::map<std::string, int> open_now;
    std::istringstream lines{trace};
    std::string line;
    while (std::getline(lines, line)) {
        const bool an_open = line.find("open") != std::string::npos;
        if (an_open && line.find("\"/dev/input/js") != std::string::npos) {
            return "opened the old joystick interface: " + line;
        }
        // An open's result, also where strace shows it on a line of its own ("<... openat resumed>").
        const std::size_t result = line.rfind(" = ");
        if (an_open && result != std::string::npos) {
            const std::string device = device_at(line.substr(result + 3));
            if (!device.empty()) ++open_now[device];
        }
        const auto call = call_of(line);
        if (!call) continue;
        const std::string device = device_at(call->second);
        if (device.empty()) continue;
        if (call->first == "read" || call->first == "readv" || call->first == "pread64") {
            return "read from an input device: " + line;
        }
        if (call->first == "close") --open_now[device];
    }
    for (const auto& [device, count] : open_now) {
        if (count > 0) return "/dev/input/" + device + " held open until the game ended";
    }
    return "";
}

TEST(WithoutAGamepad, TheGameHoldsNoInputDevice) {
    if (geteuid() != 0) GTEST_SKIP() << "made-up devices need a mount namespace and mknod: root only";
    std::string error;
    std::optional<test_support::VirtualDisplay> display = test_support::VirtualDisplay::start(error);
    ASSERT_TRUE(display) << error;
    test_support::ScratchFolder work;
    const std::filesystem::path trace = work.path() / "trace";
    const std::filesystem::path dev = work.path() / "dev";
    std::filesystem::create_directory(dev);

    test_support::ChildSetup setup;
    setup.working_folder = work.path();
    setup.display = display->name();
    setup.arguments = {"--mount", "sh", "-c", MADE_UP_DEVICES, "sh", PLONKO_STRACE, PLONKO_PATH, trace.string(), dev.string()};
    setup.environment = leak_check_off_on_a_texture();  // the leak checker cannot run under strace
    ChildProcess game{PLONKO_UNSHARE, setup};

    std::optional<test_support::XClient> client = test_support::XClient::connect(display->name());
    ASSERT_TRUE(client);
    std::optional<test_support::WindowId> window;
    ASSERT_TRUE(test_support::wait_for([&] {
        window = client->find_window(WINDOW_TITLE);
        return window.has_value() || !game.running();
    }) && window) << "no window; standard error:\n"
                  << game.standard_error();
    // A few frames with the window up, in which a watch for gamepads would have read.
    std::this_thread::sleep_for(std::chrono::milliseconds{500});
    client->request_close(*window);
    const std::optional<int> status = game.wait_for_exit(test_support::GENEROUS_WAIT);
    ASSERT_TRUE(status) << "still running";
    ASSERT_EQ(*status, 0) << "standard error:\n" << game.standard_error();

    std::ifstream file{trace};
    std::stringstream whole;
    whole << file.rdbuf();
    ASSERT_FALSE(whole.str().empty()) << "no trace";
    EXPECT_EQ(input_devices_used(whole.str()), "");
}

}  // namespace
}  // namespace e2e
