// A Ctrl+C cuts short a write that waits for a reader who has stopped reading, also one that
// began only after the Ctrl+C came: the game may be anywhere in its frame when the player presses
// it, and a row cleared later in that frame writes its line. Were such a write left to wait, the
// game would sit in it until the grace is over and end without its tidy-up (a recording in
// progress never finished). Here in a console of the test's own, with standard output a pipe that
// nobody reads.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "stop_signals.hpp"
#include "waiting_output.hpp"

namespace {

TEST(ConsoleStop, CutsShortAWriteBegunAfterIt) {
    FreeConsole();
    ASSERT_TRUE(AllocConsole());
    ShowWindow(GetConsoleWindow(), SW_HIDE);
    SetConsoleCtrlHandler(nullptr, FALSE);  // Ctrl+C taken, whatever the test was started with
    HANDLE unread = nullptr;
    HANDLE output = nullptr;
    ASSERT_TRUE(CreatePipe(&unread, &output, nullptr, 4096));
    SetStdHandle(STD_OUTPUT_HANDLE, output);

    install_stop_signals();
    ASSERT_TRUE(GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0));
    for (int look = 0; look < 1000 && !stop_requested(); ++look) Sleep(10);
    ASSERT_TRUE(stop_requested()) << "the Ctrl+C did not come";
    Sleep(100);  // the stop is well over before the write begins

    // More than the pipe holds, so that the write must wait for the reader. Were it left to
    // wait, the stop's watch would end this test's process at the end of the grace.
    const std::string line(64 * 1024, 'x');
    const waiting_output::Delivery delivery = waiting_output::write_line(line.data(), line.size());
    call_off_stop_watch();
    EXPECT_EQ(delivery.outcome, waiting_output::Outcome::stopped);
}

}  // namespace
