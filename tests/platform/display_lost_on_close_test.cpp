// A display lost while the window closes: the X server dies just as the library starts to close
// its connection. The layer's handlers stay in place until the library has closed it, so the
// game still ends with its own message and its failure status, not Xlib's text and status 1.
// The library's closing is caught here, in front of the library's own, so that the loss comes at
// that very moment; that is why this test has a program of its own.
#include <gtest/gtest.h>

#include <signal.h>

#include <cstdlib>
#include <string>

#include "next_definition.hpp"
#include "process_usage.hpp"
#include "raylib.h"
#include "virtual_display.hpp"
#include "wait_for.hpp"

namespace {

pid_t server_lost_on_close = 0;  // the server to kill as the library starts to close the display

}  // namespace

extern "C" void SDL_Quit(void) {
    if (server_lost_on_close != 0) {
        kill(server_lost_on_close, SIGKILL);
        test_support::wait_for([] {
            const std::optional<char> state = test_support::run_state(server_lost_on_close);
            return !state || *state == 'Z';
        });
    }
    static const auto library = next_definition<void (*)()>("SDL_Quit");
    library();
}

namespace {

TEST(ADisplayLostWhileTheWindowCloses, EndsTheGameWithItsOwnMessageAndStatus) {
    std::string error;
    const std::optional<test_support::VirtualDisplay> display = test_support::VirtualDisplay::start(error);
    ASSERT_TRUE(display) << error;
    display->make_default();
    EXPECT_EXIT(
        {
            InitWindow(360, 410, "Plonko");
            if (!IsWindowReady()) std::_Exit(2);
            BeginDrawing();
            ClearBackground(BLACK);
            EndDrawing();
            server_lost_on_close = display->server_process();
            CloseWindow();
            std::_Exit(0);
        },
        testing::ExitedWithCode(101), "plonko: the connection to the display was lost; the game cannot go on");
}

}  // namespace
