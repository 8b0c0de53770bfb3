// A platform of the test's own under the layer's door: its hooks (platform_hooks.hpp) answer
// from a record the test sets up and reads back, on a made-up clock that moves only when the
// test moves it, when a frame is shown (by as long as the test says a show takes) and when the
// door waits. So the door's own order of steps, the opening's and the frame's, can be seen to the
// nanosecond.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "keyboard.hpp"

namespace made_up_platform {

inline constexpr int WIDTH = 40;
inline constexpr int HEIGHT = 30;

struct Record {
    std::int64_t now = 5'000'000'000;   // the made-up clock, in nanoseconds
    std::int64_t show_takes = 0;        // how far each show moves the clock
    std::vector<keyboard::KeyEvent> arriving_during_show;  // come in while the next frame is shown
    std::vector<keyboard::KeyEvent> pending;               // come in, not yet taken by the door
    std::vector<std::int64_t> shown_at;                    // when each show ended
    std::string log;                                       // the log lines, one after another
    std::vector<std::string> told;                         // what each telling of the frame's words said
};

// The record, afresh for each test.
Record& record();
void reset();

}  // namespace made_up_platform
