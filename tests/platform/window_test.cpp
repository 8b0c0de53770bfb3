// The layer's real window on a private virtual X server: what it shows, pixel for pixel; its
// keys pressed through the server's input path; the close requests; the capture keys; the icon it
// offers the window manager. Each
// wait is on something observable (a window, a pixel, a file), with a generous bound.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "captured_stdout.hpp"
#include "icon_canvas.hpp"
#include "icon_scene.hpp"
#include "image_files.hpp"
#include "layer_window.hpp"
#include "raylib.h"
#include "scratch_folder.hpp"

namespace {

using namespace layer_window;
using test_support::Picture;
using test_support::WindowId;

// After the comparison with the whole expected picture, single pixels are checked against colours
// written out here, so a mistake in expected_known_frame() cannot pass merely because the window
// agrees with it.
TEST(LayerWindow, ShowsExactlyWhatWasDrawn) {
    OpenWindow window;
    ASSERT_WINDOW_OPEN(window);
    EXPECT_EQ(x_client().size(*window.id), std::make_pair(WIDTH, HEIGHT));
    const Picture expected = expected_known_frame();
    Picture shown;
    // The predicate leaves its latest capture in shown, which the checks below go on to read.
    EXPECT_TRUE(frames_until([&] {
        shown = window.capture();
        return same_picture(shown, expected);
    }, draw_known_frame)) << "the screen never matched the frame drawn";

    // A failed wait above does not end the test, so the size has to be right before single pixels
    // are looked up.
    ASSERT_EQ(shown.width, WIDTH);
    // The ends of the grid lines: drawn up to, not including, x = 200 and y = 400.
    EXPECT_EQ(shown.at(0, 20), rgb(DARKGRAY));
    EXPECT_EQ(shown.at(199, 20), rgb(DARKGRAY));
    // The checks come in pairs around an edge: x = 199 is the last column of the line and x = 200
    // the first one past it.
    EXPECT_EQ(shown.at(200, 20), rgb(BLACK));
    EXPECT_EQ(shown.at(20, 0), rgb(DARKGRAY));
    EXPECT_EQ(shown.at(20, 399), rgb(DARKGRAY));
    EXPECT_EQ(shown.at(20, 400), rgb(BLACK));
    // The cell above the window keeps only its lower half, rows 0 to 9.
    EXPECT_EQ(shown.at(80, 0), rgb(GREEN));
    // The cell covers columns 80 to 99, so (99, 9) is its last visible corner, while (80, 10) and
    // (100, 0) are the first pixels below it and to its right.
    EXPECT_EQ(shown.at(99, 9), rgb(GREEN));
    EXPECT_EQ(shown.at(80, 10), rgb(BLACK));
    EXPECT_EQ(shown.at(100, 0), rgb(BLACK));
    // Clipped at the right and bottom edges; later drawing on top.
    EXPECT_EQ(shown.at(WIDTH - 1, HEIGHT - 1), rgb(RED));
    // The bottom row is still black at x = 349, so the red found at its right end starts no
    // further left than column 350.
    EXPECT_EQ(shown.at(349, 409), rgb(BLACK));
    EXPECT_EQ(shown.at(109, 109), rgb(DARKGREEN));
    EXPECT_EQ(shown.at(110, 110), rgb(RED));
    // The text lies in its 20-pixel line from (240, 100).
    int lit_in_line = 0;
    int lit_elsewhere = 0;
    for (int y = 0; y < HEIGHT; ++y) {
        // The scan starts 20 columns left of the text, so text that begins too early is counted as
        // well; white further left than 220 is not looked at.
        for (int x = 220; x < WIDTH; ++x) {
            if (!(shown.at(x, y) == rgb(WHITE))) continue;
            const bool in_line = x >= 240 && y >= 100 && y < 120;
            // For example, a white pixel at (240, 119) counts as in the line, while one at (239,
            // 100) or (240, 120) counts as elsewhere.
            ++(in_line ? lit_in_line : lit_elsewhere);
        }
    }
    EXPECT_GT(lit_in_line, 0);
    EXPECT_EQ(lit_elsewhere, 0);
}

TEST(LayerWindow, AHeldKeyIsDownInEveryFrameAndPressedOnlyOnceDespiteTheSystemsRepeat) {
    OpenWindow window;
    ASSERT_WINDOW_OPEN(window);
    x_client().press("Left");
    ASSERT_TRUE(frames_until([] { return IsKeyDown(KEY_LEFT); })) << "the key never arrived";
    // This asks about the same frame in which the wait saw the key down; one more frame in between
    // would lose the press.
    EXPECT_TRUE(IsKeyPressed(KEY_LEFT)) << "pressed in the frame it went down";
    // Past the system's repeat delay, which sends the key again and again.
    int pressed_again = 0;
    // X commonly repeats a held key as pairs of release and press, so both are counted: a second
    // press, and any frame in which the key seems to be up.
    int released = 0;
    for (int i = 0; i < 45; ++i) {
        frame();
        pressed_again += IsKeyPressed(KEY_LEFT) ? 1 : 0;
        released += IsKeyDown(KEY_LEFT) ? 0 : 1;
    }
    x_client().release("Left");
    EXPECT_EQ(pressed_again, 0);
    EXPECT_EQ(released, 0);
    EXPECT_TRUE(frames_until([] { return !IsKeyDown(KEY_LEFT); }));
    EXPECT_FALSE(IsKeyPressed(KEY_LEFT));
}

TEST(LayerWindow, EachKeyOfTheGameArrivesUnderItsCodeAsATapForOneFrame) {
    OpenWindow window;
    ASSERT_WINDOW_OPEN(window);
    // Each pair holds the X name of a key, which the server is given, and the raylib code under
    // which the layer must report it.
    const std::pair<const char*, int> keys[] = {
        {"Left", KEY_LEFT}, {"Right", KEY_RIGHT}, {"Down", KEY_DOWN}, {"Up", KEY_UP},
        {"space", KEY_SPACE}, {"p", KEY_P}, {"Control_L", KEY_LEFT_CONTROL}, {"Control_R", KEY_RIGHT_CONTROL},
    };
    for (const auto& [name, code] : keys) {
        x_client().tap(name);
        // The code is copied into the lambda by an initialiser because a structured binding cannot
        // be captured directly before C++20.
        ASSERT_TRUE(frames_until([code = code] { return IsKeyPressed(code); })) << name << " never arrived";
        EXPECT_TRUE(IsKeyDown(code)) << name;
        frame();
        EXPECT_FALSE(IsKeyPressed(code)) << name << ": one frame only";
        // The press is over after one frame, but the release may come later, so it is waited for;
        // the next key then starts with this one up.
        EXPECT_TRUE(frames_until([code = code] { return !IsKeyDown(code); })) << name;
    }
    // None of the game's own keys may count as a request to close.
    EXPECT_FALSE(WindowShouldClose());
}

TEST(LayerWindow, EscapeAndTheCloseButtonEachAskTheWindowToClose) {
    struct Case {
        const char* what;
        std::function<void(WindowId)> act;
    };
    const Case cases[] = {
        {"Escape", [](WindowId) { x_client().tap("Escape"); }},
        {"close button", [](WindowId id) { x_client().request_close(id); }},
    };
    for (const Case& c : cases) {
        OpenWindow window;
        ASSERT_WINDOW_OPEN(window);
        // One frame runs before any request is made, so a window that wants to close from the
        // start is told apart from one that was asked to.
        frame();
        EXPECT_FALSE(WindowShouldClose()) << c.what;
        c.act(*window.id);
        EXPECT_TRUE(frames_until(WindowShouldClose)) << c.what;
    }
}

TEST(LayerWindow, F12SavesTheWindowAsAPngUnderTheNextFreeName) {
    test_support::ScratchWorkingDirectory directory;
    // The temporary stream is closed at the end of the statement, so the name is taken before the
    // window opens; the two shots must then become 001 and 002.
    std::ofstream("screenshot000.png") << "an earlier picture";
    OpenWindow window;
    ASSERT_WINDOW_OPEN(window);
    CapturedStdout output;
    for (int shot = 0; shot < 2; ++shot) {
        x_client().tap("F12");
        const std::string name = shot == 0 ? "screenshot001.png" : "screenshot002.png";
        EXPECT_TRUE(frames_until([&] { return std::filesystem::exists(name); }, draw_known_frame)) << name;
        // The picture is read as soon as its name exists, so a file that is still half written at
        // that point fails here.
        const auto picture = test_support::read_png(name);
        ASSERT_TRUE(picture.has_value()) << name << " is no readable PNG";
        EXPECT_EQ(first_difference(*picture, expected_known_frame()), "") << name;
    }
    EXPECT_EQ(test_support::file_contents("screenshot000.png"), "an earlier picture");
    const std::string log = output.finish();
    EXPECT_NE(log.find("INFO: screenshot saved: screenshot001.png\n"), std::string::npos) << log;
}

TEST(LayerWindow, CtrlF12StartsAndStopsAGifRecordingUnderTheNextFreeName) {
    test_support::ScratchWorkingDirectory directory;
    std::ofstream("screenrec000.gif") << "an earlier recording";
    OpenWindow window;
    ASSERT_WINDOW_OPEN(window);
    // Ctrl goes down before F12 and comes up after it. The same sequence both starts and stops the
    // recording.
    const auto ctrl_f12 = [] {
        x_client().press("Control_L");
        x_client().tap("F12");
        x_client().release("Control_L");
    };
    ctrl_f12();
    ASSERT_TRUE(frames_until([] { return std::filesystem::exists("screenrec001.gif"); }, draw_known_frame));
    for (int i = 0; i < 10; ++i) frame(draw_known_frame);
    // Between two frames the file is a complete GIF of the frames so far, should the program
    // end without finishing it.
    const std::optional<test_support::Animation> so_far = test_support::read_gif("screenrec001.gif");
    // The frame count in so_far is used below, also inside the wait, so the test cannot go on
    // without it.
    ASSERT_TRUE(so_far.has_value()) << "no complete GIF while recording";
    EXPECT_GE(so_far->frames.size(), 10u);
    ctrl_f12();
    // Once stopped, the recording takes no more frames.
    std::optional<test_support::Animation> animation;
    // The recording has settled when two looks in a row find the same count and it is above that
    // of so_far. With 11 frames in so_far, looks that find 12, 13 and 13 settle at the third. An
    // unreadable file counts as 0 and so never settles.
    std::size_t frames_before = 0;
    EXPECT_TRUE(frames_until([&] {
        animation = test_support::read_gif("screenrec001.gif");
        const std::size_t frames = animation ? animation->frames.size() : 0;
        const bool settled = frames == frames_before && frames > so_far->frames.size();
        frames_before = frames;
        return settled;
    }, draw_known_frame)) << "never stopped";
    ASSERT_TRUE(animation.has_value());
    EXPECT_EQ(animation->width, WIDTH);
    EXPECT_EQ(animation->height, HEIGHT);
    EXPECT_GE(animation->frames.size(), 10u);
    EXPECT_EQ(first_difference(animation->frames.back(), expected_known_frame()), "");
    // GIF delays are in hundredths of a second, so 3 is 1/30 s rounded down to a whole unit.
    for (const int delay : animation->delays) EXPECT_GE(delay, 3) << "a frame lasts at least 1/30 s";
    EXPECT_EQ(test_support::file_contents("screenrec000.gif"), "an earlier recording");
    EXPECT_FALSE(std::filesystem::exists("screenshot000.png")) << "Ctrl+F12 takes no screenshot";
}

// Typed quickly, Ctrl can be up again by the time the layer looks at the keys; what counts is
// that it was held when F12 went down.
TEST(LayerWindow, CtrlHeldOnlyAtTheMomentF12GoesDownStartsARecording) {
    test_support::ScratchWorkingDirectory directory;
    OpenWindow window;
    ASSERT_WINDOW_OPEN(window);
    x_client().press("Control_L");
    // Ctrl must have been seen down before the quick sequence below, which sends its three events
    // without a frame in between.
    ASSERT_TRUE(frames_until([] { return IsKeyDown(KEY_LEFT_CONTROL); }, draw_known_frame));
    x_client().press("F12");
    x_client().release("Control_L");
    x_client().release("F12");
    ASSERT_TRUE(frames_until([] { return IsKeyPressed(KEY_F12); }, draw_known_frame));
    EXPECT_FALSE(IsKeyDown(KEY_LEFT_CONTROL)) << "Ctrl is up in the frame that sees F12";
    // There is no wait here: the file must already exist in the frame that reports F12.
    EXPECT_TRUE(std::filesystem::exists("screenrec000.gif")) << "no recording started";
    EXPECT_FALSE(std::filesystem::exists("screenshot000.png")) << "taken for a screenshot";
}

TEST(LayerWindow, ARecordingStillRunningAtCloseIsFinishedIntoAValidFile) {
    test_support::ScratchWorkingDirectory directory;
    {
        // The window lives in a block of its own, so it is closed before the file is read, while
        // the scratch directory outlives it.
        OpenWindow window;
        ASSERT_WINDOW_OPEN(window);
        x_client().press("Control_R");
        x_client().tap("F12");
        x_client().release("Control_R");
        ASSERT_TRUE(frames_until([] { return std::filesystem::exists("screenrec000.gif"); }, draw_known_frame));
        // The recording takes each frame shown after the key; two of them here.
        frame(draw_known_frame);
        frame(draw_known_frame);
    }
    const auto animation = test_support::read_gif("screenrec000.gif");
    ASSERT_TRUE(animation.has_value());
    EXPECT_GE(animation->frames.size(), 2u);
}

TEST(LayerWindow, AScreenshotThatCannotBeSavedWarnsAndTheGameGoesOn) {
    test_support::ScratchWorkingDirectory directory;
    std::filesystem::create_directory("gone");
    // The process stays in a directory that is then removed, where Linux lets no new file be
    // created, so saving the screenshot has to fail.
    std::filesystem::current_path("gone");
    std::filesystem::remove(directory.path() / "gone");
    OpenWindow window;
    ASSERT_WINDOW_OPEN(window);
    CapturedStdout output;
    x_client().tap("F12");
    ASSERT_TRUE(frames_until([] { return IsKeyPressed(KEY_F12); }, draw_known_frame));
    // The warning must have been written by the end of the frame that reports F12, since the
    // capture ends here.
    const std::string log = output.finish();
    EXPECT_NE(log.find("WARNING: screenshot not saved"), std::string::npos) << log;
    EXPECT_TRUE(IsWindowReady());
    EXPECT_FALSE(WindowShouldClose());
    frame(draw_known_frame);
    EXPECT_TRUE(frames_until([&] { return same_picture(window.capture(), expected_known_frame()); }, draw_known_frame));
}

// The size the layer hands the window manager, which scales it for a taskbar.
constexpr int ICON_SIZE = 64;

// Packs a pixel with alpha in the top byte, then red, green and blue: a = 0xFF, r = 0x11, g =
// 0x22, b = 0x33 gives 0xFF112233. The casts come before the shifts because 255 shifted by 24 does
// not fit a signed 32-bit int.
std::uint32_t argb(Rgba pixel) {
    return static_cast<std::uint32_t>(pixel.a) << 24 | static_cast<std::uint32_t>(pixel.r) << 16 |
           static_cast<std::uint32_t>(pixel.g) << 8 | static_cast<std::uint32_t>(pixel.b);
}

TEST(LayerWindow, OffersTheWindowManagerTheIconTheBuildPaintsForTheMenu) {
    OpenWindow window;
    ASSERT_WINDOW_OPEN(window);
    std::vector<std::uint32_t> icons;
    EXPECT_TRUE(frames_until([&] {
        icons = x_client().icons(*window.id);
        return !icons.empty();
    })) << "the window offers no icon";
    ASSERT_GE(icons.size(), 2u);
    EXPECT_EQ(icons[0], static_cast<std::uint32_t>(ICON_SIZE)) << "width";
    EXPECT_EQ(icons[1], static_cast<std::uint32_t>(ICON_SIZE)) << "height";
    // The list is the width, the height and then the pixels row by row: 2 + 64 * 64 = 4098 values.
    // The exact size also keeps the indexing below in range.
    ASSERT_EQ(icons.size(), 2u + ICON_SIZE * ICON_SIZE) << "one icon of that size, and nothing more";

    const IconImage painted = paint_icon(icon_scene(), ICON_SIZE);
    int differing = 0;
    for (int y = 0; y < ICON_SIZE; ++y) {
        for (int x = 0; x < ICON_SIZE; ++x) {
            // Pixel (3, 2) is number 2 * 64 + 3 = 131 of the painted icon and value 133 of the
            // window's list, after the two sizes.
            const auto at = static_cast<std::size_t>(y * ICON_SIZE + x);
            if (icons[2 + at] == argb(painted.pixels[at])) continue;
            // Only the first difference is described, the rest are just counted, so a wrong icon
            // does not print thousands of failures.
            if (differing++ == 0) {
                ADD_FAILURE() << "first differing pixel (" << x << ", " << y << "): 0x" << std::hex << icons[2 + at]
                              << " instead of 0x" << argb(painted.pixels[at]);
            }
        }
    }
    EXPECT_EQ(differing, 0);
}

TEST(LayerWindow, OpensLogsAndClosesCleanlyAndCloseWindowIsHarmlessTwice) {
    // Called ahead of the handler snapshot and the capture, so whatever a first call does falls
    // outside both.
    display();
    const auto stop_signal_handlers = [] {
        std::vector<void (*)(int)> handlers;
        for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
            struct sigaction now {};
            // With no new action given, sigaction only reads the current handler and changes
            // nothing.
            sigaction(signal_number, nullptr, &now);
            handlers.push_back(now.sa_handler);
        }
        return handlers;
    };
    const auto handlers_before = stop_signal_handlers();
    CapturedStdout output;
    // Flags that shape how the window is created have to be set before InitWindow.
    SetConfigFlags(FLAG_VSYNC_HINT);
    InitWindow(WIDTH, HEIGHT, "Plonko");
    ASSERT_TRUE(IsWindowReady());
    EXPECT_EQ(stop_signal_handlers(), handlers_before) << "the stop signals are the program's own business";
    SetTargetFPS(30);
    frame(draw_known_frame);
    CloseWindow();
    EXPECT_FALSE(IsWindowReady());
    // The second close comes before the capture ends, so anything it logs is subject to the checks
    // below.
    CloseWindow();
    const std::string log = output.finish();
    EXPECT_NE(log.find("INFO: window \"Plonko\" open, 360 x 410 pixels, on the x11 display " + display().name() + "\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("INFO: drawing path: "), std::string::npos) << log;
    EXPECT_NE(log.find("INFO: vertical sync"), std::string::npos) << log;
    // The time follows from the 30 frames a second set above: 1000 / 30 = 33.33 ms.
    EXPECT_NE(log.find("INFO: target frame time 33.33 ms"), std::string::npos) << log;
    // Compares the end of the log, cut to the length of the closing line, so no other message may
    // follow it.
    EXPECT_EQ(log.substr(log.size() - std::string("INFO: window closed\n").size()), "INFO: window closed\n") << log;
    EXPECT_EQ(log.find("WARNING"), std::string::npos) << log;

    InitWindow(WIDTH, HEIGHT, TITLE);
    EXPECT_TRUE(IsWindowReady()) << "a window opens again after a close";
    CloseWindow();
}

}  // namespace
