// A recording's frame delays: GIF delays are whole hundredths of a second, so the remainder of
// each frame's true length is carried to the next (at 30 frames a second: 3, 4, 3, 3, 4, 3, ...),
// and the recording's length stays true to the game's.
#pragma once

#include <cstdint>

namespace gif_delay {

struct Carry {
    double exact_centiseconds = 0.0;        // the frames' real length so far
    std::int64_t written_centiseconds = 0;  // the delays written so far
};

// The delay in hundredths of a second for the next frame of that length, carrying the rest.
int next_delay(Carry& carry, float seconds);

}  // namespace gif_delay
