// How the Windows version ends where Windows' ways are its own: Ctrl+C in the console it was
// started from (a console of its own here, whose Ctrl+C the terminal's SIGINT becomes) ends it
// with the status Windows gives a program that Ctrl+C ended, after finishing the recording in
// progress; a second Ctrl+C ends it at once, before its window is closed, and the recording is
// still a complete GIF. A session's end (Wine's wineboot --end-session sends the window
// WM_QUERYENDSESSION and WM_ENDSESSION, as Windows does at log-off) finishes the recording
// before the system ends the game.
#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "game_window.hpp"
#include "image_files.hpp"

namespace e2e {
namespace {

// STATUS_CONTROL_C_EXIT, 0xC000013A, as a Linux parent sees it: its lowest byte.
constexpr int CONTROL_C_EXIT_STATUS = 0x3A;

class ConsoleStops : public GameWindow, public ::testing::WithParamInterface<Stops> {
protected:
    ConsoleStops() : GameWindow(test_support::STANDARD_SCREEN, {"PLONKO_FROM_A_CONSOLE=1"}) {}
};


TEST_P(ConsoleStops, CtrlCDuringARecordingEndsTheGameWithTheStatusOfCtrlCAndAWholeGif) {
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_TRUE(wait_for_screen([](const Picture& picture) { return unturned_piece(picture).has_value(); }));
    ASSERT_NO_FATAL_FAILURE(start_recording());
    send_stops(process().pid(), GetParam());
    const std::optional<int> status = process().wait_for_exit(test_support::GENEROUS_WAIT);
    ASSERT_TRUE(status) << "still running after Ctrl+C";
    EXPECT_EQ(*status, CONTROL_C_EXIT_STATUS) << "standard error:\n" << process().standard_error();
    const auto recording = test_support::read_gif(recording_file().string());
    ASSERT_TRUE(recording) << "not a complete GIF";
    EXPECT_GT(recording->frames.size(), 0u);
    const std::string out = process().standard_output();
    if (GetParam().size() == 1) {
        EXPECT_NE(out.find("INFO: recording saved: screenrec000.gif, " + std::to_string(recording->frames.size()) +
                           " frames\n"),
                  std::string::npos)
            << "the recording was not finished:\n" << out;
    }
    // A second Ctrl+C ends the game at once, before its tidy-up is through: the window's going
    // alone waits 2 s on this display, which has no window manager to answer. A single Ctrl+C's
    // tidy-up is seen to finish the recording, not to close the window, for the same reason: a
    // busy machine may stretch it past the grace, which then ends the game as it should.
    if (GetParam().size() == 2) {
        EXPECT_EQ(out.find("INFO: window closed"), std::string::npos)
            << "the second Ctrl+C waited for the tidy-up:\n" << out;
    }
}

INSTANTIATE_TEST_SUITE_P(Presses, ConsoleStops, ::testing::Values(Stops{SIGINT}, Stops{SIGINT, SIGINT}),
                         [](const ::testing::TestParamInfo<Stops>& stops) {
                             return stops.param.size() == 1 ? std::string{"Once"} : std::string{"Twice"};
                         });

using SessionEnd = GameWindow;

TEST_F(SessionEnd, FinishesTheRecordingBeforeTheGameEnds) {
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_TRUE(wait_for_screen([](const Picture& picture) { return unturned_piece(picture).has_value(); }));
    ASSERT_NO_FATAL_FAILURE(start_recording());
    test_support::ChildSetup session;
    session.arguments = {"wineboot", "--end-session"};
    session.environment = {"WINEPREFIX=" + (working_folder() / ".wine-prefix").string(), "WINEDEBUG=-all"};
    const test_support::ChildResult ended = test_support::run_child(PLONKO_WINE, session);
    EXPECT_EQ(ended.exit_status, 0) << ended.err;
    ASSERT_TRUE(process().wait_for_exit(test_support::GENEROUS_WAIT)) << "still running after the session's end";
    const auto recording = test_support::read_gif(recording_file().string());
    ASSERT_TRUE(recording) << "not a complete GIF";
    const std::string out = process().standard_output();
    EXPECT_NE(out.find("INFO: recording saved: screenrec000.gif, " + std::to_string(recording->frames.size()) +
                       " frames\n"),
              std::string::npos)
        << "the recording was not finished:\n" << out;
}

}  // namespace
}  // namespace e2e
