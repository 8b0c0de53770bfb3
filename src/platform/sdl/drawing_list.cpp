/*
 * Collects a frame's drawing calls and decides at the frame's end whether the canvas needs drawing
 * at all. The global drawing functions at the bottom go through take to add, which copies a call
 * and its text into the current list, or draws at once after an overflow. draw_frame compares that
 * list with the shown one, draws and copies it if they differ, then empties it for the next frame.
 * The lists and the canvas live in the state layer() returns.
 */
#include "drawing_list.hpp"

#include <algorithm>

#include "layer_state.hpp"

namespace drawing_list {
namespace {

bool same_color(Color one, Color other) {
    return one.r == other.r && one.g == other.g && one.b == other.b && one.a == other.a;
}

void draw_call(const Call& call, std::string_view text, canvas::Canvas& canvas) {
    switch (call.kind) {
        case Kind::clear:
            canvas::clear(canvas, call.color);
            break;
        case Kind::line:
            canvas::draw_line(canvas, call.x, call.y, call.end_x, call.end_y, call.color);
            break;
        case Kind::rectangle:
            canvas::fill_rectangle(canvas, call.x, call.y, call.width, call.height, call.color);
            break;
        case Kind::text:
            canvas::draw_text(canvas, text, call.x, call.y, call.font_size, call.color);
            break;
    }
}

// The list is full: what it kept is drawn, and the rest of the frame is drawn as it comes.
void give_up_keeping(List& list, canvas::Canvas& canvas) {
    // draw returns at once for a list marked drawn, so the kept calls must reach the canvas before
    // the flag is set.
    draw(list, canvas);
    list.drawn = true;
}

}  // namespace

// Fields a kind does not use are compared too, and match because they stay 0. Texts are compared
// by place and length only; same_picture compares their bytes.
bool operator==(const Call& left, const Call& right) {
    return left.kind == right.kind && same_color(left.color, right.color) && left.x == right.x &&
           left.y == right.y && left.end_x == right.end_x && left.end_y == right.end_y &&
           left.width == right.width && left.height == right.height && left.font_size == right.font_size &&
           left.text_at == right.text_at && left.text_length == right.text_length;
}

void add(List& list, const Call& call, std::string_view text, canvas::Canvas& canvas) {
    if (call.kind == Kind::clear) {
        reset(list);
        list.from_clear = true;
    }
    // text_used never passes TEXT_CAPACITY, so the difference is not negative when cast to
    // unsigned. With 2040 bytes used, a text of 8 still fits and one of 9 does not.
    const bool fits = list.count < CALL_CAPACITY && text.size() <= static_cast<std::size_t>(TEXT_CAPACITY - list.text_used);
    if (!list.drawn && !fits) give_up_keeping(list, canvas);
    if (list.drawn) {
        draw_call(call, text, canvas);
        return;
    }
    Call kept = call;
    // The bytes are copied because the caller's buffer may change before the frame is drawn.
    // Offsets and lengths are at most 2048, well within 16 bits.
    kept.text_at = static_cast<std::uint16_t>(list.text_used);
    kept.text_length = static_cast<std::uint16_t>(text.size());
    std::copy(text.begin(), text.end(), list.text.begin() + list.text_used);
    list.text_used += static_cast<int>(text.size());
    list.calls[static_cast<std::size_t>(list.count++)] = kept;
}

void draw(const List& list, canvas::Canvas& canvas) {
    if (list.drawn) return;
    for (int at = 0; at < list.count; ++at) {
        const Call& call = list.calls[static_cast<std::size_t>(at)];
        draw_call(call, std::string_view{list.text.data() + call.text_at, call.text_length}, canvas);
    }
}

bool same_picture(const List& one, const List& other) {
    if (!one.from_clear || !other.from_clear || one.drawn || other.drawn) return false;
    // Equal counts must come first: std::equal below is given no end for the second range.
    if (one.count != other.count || one.text_used != other.text_used) return false;
    return std::equal(one.calls.begin(), one.calls.begin() + one.count, other.calls.begin()) &&
           std::equal(one.text.begin(), one.text.begin() + one.text_used, other.text.begin());
}

void reset(List& list) {
    list.count = 0;
    list.text_used = 0;
    list.from_clear = false;
    list.drawn = false;
}

bool draw_frame(Frames& frames, canvas::Canvas& canvas, bool canvas_holds_shown_frame) {
    const bool same_as_shown = canvas_holds_shown_frame && same_picture(frames.current, frames.shown);
    if (!same_as_shown) {
        draw(frames.current, canvas);
        // Copied before the reset below empties it. An overflowed list keeps its drawn flag in the
        // copy, so the next frame cannot match it.
        frames.shown = frames.current;
    }
    reset(frames.current);
    return !same_as_shown;
}

}  // namespace drawing_list

// The header's drawing calls. Without a window there is no canvas and they do nothing.
namespace {

void take(const drawing_list::Call& call, std::string_view text = {}) {
    LayerState& state = layer();
    if (state.surface.canvas.pixels == nullptr) return;
    drawing_list::add(state.drawing.current, call, text, state.surface.canvas);
}

}  // namespace

void ClearBackground(Color color) { take({.kind = drawing_list::Kind::clear, .color = color}); }

void DrawLine(int startPosX, int startPosY, int endPosX, int endPosY, Color color) {
    take({.kind = drawing_list::Kind::line, .color = color, .x = startPosX, .y = startPosY, .end_x = endPosX,
          .end_y = endPosY});
}

void DrawRectangle(int posX, int posY, int width, int height, Color color) {
    take({.kind = drawing_list::Kind::rectangle, .color = color, .x = posX, .y = posY, .width = width,
          .height = height});
}

void DrawText(const char* text, int posX, int posY, int fontSize, Color color) {
    // Building a string_view from a null pointer is undefined, so null stops here.
    if (text == nullptr) return;
    take({.kind = drawing_list::Kind::text, .color = color, .x = posX, .y = posY, .font_size = fontSize}, text);
}
