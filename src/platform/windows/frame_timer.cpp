// The clock and the frame's wait on Windows, the clock's hooks (core/platform_hooks.hpp). The
// clock is the performance counter. The wait sleeps on a high-resolution waitable timer where
// the system has one (Windows 10 from 1803 on), and else on an ordinary one with the system's
// timer period made one millisecond for the length of the wait; never in a busy loop. The
// window's messages are taken while it waits, so that the window always answers. Where the
// timer wakes the program late, the last stretch is slept with the system's plain delay
// (wake_plan.hpp).
#include <cstdint>

#include "frame_clock.hpp"
#include "platform_hooks.hpp"
#include "wake_plan.hpp"
#include "window.hpp"
#include "windows_api.hpp"

#include <mmsystem.h>

namespace platform {
namespace {

using frame_clock::NANOSECONDS_PER_SECOND;

constexpr std::int64_t NANOSECONDS_PER_TICK = 100;  // a waitable timer's unit
// CreateWaitableTimerExW's flag for a high-resolution timer (Windows 10 from 1803 on), which
// this tool chain's headers do not name yet; older systems refuse it, and the wait falls back.
constexpr DWORD HIGH_RESOLUTION_TIMER = 0x00000002;

// The system's plain delay, in the waitable timer's units, negative for a stretch from now: the
// call behind Sleep, which counts whole milliseconds only.
using PlainDelay = LONG(WINAPI*)(BOOLEAN alertable, LARGE_INTEGER* interval);

struct Timer {
    HANDLE handle = nullptr;
    bool high_resolution = false;
    PlainDelay plain_delay = nullptr;
    wake_plan::WakePlan plan;
};

Timer& timer() {
    static Timer state;
    return state;
}

std::int64_t counter_frequency() {
    static const std::int64_t frequency = [] {
        LARGE_INTEGER value;
        QueryPerformanceFrequency(&value);
        return static_cast<std::int64_t>(value.QuadPart);
    }();
    return frequency;
}

// Sleeps until the timer fires, taking the window's messages as they come.
void sleep_for(Timer& waiting, std::int64_t nanoseconds) {
    LARGE_INTEGER due;
    due.QuadPart = -((nanoseconds + NANOSECONDS_PER_TICK - 1) / NANOSECONDS_PER_TICK);  // negative: from now
    if (!SetWaitableTimer(waiting.handle, &due, 0, nullptr, nullptr, FALSE)) {
        Sleep(static_cast<DWORD>(nanoseconds / 1'000'000 + 1));
        return;
    }
    while (MsgWaitForMultipleObjectsEx(1, &waiting.handle, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE) ==
           WAIT_OBJECT_0 + 1) {
        window::pump_messages();
    }
}

}  // namespace

void start_clock() {
    Timer& waiting = timer();
    if (waiting.handle != nullptr) return;
    waiting.handle = CreateWaitableTimerExW(nullptr, nullptr, HIGH_RESOLUTION_TIMER, TIMER_ALL_ACCESS);
    waiting.high_resolution = waiting.handle != nullptr;
    if (waiting.handle == nullptr) waiting.handle = CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
    if (const HMODULE system = GetModuleHandleW(L"ntdll.dll")) {
        if (const FARPROC found = GetProcAddress(system, "NtDelayExecution")) {
            waiting.plain_delay = reinterpret_cast<PlainDelay>(reinterpret_cast<void (*)()>(found));
        }
    }
    waiting.plan.plain_delay_available = waiting.plain_delay != nullptr;
}

std::int64_t now() {
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    const std::int64_t frequency = counter_frequency();
    const std::int64_t ticks = counter.QuadPart;
    return ticks / frequency * NANOSECONDS_PER_SECOND + ticks % frequency * NANOSECONDS_PER_SECOND / frequency;
}

void wait_until(std::int64_t deadline) {
    if (deadline <= now()) return;
    Timer& waiting = timer();
    if (waiting.handle == nullptr) start_clock();
    const bool coarse = !waiting.high_resolution;
    if (coarse) timeBeginPeriod(1);
    wake_plan::wait_until(
        waiting.plan, deadline, now, [&waiting](std::int64_t left) { sleep_for(waiting, left); },
        [&waiting](std::int64_t left) {
            LARGE_INTEGER interval;
            interval.QuadPart = -((left + NANOSECONDS_PER_TICK - 1) / NANOSECONDS_PER_TICK);  // negative: from now
            waiting.plain_delay(FALSE, &interval);
        });
    if (coarse) timeEndPeriod(1);
}

}  // namespace platform
