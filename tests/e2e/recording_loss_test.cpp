// A recording when what it goes to gives way: the display (the X server dies, or another
// program destroys the game's window) or the disk (it fills up, here through a file-size
// limit). Either way the frames recorded so far are kept in a valid file.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "game_window.hpp"
#include "image_files.hpp"

namespace e2e {
namespace {

enum class Loss { ServerDies, WindowDestroyed };

// GoogleTest finds this by the enum's namespace and uses it to name the parameter in failure
// messages, in place of its raw value.
void PrintTo(Loss loss, std::ostream* out) { *out << (loss == Loss::ServerDies ? "the server dies" : "the window is destroyed"); }

class LostDisplay : public GameWindow, public ::testing::WithParamInterface<Loss> {};

TEST_P(LostDisplay, FinishesTheRecordingSaysSoAndEndsWithTheFailureStatus) {
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_TRUE(wait_for_screen([](const Picture& picture) { return unturned_piece(picture).has_value(); }));
    ASSERT_NO_FATAL_FAILURE(start_recording());
    // Taken while the game still records: the finished file may grow beyond this size but must not
    // come out smaller.
    const std::uintmax_t recorded_before = std::filesystem::file_size(recording_file());
    if (GetParam() == Loss::ServerDies) {
        // After this the test has no connection to the display either, so the checks below look at
        // the process and its files alone.
        stop_display();
    } else {
        // The server and the game's connection to it stay up here, so the game must notice the
        // loss of the window itself, and its message must name that cause.
        client().destroy(window());
    }

    const std::optional<int> status = process().wait_for_exit(test_support::GENEROUS_WAIT);
    ASSERT_TRUE(status) << "still running without its display";
    EXPECT_EQ(*status, 101) << "ended by signal " << process().end_signal();
    const char* what = GetParam() == Loss::ServerDies ? "the connection to the display was lost"
                                                      : "the window was destroyed by another program";
    // The program's own message comes first and alone (a leak checker may add its summary after it).
    const std::string message = std::string("plonko: ") + what + "; the game cannot go on\n";
    EXPECT_EQ(process().standard_error().substr(0, message.size()), message) << process().standard_error();
    // Xlib's default error handler prints "X Error of failed request" and exits the program. Its
    // text here would mean that a call on the lost window ended the game before its own shutdown.
    EXPECT_EQ(process().standard_error().find("X Error"), std::string::npos);
    // Read after the process has ended, when nothing can still be writing the file.
    const auto recording = test_support::read_gif(recording_file().string());
    ASSERT_TRUE(recording) << "not a complete GIF";
    EXPECT_GE(std::filesystem::file_size(recording_file()), recorded_before) << "frames recorded before were lost";
    const std::string out = process().standard_output();
    // The count in the game's message is held against the frames decoded from the file, so a frame
    // announced but not written, or written but not counted, fails the test.
    EXPECT_NE(out.find("INFO: recording saved: screenrec000.gif, " + std::to_string(recording->frames.size()) +
                       " frames\n"),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find("INFO: window closed"), std::string::npos) << "the window was not closed:\n" << out;
}

INSTANTIATE_TEST_SUITE_P(Ways, LostDisplay, ::testing::Values(Loss::ServerDies, Loss::WindowDestroyed),
                         [](const ::testing::TestParamInfo<Loss>& loss) {
                             // Test names take no spaces, so the words of PrintTo cannot serve
                             // here.
                             return loss.param == Loss::ServerDies ? std::string{"TheServerDies"}
                                                                   : std::string{"AnotherProgramDestroysTheWindow"};
                         });

class FullDisk : public GameWindow {};

TEST_F(FullDisk, TheRecordingStopsWithItsWholeFramesKeptAndTheGameGoesOn) {
    constexpr unsigned long FILE_SIZE_LIMIT = 100'000;
    ASSERT_NO_FATAL_FAILURE(launch(ChildStdout::File, FILE_SIZE_LIMIT));
    ASSERT_TRUE(wait_for_screen([](const Picture& picture) { return unturned_piece(picture).has_value(); }));
    // Control is held by hand around the tap, because tap presses and releases a single key.
    press("Control_L");
    tap("F12");
    release("Control_L");
    const std::string warning = "WARNING: recording stopped: writing screenrec000.gif failed: File too large; its first ";
    std::string out;
    const bool warned = test_support::wait_for([&] {
        // Kept outside the lambda so that the count is parsed from the very text in which the
        // warning was found.
        out = process().standard_output();
        return out.find(warning) != std::string::npos;
    });
    ASSERT_TRUE(warned) << "standard output:\n" << out;
    std::istringstream rest(out.substr(out.find(warning) + warning.size()));
    std::size_t kept = 0;
    std::string how;
    // With "12 frames are kept in it" after the warning, kept becomes 12 and how takes the rest of
    // the line, from the space on.
    std::getline(rest >> kept, how);
    EXPECT_EQ(how, " frames are kept in it") << out;

    const auto recording = test_support::read_gif(recording_file().string());
    ASSERT_TRUE(recording) << "not a complete GIF";
    EXPECT_EQ(recording->frames.size(), kept);
    // Needed beside the equality above, which a file with no frames and a reported count of 0
    // would also meet.
    EXPECT_GT(kept, 0u);
    EXPECT_LE(std::filesystem::file_size(recording_file()), FILE_SIZE_LIMIT);
    // Shows that the game still takes keys and draws after the failed write. The normal status
    // after Escape then shows that a stopped recording does not count as a failure of the game.
    ASSERT_NO_FATAL_FAILURE(toggle_pause_and_wait(true));
    tap("Escape");
    const std::optional<int> status = process().wait_for_exit(test_support::GENEROUS_WAIT);
    ASSERT_TRUE(status) << "still running after Escape";
    EXPECT_EQ(*status, 0);
}

}  // namespace
}  // namespace e2e
