// The signals that ask the game to stop, as a user's system sends them: a kill while the window
// is still being opened, the terminal closed during a recording, and a kill while standard
// output is a pipe whose reader has stopped reading. Each ends the game through its normal
// shutdown, with status 0. So does a stop, or two, while the display does not answer at all,
// though then the game cannot get through its normal shutdown.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "game_window.hpp"
#include "image_files.hpp"
#include "process_usage.hpp"

namespace e2e {
namespace {

// The signals a test sends, one after the other: a single stop, or a second one soon after, as
// an impatient player presses Ctrl+C twice.
using Stops = std::vector<int>;

void send(pid_t game, const Stops& stops) {
    for (const int signal_number : stops) {
        kill(game, signal_number);
        std::this_thread::sleep_for(std::chrono::milliseconds{100});
    }
}

std::string name_of(const Stops& stops) {
    std::string name;
    for (const int signal_number : stops) name += std::string{name.empty() ? "" : "Then"} + sigabbrev_np(signal_number);
    return name;
}

// A stop while the window opens, with the server held stopped from before the game starts: it
// answers again right after the stop, and the window opens and the game ends as usual; or it
// never answers again while the game runs, and the game, waiting inside the library for the
// server's answer, cannot get through its normal shutdown.
struct WhileOpening {
    Stops stops;
    bool display_answers_again;
};

std::string name_of(const WhileOpening& opening) {
    return name_of(opening.stops) +
           (opening.display_answers_again ? "AndTheDisplayAnswersAgain" : "AndTheDisplayNeverAnswers");
}

void PrintTo(const WhileOpening& opening, std::ostream* out) { *out << name_of(opening); }

class StopSignalsWhileTheWindowOpens : public ::testing::TestWithParam<WhileOpening> {};

TEST_P(StopSignalsWhileTheWindowOpens, EndTheGameWithStatusZero) {
    std::string error;
    std::optional<test_support::VirtualDisplay> display = test_support::VirtualDisplay::start(error);
    ASSERT_TRUE(display) << error;
    const test_support::ScratchFolder work{"plonko-e2e"};
    const HeldDisplay held(display->server_process());
    const std::unique_ptr<ChildProcess> game = start_game(work.path(), display->name(), ChildStdout::File);
    // Its connection to the display is made and waits for the server's answer: the game is in
    // the middle of opening its window.
    ASSERT_TRUE(test_support::wait_for([&] { return test_support::open_sockets(game->pid()).value_or(0) > 0; }))
        << "never connected to the display";
    send(game->pid(), GetParam().stops);
    if (GetParam().display_answers_again) held.release();
    const std::optional<int> status = game->wait_for_exit(test_support::GENEROUS_WAIT);
    ASSERT_TRUE(status) << "still running after the stop";
    EXPECT_EQ(*status, 0) << "ended by signal " << game->end_signal() << "; standard error:\n"
                          << game->standard_error();
    EXPECT_EQ(game->standard_error().find("plonko:"), std::string::npos) << game->standard_error();
}

class StopSignalsInAWindow : public GameWindow {};

class StopSignalsOnAStalledDisplay : public GameWindow, public ::testing::WithParamInterface<Stops> {};

// The server stops answering while a recording runs: the game is held inside the library at its
// next frame. The stop still ends it with status 0, and the recording keeps the frames so far
// in a complete file.
TEST_P(StopSignalsOnAStalledDisplay, EndTheGameWithStatusZeroAndLeaveACompleteRecording) {
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_TRUE(wait_for_screen([](const Picture& picture) { return unturned_piece(picture).has_value(); }));
    ASSERT_NO_FATAL_FAILURE(start_recording());
    const HeldDisplay held(display_server());
    // The falling piece changes the picture at least every half second, and the game then
    // waits for the server to take the frame.
    std::this_thread::sleep_for(std::chrono::seconds{1});
    send(process().pid(), GetParam());
    const std::optional<int> status = process().wait_for_exit(test_support::GENEROUS_WAIT);
    ASSERT_TRUE(status) << "still running after the stop, held by the display";
    EXPECT_EQ(*status, 0) << "ended by signal " << process().end_signal() << "; standard error:\n"
                          << process().standard_error();
    const auto recording = test_support::read_gif(recording_file().string());
    ASSERT_TRUE(recording) << "not a complete GIF";
    EXPECT_GT(recording->frames.size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Stops, StopSignalsWhileTheWindowOpens,
                         ::testing::Values(WhileOpening{{SIGTERM}, true}, WhileOpening{{SIGTERM}, false},
                                           WhileOpening{{SIGINT, SIGINT}, false}),
                         [](const ::testing::TestParamInfo<WhileOpening>& opening) { return name_of(opening.param); });
INSTANTIATE_TEST_SUITE_P(Stops, StopSignalsOnAStalledDisplay,
                         ::testing::Values(Stops{SIGTERM}, Stops{SIGINT, SIGINT}),
                         [](const ::testing::TestParamInfo<Stops>& stops) { return name_of(stops.param); });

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
