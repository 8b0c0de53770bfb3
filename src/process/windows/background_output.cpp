/*
 * Passes lines bound for a pipe through a bounded queue to one detached thread, and writes lines
 * for other outputs on the spot. One mutex guards the queue, the flag for a line under way and the
 * drop count; that thread lets go of it while it writes, so a slow reader does not hold up post.
 * The first queued line starts the thread and registers finish for exit.
 */
#include "background_output.hpp"

#include <windows.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "stop_signals.hpp"

namespace background_output {
namespace {

// How often a wait for the lines to be out looks whether a stop came.
constexpr std::chrono::milliseconds STOP_LOOK{20};

struct Writer {
    std::mutex lock;
    std::condition_variable wake;
    std::condition_variable all_out;
    std::deque<std::string> waiting;  // under lock
    bool writing = false;             // under lock: a line is being written
    int dropped = 0;                  // under lock: lines dropped since the last one handed over
    bool started = false;
};

Writer& writer() {
    // finish is registered only after this object is constructed, so at exit it runs before the
    // destructor.
    static Writer state;
    return state;
}

void write_whole(HANDLE output, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        DWORD written = 0;
        if (!WriteFile(output, text.data() + done, static_cast<DWORD>(text.size() - done), &written, nullptr)) return;
        done += written;
    }
}

std::string drop_count(int dropped) {
    char text[128];
    std::snprintf(text, sizeof text, "WARNING: %d log line%s dropped: standard output was not ready\n", dropped,
                  dropped == 1 ? "" : "s");
    return text;
}

void write_lines(Writer& state) {
    std::unique_lock<std::mutex> held(state.lock);
    while (true) {
        state.wake.wait(held, [&state] { return !state.waiting.empty(); });
        std::string line = std::move(state.waiting.front());
        state.waiting.pop_front();
        // Set before the lock is released: a line that has left the queue but is not yet out still
        // keeps drain and finish waiting.
        state.writing = true;
        held.unlock();
        write_whole(GetStdHandle(STD_OUTPUT_HANDLE), line);
        held.lock();
        state.writing = false;
        if (state.waiting.empty()) state.all_out.notify_all();
    }
}

bool into_a_pipe(HANDLE output) { return GetFileType(output) == FILE_TYPE_PIPE; }

}  // namespace

void post(const char* line, std::size_t length) {
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    if (output == nullptr || output == INVALID_HANDLE_VALUE) return;
    Writer& state = writer();
    if (!into_a_pipe(output)) {
        write_whole(output, std::string(line, length));
        return;
    }
    {
        const std::lock_guard<std::mutex> held(state.lock);
        // The line being written has already left the queue, so up to 33 lines can be held: 32
        // waiting and one under way.
        if (state.waiting.size() >= QUEUE_LIMIT) {
            ++state.dropped;
            return;
        }
        // The count and the line share one string, so they take one place in the queue and nothing
        // comes between them.
        std::string text = state.dropped > 0 ? drop_count(state.dropped) : std::string{};
        text.append(line, length);
        state.dropped = 0;
        state.waiting.push_back(std::move(text));
        if (!state.started) {
            state.started = true;
            std::thread(write_lines, std::ref(state)).detach();  // it lives as long as the program
            std::atexit(finish);
        }
    }
    state.wake.notify_one();
}

bool drain() {
    Writer& state = writer();
    std::unique_lock<std::mutex> held(state.lock);
    while (!state.waiting.empty() || state.writing) {
        // A stop does not notify all_out, so the wait is cut into steps of 20 ms to look for one.
        if (stop_requested()) return false;
        state.all_out.wait_for(held, STOP_LOOK);
    }
    return true;
}

void finish() {
    Writer& state = writer();
    std::unique_lock<std::mutex> held(state.lock);
    state.all_out.wait_for(held, std::chrono::milliseconds{FINAL_WAIT_MILLISECONDS},
                           [&state] { return state.waiting.empty() && !state.writing; });
}

}  // namespace background_output
