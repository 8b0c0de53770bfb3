/*
 * Records a frame's drawing calls and replays them on a canvas only when the picture may have
 * changed. The keep functions all go through add, which stores each call with its place in one
 * shared string. At the frame's end draw_frame compares the current list with the shown one,
 * replays it if needed and leaves the current list empty.
 */
#include "drawing_list.hpp"

#include <utility>

namespace drawing_list {
namespace {

void draw_call(const Call& call, std::string_view text, canvas::Canvas& canvas) {
    const Color color = call.color.value();
    switch (call.kind) {
        case Kind::clear:
            canvas::clear(canvas, color);
            break;
        case Kind::line:
            canvas::draw_line(canvas, call.x, call.y, call.end_x, call.end_y, color);
            break;
        case Kind::rectangle:
            canvas::fill_rectangle(canvas, call.x, call.y, call.width, call.height, color);
            break;
        case Kind::text:
            canvas::draw_text(canvas, text, call.x, call.y, call.font_size, color);
            break;
    }
}

}  // namespace

List::List() {
    calls.reserve(CALL_CAPACITY);
    text.reserve(TEXT_CAPACITY);
}

void add(List& list, const Call& call, std::string_view text) {
    if (call.kind == Kind::clear) {
        reset(list);
        list.from_clear = true;
    }
    Call kept = call;
    // An offset stays valid when the string grows and its storage moves, where a view would not.
    // With "Score" kept first, a following "12" gets text_at 5 and text_length 2. Taken after the
    // reset above, so a clear always gets 0.
    kept.text_at = static_cast<std::uint32_t>(list.text.size());
    kept.text_length = static_cast<std::uint32_t>(text.size());
    list.text.append(text);
    list.calls.push_back(kept);
}

void keep_clear(List& list, Color color) { add(list, {.kind = Kind::clear, .color = color}, {}); }

void keep_line(List& list, int start_x, int start_y, int end_x, int end_y, Color color) {
    add(list, {.kind = Kind::line, .color = color, .x = start_x, .y = start_y, .end_x = end_x, .end_y = end_y}, {});
}

void keep_rectangle(List& list, int x, int y, int width, int height, Color color) {
    add(list, {.kind = Kind::rectangle, .color = color, .x = x, .y = y, .width = width, .height = height}, {});
}

void keep_text(List& list, const char* text, int x, int y, int font_size, Color color) {
    if (text == nullptr) return;
    add(list, {.kind = Kind::text, .color = color, .x = x, .y = y, .font_size = font_size}, text);
}

void draw(const List& list, canvas::Canvas& canvas) {
    const std::string_view texts = list.text;
    for (const Call& call : list.calls) draw_call(call, texts.substr(call.text_at, call.text_length), canvas);
}

bool same_picture(const List& one, const List& other) { return one.from_clear && other.from_clear && one == other; }

void reset(List& list) {
    list.calls.clear();
    list.text.clear();
    list.from_clear = false;
}

bool draw_frame(Frames& frames, canvas::Canvas& canvas, bool canvas_holds_shown_frame) {
    // Equal lists say nothing about the canvas's own pixels, so an unchanged frame is still
    // replayed when the canvas no longer holds it.
    const bool same_as_shown = canvas_holds_shown_frame && same_picture(frames.current, frames.shown);
    if (!same_as_shown) {
        draw(frames.current, canvas);
        std::swap(frames.current, frames.shown);  // the old shown list's room takes the next frame
    }
    // After a swap this empties the list shown before; without one it drops the repeated calls,
    // and shown stays as it was.
    reset(frames.current);
    return !same_as_shown;
}

}  // namespace drawing_list
