// The entry routine linked with the recording double and fed a scripted game, to be run as a
// child process by the tests. Its one argument picks the scenario:
//   clear-lines    five O pieces fill the two bottom rows; a gravity step removes them
//   unseedable     the random generator cannot be seeded
//   no-window      the window cannot be created
// After the run it writes on standard error how often CloseWindow was called, and then ends as
// the program does: after a stop, by the stop's signal.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "entry.hpp"
#include "kind_supply_testing.hpp"
#include "recording_double.hpp"
#include "standard_streams.hpp"
#include "stop_signals.hpp"

namespace {

using recording_double::Frame;

std::vector<Frame> clear_two_rows() {
    std::vector<Frame> frames;
    auto add = [&](int count, std::vector<int> held, std::vector<int> pressed) {
        for (int i = 0; i < count; ++i) frames.push_back(Frame{held, pressed, 0.0f, false});
    };
    // Drop O pieces at columns 0, 2, 4 and 6; they spawn at column 4.
    add(4, {KEY_LEFT}, {});
    add(1, {}, {KEY_SPACE});
    add(2, {KEY_LEFT}, {});
    add(1, {}, {KEY_SPACE});
    add(1, {}, {KEY_SPACE});
    add(2, {KEY_RIGHT}, {});
    add(1, {}, {KEY_SPACE});
    // The fifth goes to column 8 and down to the floor, where gravity locks it.
    add(4, {KEY_RIGHT}, {});
    add(18, {KEY_DOWN}, {});
    frames.push_back(Frame{{}, {}, 0.5f, false});
    add(5, {}, {});
    return frames;
}

int no_entropy(void*, std::size_t) { return ENOSYS; }

}  // namespace

int main(int argc, char** argv) {
    install_stop_signals();
    prepare_standard_streams();
    const std::string scenario = argc > 1 ? argv[1] : "";
    kind_supply_testing::script({PieceKind::O});
    if (scenario == "clear-lines") {
        recording_double::play(clear_two_rows());
    } else if (scenario == "unseedable") {
        kind_supply_testing::use_entropy_source(no_entropy);
        recording_double::play({Frame{}});
    } else if (scenario == "no-window") {
        recording_double::set_window_opens(false);
    } else {
        std::fprintf(stderr, "unknown scenario '%s'\n", scenario.c_str());
        return 2;
    }
    const int status = run_plonko();
    std::fprintf(stderr, "CloseWindow called %zu times\n", recording_double::calls_named("CloseWindow").size());
    if (status == 0) end_by_the_stop_signal();  // as the program's main does
    return status;
}
