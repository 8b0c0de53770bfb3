// The layer's log lines: their form, the system library's messages routed into them, and a
// line that cannot be written dropped without a trace.
#include <gtest/gtest.h>

#include <SDL.h>
#include <fcntl.h>

#include <string>

#include "captured_stdout.hpp"
#include "log_line.hpp"

namespace {

TEST(LogLine, EachLevelHasItsPrefixAndOneWholeLine) {
    CapturedStdout output;
    log_line::write(log_line::Level::info, "window \"%s\" open, %d x %d pixels", "Plonko", 360, 410);
    log_line::write(log_line::Level::warning, "screenshot not saved");
    log_line::write(log_line::Level::error, "%s", "broken");
    EXPECT_EQ(output.finish(),
              "INFO: window \"Plonko\" open, 360 x 410 pixels\nWARNING: screenshot not saved\nERROR: broken\n");
}

TEST(LogLine, AnOverlongMessageIsCutButStillEndsItsLine) {
    CapturedStdout output;
    log_line::write(log_line::Level::info, "%s", std::string(5000, 'x').c_str());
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
    log_line::write(log_line::Level::info, "lost on a full device");
    close(STDOUT_FILENO);
    log_line::write(log_line::Level::warning, "lost with no standard output at all");
    dup2(working, STDOUT_FILENO);
    close(working);
    close(full);
    EXPECT_FALSE(std::ferror(stdout)) << "the error is cleared for the game's own writes";
    log_line::write(log_line::Level::info, "written");
    EXPECT_EQ(output.finish(), "INFO: written\n");
}

TEST(LogLine, TheSystemLibrarysWarningsAndErrorsBecomeLinesAndItsChatterIsDropped) {
    log_line::capture_library_messages();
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
