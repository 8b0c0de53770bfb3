// The frame's drawing calls, kept until EndDrawing instead of drawn at once, so that a frame the
// same as the one last shown costs neither drawing nor sending. The header's drawing calls
// (ClearBackground, DrawLine, DrawRectangle, DrawText) are answered here and only add to the
// list. ClearBackground covers every pixel, so from a clear on the calls alone decide the
// picture: a clear starts the list afresh, and two frames whose lists are equal, call for call
// with the same arguments and texts, are the same picture. A frame that draws before its first
// clear depends on the frame before it, so it is always drawn and compared by its pixels; so is
// a frame of more calls than the list holds, whose calls past that point are drawn as they come.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "canvas.hpp"
#include "raylib.h"

namespace drawing_list {

inline constexpr int CALL_CAPACITY = 1024;  // a game frame makes about 250
inline constexpr int TEXT_CAPACITY = 2048;  // bytes of all the frame's texts

enum class Kind : std::uint8_t { clear, line, rectangle, text };

// One call and its arguments; each kind uses its own fields and leaves the others 0.
struct Call {
    Kind kind = Kind::clear;
    Color color{};
    std::int32_t x = 0;  // a line's start point, a rectangle's or a text's top-left corner
    std::int32_t y = 0;
    std::int32_t end_x = 0;  // a line's end point
    std::int32_t end_y = 0;
    std::int32_t width = 0;  // a rectangle's size
    std::int32_t height = 0;
    std::int32_t font_size = 0;  // a text's
    std::uint16_t text_at = 0;  // where the text's bytes start in the list's text
    std::uint16_t text_length = 0;
};
bool operator==(const Call& left, const Call& right);

struct List {
    std::array<Call, CALL_CAPACITY> calls{};
    int count = 0;
    std::array<char, TEXT_CAPACITY> text{};
    int text_used = 0;
    bool from_clear = false;  // the list begins with a clear: it decides every pixel
    bool drawn = false;       // it grew too long: the calls were drawn as they came, not kept
};

// The part of the layer's record kept here.
struct Frames {
    List current;  // the calls of the frame being drawn
    List shown;    // those of the frame last shown
};

// Takes one call: keeps it, or draws it on the canvas once the list is full. A clear starts the
// list afresh.
void add(List& list, const Call& call, std::string_view text, canvas::Canvas& canvas);

// Draws the calls kept, in order.
void draw(const List& list, canvas::Canvas& canvas);

// Whether both lists decide their pictures and are the same.
bool same_picture(const List& one, const List& other);

// Empty again, for the next frame.
void reset(List& list);

// Ends the frame being drawn: draws its calls on the canvas and keeps them as the frame last
// shown, unless they are that frame's and the canvas still holds it. Says whether it drew. The
// next frame's list starts empty.
bool draw_frame(Frames& frames, canvas::Canvas& canvas, bool canvas_holds_shown_frame);

}  // namespace drawing_list
