/*
 * Answers the calls of raylib.h out of one shared state: each function first records itself, then
 * replies from the current frame. A test chooses that frame with play or set_frame. Under a script
 * only EndDrawing moves it on, so a loop that never reaches EndDrawing keeps seeing the same frame
 * and never sees the script end.
 */
#include "recording_double.hpp"

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <utility>

namespace recording_double {
namespace {

struct State {
    std::vector<Call> calls;
    std::vector<Frame> script;
    std::size_t frame_index = 0;
    // Tells an empty script, which is finished at once, from no script at all, which never
    // finishes.
    bool scripted = false;
    Frame current;
    bool window_opens = true;
    bool window_ready = false;
    bool recording = true;
};

// Built at the first call. A reset assigns over the same object, so references to it stay good.
State& state() {
    static State instance;
    return instance;
}

// The call is built only while recording, so that a test can run frames that allocate nothing.
void record(const char* name, std::initializer_list<int> args = {}, Color color = {0, 0, 0, 0},
            const char* text = nullptr) {
    State& s = state();
    if (!s.recording) return;
    // A null text is stored as an empty one, because a std::string cannot be built from null.
    s.calls.push_back(Call{name, std::vector<int>(args), color, text != nullptr ? text : ""});
}

bool contains(const std::vector<int>& keys, int key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// With two frames the index is 0, then 1, and the second EndDrawing makes it 2: finished.
bool script_finished() {
    const State& s = state();
    return s.scripted && s.frame_index >= s.script.size();
}

}  // namespace

void reset() { state() = State{}; }

// Read by the next InitWindow; a window already open stays ready.
void set_window_opens(bool opens) { state().window_opens = opens; }

// Calls recorded earlier are kept, and the answers and the script go on while recording is off.
void set_recording(bool on) { state().recording = on; }

void play(std::vector<Frame> frames) {
    State& s = state();
    s.script = std::move(frames);
    s.frame_index = 0;
    s.scripted = true;
    s.current = s.script.empty() ? Frame{} : s.script.front();
}

// The frame stays until it is replaced, so a key in its pressed list reads as newly pressed in
// every pass of the loop.
void set_frame(Frame frame) {
    State& s = state();
    s.scripted = false;
    s.current = std::move(frame);
}

// The live list, not a copy: later calls are appended to it, which can invalidate references to
// its elements.
const std::vector<Call>& calls() { return state().calls; }

std::vector<Call> calls_named(const std::string& name) {
    std::vector<Call> found;
    for (const Call& call : state().calls) {
        if (call.name == name) found.push_back(call);
    }
    return found;
}

void clear_calls() { state().calls.clear(); }

}  // namespace recording_double

using recording_double::Call;
using recording_double::state;

extern "C" {

void SetConfigFlags(unsigned int flags) {
    recording_double::record("SetConfigFlags", {static_cast<int>(flags)});
}

void InitWindow(int width, int height, const char* title) {
    recording_double::record("InitWindow", {width, height}, {0, 0, 0, 0}, title);
    state().window_ready = state().window_opens;
}

bool IsWindowReady(void) {
    recording_double::record("IsWindowReady");
    return state().window_ready;
}

bool WindowShouldClose(void) {
    recording_double::record("WindowShouldClose");
    return recording_double::script_finished() || state().current.close_requested;
}

void CloseWindow(void) {
    recording_double::record("CloseWindow");
    state().window_ready = false;
}

void SetTargetFPS(int fps) { recording_double::record("SetTargetFPS", {fps}); }

float GetFrameTime(void) {
    recording_double::record("GetFrameTime");
    return state().current.frame_time;
}

bool IsKeyDown(int key) {
    recording_double::record("IsKeyDown", {key});
    const auto& frame = state().current;
    // A key listed only as pressed counts as down too, so a script need not name it twice.
    return recording_double::contains(frame.held, key) || recording_double::contains(frame.pressed, key);
}

bool IsKeyPressed(int key) {
    recording_double::record("IsKeyPressed", {key});
    return recording_double::contains(state().current.pressed, key);
}

void BeginDrawing(void) { recording_double::record("BeginDrawing"); }

void ClearBackground(Color color) { recording_double::record("ClearBackground", {}, color); }

void DrawLine(int startPosX, int startPosY, int endPosX, int endPosY, Color color) {
    recording_double::record("DrawLine", {startPosX, startPosY, endPosX, endPosY}, color);
}

void DrawRectangle(int posX, int posY, int width, int height, Color color) {
    recording_double::record("DrawRectangle", {posX, posY, width, height}, color);
}

void DrawText(const char* text, int posX, int posY, int fontSize, Color color) {
    recording_double::record("DrawText", {posX, posY, fontSize}, color, text);
}

void EndDrawing(void) {
    recording_double::record("EndDrawing");
    auto& s = state();
    if (!s.scripted) return;
    ++s.frame_index;
    // Past the end the last frame stays current, and its keys and frame time are still answered.
    if (s.frame_index < s.script.size()) s.current = s.script[s.frame_index];
}

}  // extern "C"
