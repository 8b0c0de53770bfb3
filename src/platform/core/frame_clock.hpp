// Frame pacing's rules. A frame ends no earlier than one target frame time after the previous
// frame ended, as measured after the wake-up, so no frame is ever shorter than 1/fps s, however
// late the wake-up before it came. A frame that is still being drawn when its time is up ends
// at once, unless it was shown later in its pass than the frame shown before it. The frame time
// is the true time from the start of one pass of the frame loop to the start of the next, wait
// included.
//
// A pass's drawing and showing take longer now and then (the system ran something else
// meanwhile, the browser collected its garbage). The frame after such a pass starts on time and
// is shown as soon as usual, so it would follow the late one on the screen sooner than 1/fps s.
// So each frame shown sets the earliest end of its pass from the moment it was shown: 1/fps s
// less SHOWN_SLACK after it, less how far into its pass the frame shown before it was shown. The
// next frame, shown about as far into its pass as that one, then follows it no sooner than 1/fps s
// less the slack. A frame shown up to the slack later in its pass than the one before is not held
// up by this, so steady drawing, however slow, never is; one shown later ends that much later than
// its 1/fps s, less the slack; and a slow frame after a quick one, shown when its time was already
// up, waits after its showing where it would otherwise have ended at once. A pass that shows
// nothing, its picture unchanged, sets no such end.
//
// The rules take the time as a number of nanoseconds on a clock that only goes forward, so that
// they can be run against a made-up clock; each platform's clock (the hooks now and wait_until
// of platform_hooks.hpp) reads its real clock and waits until the frame's end.
#pragma once

#include <cstdint>
#include <string>

namespace frame_clock {

inline constexpr std::int64_t NANOSECONDS_PER_SECOND = 1'000'000'000;

// How much later in its pass a frame may be shown than the frame shown before it, before the
// frame after it is held back: a millisecond, what an ordinary pass varies by, and the step of
// the clock in browsers that count whole milliseconds.
inline constexpr std::int64_t SHOWN_SLACK_NANOSECONDS = 1'000'000;

struct FrameClock {
    std::int64_t target_nanoseconds = 0;  // 0: no pacing, a frame ends when it is drawn
    std::int64_t pass_start = 0;          // when the current pass of the frame loop began
    float last_frame_seconds = 0.0f;      // 0 until the first frame has ended
    std::int64_t shown_into_pass = -1;    // how far into its pass the last frame shown was shown; -1: none yet
    std::int64_t spaced_end = 0;          // the earliest end of this pass's frame, from its showing; 0: none
};

// The first pass begins at the given time.
void start(FrameClock& clock, std::int64_t at);

// Sets the target frame rate; 0 or less turns pacing off.
void set_target_fps(FrameClock& clock, int fps);

// This pass's frame was shown at the given time (a pass whose picture did not change shows none).
void frame_shown(FrameClock& clock, std::int64_t at);

// This pass's frame was shown at the given time, or, its picture unchanged, would have been:
// returns when the frame ends, one target frame time after its pass began, later if its showing
// set a later end (frame_shown), or the time given itself when it is past both or there is no
// pacing.
std::int64_t frame_end(const FrameClock& clock, std::int64_t shown_at);

// The next pass begins at the given time: the frame just ended is the last frame time.
void begin_pass(FrameClock& clock, std::int64_t at);

// What the log line of the target frame time says, for an open window.
std::string target_report(int fps);

// What the log line for a vertical sync asked for says: the frames are drawn in software, and
// the timer alone paces them.
inline constexpr const char NO_VERTICAL_SYNC_REPORT[] =
    "vertical sync asked for, but this drawing path has none: frames are paced by the timer";

}  // namespace frame_clock
