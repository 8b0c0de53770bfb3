// The report line against the system's awkward answers on standard output: a write refused for
// now or cut short is carried on to one whole line, neither sent again from its start nor taken
// for a failure. A pipe in the blocking mode a shell gives never answers so, so this program
// wraps write at link time (-Wl,--wrap=write) and scripts the answers, wherever in the program
// the line is written.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "report_line.hpp"
#include "stop_signals.hpp"

namespace {

// One answer to a write on standard output: an error, or how many bytes of it are taken.
struct Answer {
    int error = 0;
    std::size_t taken = 0;
};

// While a script runs, standard output's writes get its answers, and once it has run out they
// are taken whole. What is taken is kept here instead of being written. A writer that keeps
// going far past its line is refused, so that it fails rather than loops for ever.
struct Script {
    bool running = false;
    std::vector<Answer> answers;
    std::size_t next = 0;
    std::string taken;
};
Script script;
constexpr std::size_t MOST_WRITES = 20;

}  // namespace

extern "C" ssize_t __real_write(int descriptor, const void* data, std::size_t size);
extern "C" ssize_t __wrap_write(int descriptor, const void* data, std::size_t size);

extern "C" ssize_t __wrap_write(int descriptor, const void* data, std::size_t size) {
    if (descriptor != STDOUT_FILENO || !script.running) return __real_write(descriptor, data, size);
    Answer answer{script.next < MOST_WRITES ? 0 : EIO, size};
    if (script.next < script.answers.size()) answer = script.answers[script.next];
    ++script.next;
    if (answer.error != 0) {
        errno = answer.error;
        return -1;
    }
    const std::size_t taken = std::min(answer.taken, size);
    script.taken.append(static_cast<const char*>(data), taken);
    return static_cast<ssize_t>(taken);
}

namespace {

TEST(ReportLine, AWriteRefusedForNowOrCutShortEndsInOneWholeLine) {
    struct Case {
        const char* name;
        std::vector<Answer> answers;
    };
    const std::vector<Case> cases = {
        {"EAGAIN, then the whole line", {{EAGAIN, 0}}},
        {"5 bytes, then the rest", {{0, 5}}},
        {"EINTR, then the whole line", {{EINTR, 0}}},
    };
    for (const Case& c : cases) {
        script = Script{true, c.answers, 0, ""};
        EXPECT_NO_THROW(write_report_line(2)) << c.name;
        script.running = false;
        EXPECT_EQ(script.taken, "Lines cleared: 2\n") << c.name;
    }
}

// A stop asked for in the same pass as a gravity step that clears rows cuts short only a wait
// for a reader that is not ready: an output that takes the line at once gets it. The child ends
// with a status of its own, which the watch over a stalled shutdown could not give.
TEST(ReportLine, AStopDropsNoLineThatTheOutputIsReadyFor) {
    constexpr int CARRIED_ON = 7;
    EXPECT_EXIT(
        {
            install_stop_signals();
            std::raise(SIGTERM);
            std::FILE* file = std::tmpfile();
            std::fflush(stdout);
            dup2(fileno(file), STDOUT_FILENO);
            write_report_line(2);
            std::string text(64, '\0');
            text.resize(static_cast<std::size_t>(pread(fileno(file), text.data(), text.size(), 0)));
            std::fprintf(stderr, "standard output: [%s]", text.c_str());
            std::_Exit(stop_requested() && text == "Lines cleared: 2\n" ? CARRIED_ON : 1);
        },
        ::testing::ExitedWithCode(CARRIED_ON), "")
        << "the line was dropped";
}

}  // namespace
