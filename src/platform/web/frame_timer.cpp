#include "frame_timer.hpp"

#include <cmath>

#include "log_line.hpp"

extern "C" {
void plonko_page_clock_start();
double plonko_page_clock_now();  // milliseconds
void plonko_wait_until(double milliseconds);
}

namespace frame_timer {
namespace {

constexpr double NANOSECONDS_PER_MILLISECOND = 1e6;

}  // namespace

void start_page_clock() { plonko_page_clock_start(); }

std::int64_t now() {
    return static_cast<std::int64_t>(std::llround(plonko_page_clock_now() * NANOSECONDS_PER_MILLISECOND));
}

void wait_out_frame(frame_clock::FrameClock& clock) {
    // Also a frame that overran its time goes through the wait, which gives the browser its turn.
    const std::int64_t end = frame_clock::frame_end(clock, now());
    plonko_wait_until(static_cast<double>(end) / NANOSECONDS_PER_MILLISECOND);
}

void report_target(int fps) { log_line::print(log_line::Level::info, "%s", frame_clock::target_report(fps).c_str()); }

void report_no_vertical_sync() { log_line::print(log_line::Level::info, "%s", frame_clock::NO_VERTICAL_SYNC_REPORT); }

}  // namespace frame_timer
