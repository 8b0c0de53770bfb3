// The layer's log lines: their form, the system library's messages routed into them, and a
// line that cannot be written dropped without a trace.
#include <gtest/gtest.h>

#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <string>

#include "captured_stdout.hpp"
#include "log_line.hpp"
#include "log_sink.hpp"

namespace {

TEST(LogLine, EachLevelHasItsPrefixAndOneWholeLine) {
    CapturedStdout output;
    log_line::print(log_line::Level::info, "window \"%s\" open, %d x %d pixels", "Plonko", 360, 410);
    log_line::print(log_line::Level::warning, "screenshot not saved");
    log_line::print(log_line::Level::error, "%s", "broken");
    EXPECT_EQ(output.finish(),
              "INFO: window \"Plonko\" open, 360 x 410 pixels\nWARNING: screenshot not saved\nERROR: broken\n");
}

TEST(LogLine, AnOverlongMessageIsCutButStillEndsItsLine) {
    CapturedStdout output;
    log_line::print(log_line::Level::info, "%s", std::string(5000, 'x').c_str());
    const std::string text = output.finish();
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.rfind("INFO: x", 0), 0u);
    EXPECT_EQ(text.back(), '\n');
    EXPECT_EQ(text.find('\n'), text.size() - 1);
}

TEST(LogLine, ALineThatCannotBeWrittenIsDroppedAndLeavesNothingBehind) {
    CapturedStdout output;
    std::fflush(stdout);
    const int working = dup(STDOUT_FILENO);
    const int full = open("/dev/full", O_WRONLY);
    ASSERT_GE(full, 0);
    dup2(full, STDOUT_FILENO);
    log_line::print(log_line::Level::info, "lost on a full device");
    close(STDOUT_FILENO);
    log_line::print(log_line::Level::warning, "lost with no standard output at all");
    dup2(working, STDOUT_FILENO);
    close(working);
    close(full);
    EXPECT_FALSE(std::ferror(stdout)) << "the error is cleared for the game's own writes";
    log_line::print(log_line::Level::info, "written");
    EXPECT_EQ(output.finish(), "INFO: written\n");
}

// Everything that is in the pipe now, without waiting for more.
std::string drain(int reading_end) {
    std::string text;
    char chunk[4096];
    pollfd waiting{reading_end, POLLIN, 0};
    while (poll(&waiting, 1, 0) == 1) {
        const ssize_t got = read(reading_end, chunk, sizeof chunk);
        if (got <= 0) break;
        text.append(chunk, static_cast<std::size_t>(got));
    }
    return text;
}

TEST(LogLine, LinesThatFindTheOutputFullAreDroppedAtOnceAndCountedWhenItFlowsAgain) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    ASSERT_GT(fcntl(ends[1], F_SETPIPE_SZ, 4096), 0);
    // Filled to the brim while non-blocking for a moment; the layer then meets a full pipe in the
    // blocking mode that a shell gives a program.
    fcntl(ends[1], F_SETFL, O_NONBLOCK);
    const std::string page(4096, '.');
    while (write(ends[1], page.data(), page.size()) > 0) {
    }
    fcntl(ends[1], F_SETFL, 0);
    std::fflush(stdout);
    const int saved = dup(STDOUT_FILENO);
    dup2(ends[1], STDOUT_FILENO);

    alarm(20);  // a line that waited for the reader would hang here; the alarm ends the test instead
    for (int line = 0; line < 3; ++line) log_line::print(log_line::Level::info, "screenshot saved: screenshot%03d.png", line);
    alarm(0);
    const std::string held = drain(ends[0]);
    // A pipe of one page takes no line while any of it is unread, so the test reads each at once.
    log_line::print(log_line::Level::info, "flowing again");
    std::string after = drain(ends[0]);
    log_line::print(log_line::Level::info, "and on");
    after += drain(ends[0]);

    dup2(saved, STDOUT_FILENO);
    close(saved);
    close(ends[0]);
    close(ends[1]);
    EXPECT_EQ(held.find_first_not_of('.'), std::string::npos) << "a line squeezed into the full pipe:\n" << held;
    EXPECT_EQ(after, "WARNING: 3 log lines dropped: standard output was not ready\nINFO: flowing again\nINFO: and on\n");
}

TEST(LogLine, TheSystemLibrarysWarningsAndErrorsBecomeLinesAndItsChatterIsDropped) {
    log_sink::capture_library_messages();
    SDL_LogSetAllPriority(SDL_LOG_PRIORITY_INFO);
    CapturedStdout output;
    SDL_Log("chatter at info level");
    SDL_LogWarn(SDL_LOG_CATEGORY_VIDEO, "a warning");
    SDL_LogError(SDL_LOG_CATEGORY_VIDEO, "an error");
    SDL_LogCritical(SDL_LOG_CATEGORY_VIDEO, "a critical one");
    EXPECT_EQ(output.finish(), "WARNING: a warning\nERROR: an error\nERROR: a critical one\n");
    SDL_LogResetPriorities();
}

}  // namespace
