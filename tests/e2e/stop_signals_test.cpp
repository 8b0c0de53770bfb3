// The signals that ask the game to stop, as a user's system sends them: a kill while the window
// is still being opened, the terminal closed during a recording, a kill while standard output
// is a pipe whose reader has stopped reading, and Ctrl+C in a shell's loop of games. Each ends
// the game through its normal shutdown, and then by that signal, so the loop ends with it. A
// stop, or two, while the display does not answer at all ends the game by the signal too,
// within a second, though then the game cannot get through its normal shutdown. All the while
// the game runs on one thread, on this X11 display (on Wayland the library's software renderer
// adds threads of its own).
#include <gtest/gtest.h>

#include <unistd.h>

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

TEST_P(StopSignalsWhileTheWindowOpens, EndTheGameByTheirSignalWithinASecond) {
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
    const Clock::time_point sent = send_stops(game->pid(), GetParam().stops);
    if (GetParam().display_answers_again) held.release();
    EXPECT_EQ(mismatch_after_stops(*game, GetParam().stops, sent), "");
}

class StopSignalsInAWindow : public GameWindow {};

class StopSignalsOnAStalledDisplay : public GameWindow, public ::testing::WithParamInterface<Stops> {};

// The server stops answering while a recording runs: the game is held inside the library at its
// next frame. The stop still ends it, by its signal and within a second, and the recording
// keeps the frames so far in a complete file.
TEST_P(StopSignalsOnAStalledDisplay, EndTheGameByTheirSignalWithinASecondAndLeaveACompleteRecording) {
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_TRUE(wait_for_screen([](const Picture& picture) { return unturned_piece(picture).has_value(); }));
    ASSERT_NO_FATAL_FAILURE(start_recording());
    const HeldDisplay held(display_server());
    // The falling piece changes the picture at least every half second, and the game then
    // waits for the server to take the frame.
    std::this_thread::sleep_for(std::chrono::seconds{1});
    const Clock::time_point sent = send_stops(process().pid(), GetParam());
    EXPECT_EQ(mismatch_after_stops(process(), GetParam(), sent), "");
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

// The terminal is closed during a recording: the game finishes the recording, closes its
// window and only then ends, by SIGHUP.
TEST_F(StopSignalsInAWindow, SighupDuringARecordingFinishesItClosesTheWindowAndEndsTheGameBySighup) {
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_TRUE(wait_for_screen([](const Picture& picture) { return unturned_piece(picture).has_value(); }));
    ASSERT_NO_FATAL_FAILURE(start_recording());
    const Clock::time_point sent = send_stops(process().pid(), {SIGHUP});
    EXPECT_EQ(mismatch_after_stops(process(), {SIGHUP}, sent), "");
    const auto recording = test_support::read_gif(recording_file().string());
    ASSERT_TRUE(recording) << "not a complete GIF";
    const std::string out = process().standard_output();
    const std::string saved =
        "INFO: recording saved: screenrec000.gif, " + std::to_string(recording->frames.size()) + " frames\n";
    EXPECT_NE(out.find(saved), std::string::npos) << out;
    EXPECT_TRUE(out.ends_with("INFO: window closed\n")) << out;
}

// The game at play on X11 takes no thread besides its own, for its stops or anything else.
TEST_F(StopSignalsInAWindow, TheGamePlaysOnOneThreadOnX11) {
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_TRUE(wait_for_screen([](const Picture& picture) { return unturned_piece(picture).has_value(); }));
    EXPECT_EQ(test_support::thread_count(process().pid()), 1);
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
    const Clock::time_point sent = send_stops(process().pid(), {SIGTERM});
    EXPECT_EQ(mismatch_after_stops(process(), {SIGTERM}, sent), "");
}

// Kills every process of a session when it goes away, those a failed test leaves running too.
struct EndedSession {
    ~EndedSession() {
        if (leader > 0) kill(-leader, SIGKILL);
    }
    pid_t leader = -1;
};

// A shell runs the game three times over in a session of its own, as in a terminal: Ctrl+C goes
// to every process of the session's foreground, the shell's and the game's. The game ends by
// SIGINT, so the shell, which waited for it, ends the loop and itself by SIGINT too, at the
// first Ctrl+C. A game that ended with status 0 would have the shell go on with the next round.
TEST(StopSignalsInAShellLoop, CtrlCEndsTheLoopAtTheFirstGame) {
    const std::string setsid = test_support::find_program("setsid");
    const std::string bash = test_support::find_program("bash");
    if (setsid.empty() || bash.empty()) GTEST_SKIP() << "no setsid or bash here";
    std::string error;
    const std::optional<test_support::VirtualDisplay> display = test_support::VirtualDisplay::start(error);
    ASSERT_TRUE(display) << error;
    const test_support::ScratchFolder work{"plonko-e2e"};
    test_support::ChildSetup setup;
    setup.arguments = {bash, "-c", "for round in 1 2 3; do \"$0\"; done", PLONKO_PATH};
    setup.working_folder = work.path();
    setup.display = display->name();
    ChildProcess shell(setsid, setup);
    EndedSession session;
    const std::string opened = "INFO: window \"" + WINDOW_TITLE + "\" open";
    ASSERT_TRUE(test_support::wait_for([&] {
        return shell.standard_output().find(opened) != std::string::npos || !shell.running();
    })) << "the first game never opened its window";
    // setsid(1) makes the session in the process it runs in, which then runs the shell.
    ASSERT_EQ(getsid(shell.pid()), shell.pid()) << "not in a session of its own";
    session.leader = shell.pid();
    kill(-shell.pid(), SIGINT);
    const std::optional<int> status = shell.wait_for_exit(test_support::GENEROUS_WAIT);
    const std::string out = shell.standard_output();
    ASSERT_TRUE(status) << "the loop went on after Ctrl+C; standard output:\n" << out;
    EXPECT_EQ(shell.end_signal(), SIGINT) << "exit status " << *status;
    EXPECT_EQ(out.find(opened), out.rfind(opened)) << "a second game started:\n" << out;
}

// Started by a launcher that closed standard error: the game's descriptor 2 is /dev/null, not
// its stop notice, so a message it writes there is dropped and never reads as a stop; a stop
// still ends it as usual.
TEST(StopSignalsWithStandardErrorClosed, TheGamesMessagesGoToNothingAndAStopStillEndsIt) {
    std::string error;
    const std::optional<test_support::VirtualDisplay> display = test_support::VirtualDisplay::start(error);
    ASSERT_TRUE(display) << error;
    const test_support::ScratchFolder work{"plonko-e2e"};
    test_support::ChildSetup setup;
    setup.working_folder = work.path();
    setup.display = display->name();
    setup.standard_error_closed = true;
    ChildProcess game(PLONKO_PATH, setup);
    const std::string opened = "INFO: window \"" + WINDOW_TITLE + "\" open";
    ASSERT_TRUE(test_support::wait_for([&] {
        return game.standard_output().find(opened) != std::string::npos || !game.running();
    })) << "no window opened; standard output:\n" << game.standard_output();
    ASSERT_TRUE(game.running()) << "ended with " << game.wait_for_exit(std::chrono::milliseconds{0}).value_or(-2)
                                << ", by signal " << game.end_signal();
    std::error_code unread;
    const std::filesystem::path standard_error =
        std::filesystem::read_symlink("/proc/" + std::to_string(game.pid()) + "/fd/2", unread);
    EXPECT_EQ(standard_error.string(), "/dev/null") << unread.message();
    const Clock::time_point sent = send_stops(game.pid(), {SIGTERM});
    EXPECT_EQ(mismatch_after_stops(game, {SIGTERM}, sent), "");
}

}  // namespace
}  // namespace e2e
