// The game on a Wayland desktop with no X server beside it, under a private headless
// compositor: its window floats at its own fixed size with the right first frame, the keys move
// the piece, Escape and the compositor's close request end it with status 0 and SIGTERM by
// SIGTERM, also when the compositor no longer answers, and a compositor that goes away ends it
// as a lost X display does; with neither display variable naming one (unset, or set empty) it
// finds the compositor on its default socket; beside an X server it still opens through X11.
// Where no compositor can start here, the tests skip and say why.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <optional>
#include <thread>

#include "game_window.hpp"
#include "image_files.hpp"
#include "process_usage.hpp"
#include "scaled_picture.hpp"
#include "wayland_compositor.hpp"

namespace e2e {
namespace {

// The compositor's criteria for the game's window, and for it floating.
const std::string GAME = "[title=\"" + WINDOW_TITLE + "\"]";
const std::string FLOATING_GAME = "[title=\"" + WINDOW_TITLE + "\" floating]";

class OnWayland : public ::testing::Test {
protected:
    // Starts the compositor and the game, waits for the game's window to float and puts it at
    // the screen's top-left corner, where its pixels are then read. Use with
    // ASSERT_NO_FATAL_FAILURE.
    void launch() {
        ASSERT_NO_FATAL_FAILURE(start_compositor());
        if (!compositor_) return;
        if (output_scale_ > 1) {
            // The screen's logical size stays the same: its device pixels grow with the scale.
            const std::string output = "output HEADLESS-1 resolution " + std::to_string(800 * output_scale_) + "x" +
                                       std::to_string(600 * output_scale_) + " scale " + std::to_string(output_scale_);
            ASSERT_TRUE(compositor_->command(output)) << output;
        }
        game_ = start_game();
        const bool floating = test_support::wait_for(
            [&] { return compositor_->command(FLOATING_GAME + " nop") || !game_->running(); });
        ASSERT_TRUE(floating && game_->running())
            << "no floating window titled \"" << WINDOW_TITLE << "\"; standard error:\n" << game_->standard_error();
        ASSERT_TRUE(compositor_->command(GAME + " border none, move position 0 0"));
    }

    // The first screen that meets the condition, within a generous bound: the whole screen,
    // with the game's window at its top-left corner.
    std::optional<Picture> wait_for_screen(const std::function<bool(const Picture&)>& condition) const {
        std::optional<Picture> met;
        test_support::wait_for(
            [&] {
                std::optional<Picture> screen = compositor_->screenshot();
                if (screen && screen->width >= WINDOW_WIDTH && screen->height >= WINDOW_HEIGHT && condition(*screen)) {
                    met = std::move(screen);
                }
                return met.has_value();
            },
            test_support::GENEROUS_WAIT, std::chrono::milliseconds{20});
        return met;
    }

    static std::optional<Piece> unturned_piece(const Picture& screen) {
        return recognise_unturned(playfield_cells(screen, colour::GREEN));
    }

    std::optional<int> wait_for_exit() { return game_->wait_for_exit(test_support::GENEROUS_WAIT); }

    // Starts the compositor alone; use with ASSERT_NO_FATAL_FAILURE.
    void start_compositor() {
        std::string error;
        compositor_ = test_support::WaylandCompositor::start(error);
        if (!compositor_) GTEST_SKIP() << "no Wayland compositor here: " << error;
    }

    // The game on the compositor, with no X server beside it, told of the compositor by its
    // whole client environment, or by the variables given.
    std::unique_ptr<ChildProcess> start_game() const {
        std::vector<std::string> environment = compositor_->client_environment();
        environment.insert(environment.end(), game_variables_.begin(), game_variables_.end());
        return start_game(environment);
    }
    std::unique_ptr<ChildProcess> start_game(const std::vector<std::string>& environment) const {
        test_support::ChildSetup setup;
        setup.working_folder = work_.path();
        setup.display = "";
        setup.environment = environment;
        for (std::string& variable : leak_check_off_on_a_texture()) setup.environment.push_back(std::move(variable));
        return std::make_unique<ChildProcess>(PLONKO_PATH, setup);
    }

    std::optional<test_support::WaylandCompositor> compositor_;
    test_support::ScratchFolder work_{"plonko-e2e"};
    std::unique_ptr<ChildProcess> game_;
    int output_scale_ = 1;  // the compositor's output's, set before launch()
    std::vector<std::string> game_variables_;  // "NAME=value" for the game, besides the compositor's
};

TEST_F(OnWayland, TheWindowFloatsAtItsSizeAndShowsTheFirstFrame) {
    ASSERT_NO_FATAL_FAILURE(launch());
    const auto screen = wait_for_screen([](const Picture& picture) {
        return unturned_piece(picture).has_value() && recognise_preview(preview_cells(picture)).has_value();
    });
    ASSERT_TRUE(screen) << "no piece and preview showed";
    const Piece piece = *unturned_piece(*screen);
    EXPECT_EQ(piece.x, SPAWN_COLUMN) << name_of(piece.kind);
    EXPECT_EQ(playfield_mismatch(*screen, squares_of(piece.cells(), colour::GREEN)), "");
    EXPECT_EQ(panel_mismatch(*screen, preview_cells(*screen), {NEXT_LABEL_Y, SCORE_LABEL_Y}), "");
    // Beside and below the window the compositor's background shows, not the game's black:
    // the window is its own size, not stretched over the screen.
    EXPECT_NE(screen->at(WINDOW_WIDTH + 10, 10), colour::BLACK);
    EXPECT_NE(screen->at(10, WINDOW_HEIGHT + 10), colour::BLACK);
    EXPECT_NE(game_->standard_output().find("renderer and handed to the wayland display\n"), std::string::npos)
        << game_->standard_output();
}

// On an output of scale 2 the window is the game's size on the screen, each game pixel a square
// of 2 x 2 device pixels, never smoothed, also where the user asked the library to smooth what
// its renderers stretch; the squares drawn by the game itself, into buffers of the output's
// scale, not stretched by the compositor; and the screenshot still the game's own 360 x 410
// pixels.
TEST_F(OnWayland, OnAnOutputOfScaleTwoEachGamePixelIsASquareOfTwoAndTheScreenshotTheGamesSize) {
    output_scale_ = 2;
    // The client's own requests on its standard error: the game's surface must carry buffers
    // of the output's scale, else the compositor stretches a 360 x 410 picture itself.
    game_variables_ = {"SDL_RENDER_SCALE_QUALITY=linear", "WAYLAND_DEBUG=client"};
    ASSERT_NO_FATAL_FAILURE(launch());
    if (!compositor_) return;
    std::string why;
    const auto game_pixels = [&](const Picture& screen) { return game_pixels_of(screen, output_scale_, why); };
    ASSERT_TRUE(wait_for_screen([&](const Picture& screen) {
        const std::optional<Picture> game = game_pixels(screen);
        return game && unturned_piece(*game).has_value();
    })) << "no piece showed in squares of 2: " << why;
    ASSERT_TRUE(compositor_->tap("p"));
    std::optional<Picture> paused;
    const auto screen = wait_for_screen([&](const Picture& shown) {
        paused = game_pixels(shown);
        return paused && shows_text(*paused, STATE_LABEL_Y) && unturned_piece(*paused).has_value();
    });
    ASSERT_TRUE(screen) << "\"Paused\" never showed in squares of 2: " << why;
    // The window ends where the game's pixels end: the compositor's background beside and below.
    EXPECT_NE(screen->at(2 * WINDOW_WIDTH + 10, 10), colour::BLACK);
    EXPECT_NE(screen->at(10, 2 * WINDOW_HEIGHT + 10), colour::BLACK);

    ASSERT_TRUE(compositor_->tap("F12"));
    std::optional<Picture> saved;
    test_support::wait_for([&] {
        for (const auto& entry : std::filesystem::directory_iterator(work_.path())) {
            if (entry.path().extension() == ".png") saved = test_support::read_png(entry.path().string());
        }
        return saved.has_value();
    });
    ASSERT_TRUE(saved) << "no readable PNG in the working folder";
    EXPECT_EQ(test_support::first_difference(*saved, *paused), "") << "the screenshot is not the game's own pixels";
    EXPECT_NE(game_->standard_error().find(".set_buffer_scale(2)"), std::string::npos)
        << "the game's surface never took buffers of scale 2: the compositor stretched its pixels";
}

TEST_F(OnWayland, AKeyMovesThePiece) {
    ASSERT_NO_FATAL_FAILURE(launch());
    const auto before = wait_for_screen([](const Picture& picture) { return unturned_piece(picture).has_value(); });
    ASSERT_TRUE(before);
    const Piece piece = *unturned_piece(*before);
    ASSERT_TRUE(compositor_->tap("Left"));
    const auto moved = wait_for_screen([&](const Picture& picture) {
        const std::optional<Piece> now = unturned_piece(picture);
        return now && now->kind == piece.kind && now->x == piece.x - 1;
    });
    EXPECT_TRUE(moved) << "the piece never moved left; standard error:\n" << game_->standard_error();
    EXPECT_TRUE(game_->running());
}

// Neither DISPLAY nor WAYLAND_DISPLAY names a display, but the compositor listens on wayland-0
// in the runtime folder, where the Wayland client library connects by default: the game opens
// its window there, says so in its start-up line, and ends as usual. The variables are unset, or
// set but empty, as a session script leaves them; the client library reads an empty
// WAYLAND_DISPLAY as the name of a socket, so the game must name wayland-0 for it.
TEST_F(OnWayland, WithNeitherDisplayVariableTheWindowOpensOnTheCompositorsDefaultSocket) {
    ASSERT_NO_FATAL_FAILURE(start_compositor());
    if (!compositor_) return;
    std::string error;
    ASSERT_TRUE(compositor_->listen_on_default_socket(error)) << error;
    const std::pair<const char*, std::vector<std::string>> variables[] = {
        {"both unset", {}}, {"both empty", {"DISPLAY=", "WAYLAND_DISPLAY="}}};
    for (const auto& [what, display_variables] : variables) {
        SCOPED_TRACE(what);
        std::vector<std::string> environment = leak_check_off_on_a_texture();
        environment.push_back("XDG_RUNTIME_DIR=" + compositor_->runtime_folder().string());
        environment.insert(environment.end(), display_variables.begin(), display_variables.end());
        const std::unique_ptr<ChildProcess> game = start_game(environment);
        std::string out;
        ASSERT_TRUE(test_support::wait_for([&] {
            out = game->standard_output();
            return out.find("INFO: window ") != std::string::npos || !game->running();
        })) << "no window opened";
        out = game->standard_output();
        EXPECT_NE(out.find("INFO: window \"" + WINDOW_TITLE +
                           "\" open, 360 x 410 pixels, on the wayland display wayland-0, the compositor's default "
                           "(neither DISPLAY nor WAYLAND_DISPLAY is set)\n"),
                  std::string::npos)
            << out << "standard error:\n" << game->standard_error();
        ASSERT_TRUE(
            test_support::wait_for([&] { return compositor_->command(FLOATING_GAME + " nop") || !game->running(); }))
            << "no floating window titled \"" << WINDOW_TITLE << "\"";
        ASSERT_TRUE(compositor_->command(GAME + " kill"));
        const std::optional<int> status = game->wait_for_exit(test_support::GENEROUS_WAIT);
        ASSERT_TRUE(status) << "still running after the close request";
        EXPECT_EQ(*status, 0) << "ended by signal " << game->end_signal() << "; standard error:\n"
                              << game->standard_error();
    }
}

TEST(BesideAnXServer, TheGameOpensThroughX11) {
    std::string error;
    const std::optional<test_support::WaylandCompositor> compositor = test_support::WaylandCompositor::start(error);
    if (!compositor) GTEST_SKIP() << "no Wayland compositor here: " << error;
    const std::optional<test_support::VirtualDisplay> x_server = test_support::VirtualDisplay::start(error);
    ASSERT_TRUE(x_server) << error;
    const test_support::ScratchFolder work{"plonko-e2e"};
    test_support::ChildSetup setup;
    setup.working_folder = work.path();
    setup.display = x_server->name();
    setup.environment = compositor->client_environment();
    ChildProcess game(PLONKO_PATH, setup);
    std::string out;
    ASSERT_TRUE(test_support::wait_for([&] {
        out = game.standard_output();
        return out.find("INFO: drawing path: ") != std::string::npos || !game.running();
    })) << "no drawing path; standard error:\n" << game.standard_error();
    EXPECT_NE(out.find("the rows that changed sent to the x11 display\n"), std::string::npos) << out;
}

enum class Closing { EscapeKey, CloseRequest, Sigterm };

void PrintTo(Closing closing, std::ostream* out) {
    *out << (closing == Closing::EscapeKey ? "Escape" : closing == Closing::CloseRequest ? "close request" : "SIGTERM");
}

class WaylandExits : public OnWayland, public ::testing::WithParamInterface<Closing> {};

// Each closes the window; the window's own ways end the game with status 0, a stop by its signal.
TEST_P(WaylandExits, CloseTheWindowAndEndTheGame) {
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_TRUE(wait_for_screen([](const Picture& picture) { return unturned_piece(picture).has_value(); }));
    if (GetParam() == Closing::Sigterm) {
        const Clock::time_point sent = send_stops(game_->pid(), {SIGTERM});
        EXPECT_EQ(mismatch_after_stops(*game_, {SIGTERM}, sent), "");
    } else {
        ASSERT_TRUE(GetParam() == Closing::EscapeKey ? compositor_->tap("Escape")
                                                     : compositor_->command(GAME + " kill"));
        const std::optional<int> status = wait_for_exit();
        ASSERT_TRUE(status) << "still running";
        EXPECT_EQ(*status, 0) << "ended by signal " << game_->end_signal() << "; standard error:\n"
                              << game_->standard_error();
        EXPECT_EQ(game_->standard_error().find("plonko:"), std::string::npos) << game_->standard_error();
    }
    EXPECT_NE(game_->standard_output().find("INFO: window closed"), std::string::npos) << game_->standard_output();
}

INSTANTIATE_TEST_SUITE_P(Ways, WaylandExits,
                         ::testing::Values(Closing::EscapeKey, Closing::CloseRequest, Closing::Sigterm),
                         [](const ::testing::TestParamInfo<Closing>& way) {
                             switch (way.param) {
                                 case Closing::EscapeKey: return std::string{"Escape"};
                                 case Closing::CloseRequest: return std::string{"TheCompositorsCloseRequest"};
                                 case Closing::Sigterm: return std::string{"Sigterm"};
                             }
                             return std::string{};
                         });

TEST_F(OnWayland, AKilledCompositorFinishesTheRecordingAndEndsTheGameWith101) {
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_TRUE(wait_for_screen([](const Picture& picture) { return unturned_piece(picture).has_value(); }));
    ASSERT_TRUE(compositor_->tap_with("Control_L", "F12"));
    const std::filesystem::path recording = work_.path() / "screenrec000.gif";
    std::error_code error;
    ASSERT_TRUE(test_support::wait_for([&] {
        const auto size = std::filesystem::file_size(recording, error);
        return !error && size > 20000;
    })) << "no recording grew; standard output:\n" << game_->standard_output();

    compositor_->kill_now();
    const std::optional<int> status = wait_for_exit();
    ASSERT_TRUE(status) << "still running without its compositor";
    EXPECT_EQ(*status, 101) << "ended by signal " << game_->end_signal();
    // The program's own message comes first and alone (a leak checker may add its summary after it).
    const std::string message = "plonko: the connection to the display was lost; the game cannot go on\n";
    EXPECT_EQ(game_->standard_error().substr(0, message.size()), message) << game_->standard_error();
    const auto frames = test_support::read_gif(recording.string());
    ASSERT_TRUE(frames) << "not a complete GIF";
    EXPECT_NE(game_->standard_output().find("INFO: recording saved: screenrec000.gif, " +
                                             std::to_string(frames->frames.size()) + " frames\n"),
              std::string::npos)
        << game_->standard_output();
}

// The compositor dies at moments of the game's start: before it has answered the game at all
// (held stopped from before the game connects), and from the moment the game has connected to
// after its window has appeared; some of them land while the library waits for the window's
// first answer. However far the opening got, the game ends with 101 and the messages of how far
// it got, and never crashes or spins in the library's waits.
TEST_F(OnWayland, ACompositorLostWhileTheWindowOpensEndsTheGameWith101) {
    constexpr int UNANSWERED = -1;
    for (const int moment_ms : {UNANSWERED, 0, 10, 25, 50, 75, 100, 150, 200}) {
        SCOPED_TRACE(moment_ms == UNANSWERED ? "before the compositor answered"
                                             : std::to_string(moment_ms) + " ms after the game connected");
        ASSERT_NO_FATAL_FAILURE(start_compositor());
        if (!compositor_) return;
        std::optional<HeldDisplay> held;
        if (moment_ms == UNANSWERED) held.emplace(compositor_->server_process());
        const std::unique_ptr<ChildProcess> game = start_game();
        ASSERT_TRUE(test_support::wait_for([&] {
            return !game->running() || test_support::open_sockets(game->pid()).value_or(0) > 0;
        }));
        std::this_thread::sleep_for(std::chrono::milliseconds{std::max(moment_ms, 0)});
        compositor_->kill_now();
        EXPECT_EQ(mismatch_after_a_lost_display(*game), "");
        compositor_.reset();
    }
}

// A compositor that stops answering, held stopped: a stop still ends the game, by its signal,
// within a second.
TEST_F(OnWayland, SigtermEndsTheGameThoughTheCompositorNoLongerAnswers) {
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_TRUE(wait_for_screen([](const Picture& picture) { return unturned_piece(picture).has_value(); }));
    const HeldDisplay held(compositor_->server_process());
    std::this_thread::sleep_for(std::chrono::seconds{1});
    const Clock::time_point sent = send_stops(game_->pid(), {SIGTERM});
    EXPECT_EQ(mismatch_after_stops(*game_, {SIGTERM}, sent), "");
}

// Virtual keyboards come and go while the game starts, as a tool that types for the user does:
// the compositor then tells the game of modifier keys before it has given it a keymap. The game
// starts and plays all the same, every time.
TEST_F(OnWayland, KeyboardsThatComeAndGoWhileTheGameStartsDoNotCrashIt) {
    ASSERT_NO_FATAL_FAILURE(start_compositor());
    if (!compositor_) return;
    for (int start = 0; start < 10; ++start) {
        SCOPED_TRACE("start " + std::to_string(start + 1));
        const std::unique_ptr<ChildProcess> game = start_game();
        // Keyboards come and go over the whole opening, until the window is up.
        const bool floating = test_support::wait_for([&] {
            compositor_->tap_with("Shift_L", "Shift_R");
            return compositor_->command(FLOATING_GAME + " nop") || !game->running();
        });
        ASSERT_TRUE(floating && game->running())
            << "ended by signal " << game->end_signal() << "; standard error:\n" << game->standard_error();
        ASSERT_TRUE(compositor_->command(GAME + " kill"));
        const std::optional<int> status = game->wait_for_exit(test_support::GENEROUS_WAIT);
        ASSERT_TRUE(status) << "still running after the close request";
        EXPECT_EQ(*status, 0) << "ended by signal " << game->end_signal();
    }
}

}  // namespace
}  // namespace e2e
