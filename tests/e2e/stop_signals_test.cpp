// The signals that ask the game to stop, as a user's system sends them: a kill while the window
// is still being opened, the terminal closed during a recording, and a kill while standard
// output is a pipe whose reader has stopped reading. Each ends the game through its normal
// shutdown, with status 0.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

#include "game_window.hpp"
#include "image_files.hpp"
#include "process_usage.hpp"

namespace e2e {
namespace {

// A virtual display whose server is held stopped: a client's connection to it waits until it
// goes on again. It always goes on again before the server is stopped for good.
struct HeldDisplay {
    explicit HeldDisplay(test_support::VirtualDisplay& display) : server(display.server_process()) {
        kill(server, SIGSTOP);
    }
    HeldDisplay(const HeldDisplay&) = delete;
    HeldDisplay& operator=(const HeldDisplay&) = delete;
    ~HeldDisplay() { release(); }
    void release() const { kill(server, SIGCONT); }
    pid_t server;
};

TEST(StopSignals, SigtermWhileTheWindowIsStillOpeningEndsTheGameWithStatusZero) {
    std::string error;
    std::optional<test_support::VirtualDisplay> display = test_support::VirtualDisplay::start(error);
    ASSERT_TRUE(display) << error;
    const test_support::ScratchFolder work{"plonko-e2e"};
    const HeldDisplay held(*display);
    const std::unique_ptr<ChildProcess> game = start_game(work.path(), display->name(), ChildStdout::File);
    // Its connection to the display is made and waits for the server's answer: the game is in
    // the middle of opening its window.
    ASSERT_TRUE(test_support::wait_for([&] { return test_support::open_sockets(game->pid()).value_or(0) > 0; }))
        << "never connected to the display";
    kill(game->pid(), SIGTERM);
    held.release();
    const std::optional<int> status = game->wait_for_exit(test_support::GENEROUS_WAIT);
    ASSERT_TRUE(status) << "still running after SIGTERM";
    EXPECT_EQ(*status, 0) << "ended by signal " << game->end_signal() << "; standard error:\n"
                          << game->standard_error();
    EXPECT_EQ(game->standard_error().find("plonko:"), std::string::npos) << game->standard_error();
}

class StopSignalsInAWindow : public GameWindow {};

TEST_F(StopSignalsInAWindow, SighupDuringARecordingFinishesItAndEndsTheGameWithStatusZero) {
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_TRUE(wait_for_screen([](const Picture& picture) { return unturned_piece(picture).has_value(); }));
    ASSERT_NO_FATAL_FAILURE(start_recording());
    kill(process().pid(), SIGHUP);
    const std::optional<int> status = process().wait_for_exit(test_support::GENEROUS_WAIT);
    ASSERT_TRUE(status) << "still running after SIGHUP";
    EXPECT_EQ(*status, 0) << "ended by signal " << process().end_signal();
    const auto recording = test_support::read_gif(recording_file().string());
    ASSERT_TRUE(recording) << "not a complete GIF";
    EXPECT_NE(process().standard_output().find("INFO: recording saved: screenrec000.gif, " +
                                               std::to_string(recording->frames.size()) + " frames\n"),
              std::string::npos)
        << process().standard_output();
}

// The reader of the game's standard output has stopped reading and the pipe is full from the
// start: every log line finds it full. The game goes on all the same, and a kill ends it.
TEST_F(StopSignalsInAWindow, AReaderThatStoppedReadingNeitherFreezesTheWindowNorHoldsOffSigterm) {
    ASSERT_NO_FATAL_FAILURE(launch(ChildStdout::FullPipe));
    ASSERT_TRUE(wait_for_screen([](const Picture& picture) { return unturned_piece(picture).has_value(); }))
        << "the window never showed the game";
    for (int shot = 0; shot < 3; ++shot) {
        tap("F12");  // each saved screenshot writes a log line
        const std::filesystem::path file = working_folder() / ("screenshot00" + std::to_string(shot) + ".png");
        ASSERT_TRUE(test_support::wait_for([&] { return test_support::read_png(file.string()).has_value(); }))
            << file;
    }
    ASSERT_NO_FATAL_FAILURE(toggle_pause_and_wait(true));
    ASSERT_NO_FATAL_FAILURE(toggle_pause_and_wait(false));
    kill(process().pid(), SIGTERM);
    const std::optional<int> status = process().wait_for_exit(test_support::GENEROUS_WAIT);
    ASSERT_TRUE(status) << "still running after SIGTERM";
    EXPECT_EQ(*status, 0) << "ended by signal " << process().end_signal();
}

}  // namespace
}  // namespace e2e
