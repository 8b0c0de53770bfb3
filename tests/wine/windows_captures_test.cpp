// Ctrl+F12 on Windows, through Windows' own GIF encoder: a recording of the window frame by
// frame, each frame shown for as long as it lasted, that matches what the window showed.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>

#include "game_window.hpp"
#include "image_files.hpp"

namespace e2e {
namespace {

using WindowsCaptures = GameWindow;

TEST_F(WindowsCaptures, CtrlF12RecordsTheWindowAsAGifOfItsFramesAtTheirLengths) {
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_TRUE(wait_for_screen([](const Picture& picture) { return unturned_piece(picture).has_value(); }));
    ASSERT_NO_FATAL_FAILURE(toggle_pause_and_wait(true));
    const auto shown = capture();
    ASSERT_TRUE(shown);
    ASSERT_NO_FATAL_FAILURE(start_recording());
    std::this_thread::sleep_for(std::chrono::milliseconds{500});
    press("Control_L");
    tap("F12");
    release("Control_L");

    std::string out;
    const std::string saved = "INFO: recording saved: screenrec000.gif, ";
    ASSERT_TRUE(test_support::wait_for([&] {
        out = process().standard_output();
        return out.find(saved) != std::string::npos;
    })) << out;
    const auto recording = test_support::read_gif(recording_file().string());
    ASSERT_TRUE(recording) << "not a complete GIF";
    EXPECT_NE(out.find(saved + std::to_string(recording->frames.size()) + " frames\n"), std::string::npos) << out;
    EXPECT_EQ(recording->width, WINDOW_WIDTH);
    EXPECT_EQ(recording->height, WINDOW_HEIGHT);
    ASSERT_GE(recording->frames.size(), 5u);
    // 1/30 s is 3 1/3 hundredths: every delay is 3 or 4 (a frame that a loaded machine held up
    // may be longer), none is missing, and the first has one too.
    for (std::size_t i = 0; i < recording->delays.size(); ++i) {
        EXPECT_GE(recording->delays[i], 3) << "frame " << i;
    }
    // Paused, the game shows the same picture all along: the recording shows what the window did.
    const Picture& last = recording->frames.back();
    ASSERT_TRUE(unturned_piece(last)) << "the last frame shows no piece";
    EXPECT_EQ(unturned_piece(last)->kind, unturned_piece(*shown)->kind);
    EXPECT_EQ(playfield_cells(last, colour::GREEN), playfield_cells(*shown, colour::GREEN));
    EXPECT_EQ(preview_cells(last), preview_cells(*shown));
    EXPECT_EQ(label_pixels(last, STATE_LABEL_Y), label_pixels(*shown, STATE_LABEL_Y));
}

// A recording that cannot be finished (the program killed, here; a session's end that does not
// wait; a full disk) is a complete GIF of the frames written so far: the file ends with the GIF
// trailer after every frame.
TEST_F(WindowsCaptures, ARecordingCutShortIsACompleteGifOfTheFramesSoFar) {
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_TRUE(wait_for_screen([](const Picture& picture) { return unturned_piece(picture).has_value(); }));
    ASSERT_NO_FATAL_FAILURE(start_recording());
    kill(process().pid(), SIGKILL);
    ASSERT_TRUE(process().wait_for_exit(test_support::GENEROUS_WAIT));
    const auto recording = test_support::read_gif(recording_file().string());
    ASSERT_TRUE(recording) << "not a complete GIF";
    EXPECT_GE(recording->frames.size(), 2u);
    EXPECT_EQ(process().standard_output().find("INFO: recording saved"), std::string::npos) << "it was not cut short";
}

}  // namespace
}  // namespace e2e
