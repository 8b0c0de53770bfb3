// Gamepads through XInput, end to end: Wine has no gamepad to give here, so the game's Wine
// prefix carries a made-up XInput whose slots the test writes into a file in the game's working
// folder (tests/windows/made_up_xinput.cpp). A gamepad plugged in while the game runs is found,
// its pad's left held slides the piece to the wall through the game's own frames, and once it
// is unplugged it holds nothing: a Right tapped on the keyboard then moves the piece off the
// wall for good, where a Left still held would take it back at once.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <thread>

#include "game_window.hpp"

namespace e2e {
namespace {

constexpr const char SLOTS_FILE[] = "made_up_gamepads.txt";

class MadeUpGamepads : public GameWindow {
protected:
    MadeUpGamepads()
        : GameWindow(test_support::STANDARD_SCREEN, {std::string{"PLONKO_MADE_UP_GAMEPADS="} + SLOTS_FILE}) {}

    // The first slot's line: "-" for no gamepad, else its buttons and stick as XInput gives them.
    void first_slot(const std::string& line) const {
        const std::filesystem::path path = working_folder() / SLOTS_FILE;
        const std::filesystem::path written = working_folder() / "made_up_gamepads.new";
        std::ofstream(written) << line << "\n";
        std::filesystem::rename(written, path);  // the game never reads half a line
    }
};

TEST_F(MadeUpGamepads, APlugAndUnplugAndThePadsLeft) {
    first_slot("-");
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_TRUE(wait_for_screen([](const Picture& picture) { return unturned_piece(picture).has_value(); }));
    ASSERT_NO_FATAL_FAILURE(toggle_pause_and_wait(true));  // gravity moves nothing meanwhile

    first_slot("0004 0 0");  // plugged in, the pad's left held
    const auto at_left_wall = wait_for_screen([](const Picture& picture) {
        const Cells piece = playfield_cells(picture, colour::GREEN);
        return !piece.empty() && leftmost_column(piece) == 0;
    });
    ASSERT_TRUE(at_left_wall) << "the pad's left did not slide the piece to the wall: "
                              << describe(playfield_cells(*capture(), colour::GREEN));

    first_slot("-");  // unplugged with the pad's left held
    // A Right tapped on the keyboard, again until the game has read the slot empty: then the
    // piece stays a column off the wall, where a Left still held would take it back at once.
    const bool off_the_wall = test_support::wait_for(
        [this] {
            tap("Right");
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            const auto picture = capture();
            return picture && leftmost_column(playfield_cells(*picture, colour::GREEN)) > 0;
        },
        test_support::GENEROUS_WAIT, std::chrono::milliseconds(0));
    EXPECT_TRUE(off_the_wall) << "the unplugged gamepad still holds Left: the piece shows at "
                              << describe(playfield_cells(*capture(), colour::GREEN));
}

}  // namespace
}  // namespace e2e
