// The frame's drawing calls, kept until EndDrawing instead of drawn at once, so that a frame the
// same as the one last shown costs neither drawing nor sending. The header's drawing calls
// (ClearBackground, DrawLine, DrawRectangle, DrawText) only add to the list; nothing is drawn
// before EndDrawing. ClearBackground covers every pixel, so from a clear on the calls alone
// decide the picture: a clear starts the list afresh, and two frames whose lists are equal, call
// for call with the same arguments and texts, are the same picture. A frame that draws before
// its first clear depends on the frame before it, so it is always drawn and compared by its
// pixels.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "canvas.hpp"
#include "raylib.h"

namespace drawing_list {

// Room made once for a frame's calls; a frame of more makes more, which the list then keeps.
inline constexpr int CALL_CAPACITY = 1024;  // a game frame makes about 250
inline constexpr int TEXT_CAPACITY = 2048;  // bytes of all the frame's texts

enum class Kind : std::uint8_t { clear, line, rectangle, text };

// The same bytes as another type of the same size: std::bit_cast, which not every standard
// library of the platforms has yet.
template <class To, class From>
constexpr To same_bytes(const From& from) {
    static_assert(sizeof(To) == sizeof(From));
    return __builtin_bit_cast(To, from);
}

// A call's colour, kept as its four bytes: Color is a C struct and brings no comparison.
struct CallColor {
    std::uint32_t bytes = 0;

    CallColor() = default;
    CallColor(Color color) : bytes(same_bytes<std::uint32_t>(color)) {}  // implicit: a call is given a Color
    Color value() const { return same_bytes<Color>(bytes); }
    bool operator==(const CallColor&) const = default;
};

// One call and its arguments; each kind uses its own fields and leaves the others 0.
struct Call {
    Kind kind = Kind::clear;
    CallColor color;
    std::int32_t x = 0;  // a line's start point, a rectangle's or a text's top-left corner
    std::int32_t y = 0;
    std::int32_t end_x = 0;  // a line's end point
    std::int32_t end_y = 0;
    std::int32_t width = 0;  // a rectangle's size
    std::int32_t height = 0;
    std::int32_t font_size = 0;  // a text's
    std::uint32_t text_at = 0;  // where the text's bytes start in the list's text
    std::uint32_t text_length = 0;

    bool operator==(const Call&) const = default;
};

struct List {
    std::vector<Call> calls;
    std::string text;         // the texts of the calls, one after another
    bool from_clear = false;  // the list begins with a clear: it decides every pixel

    List();  // with the room of CALL_CAPACITY and TEXT_CAPACITY
    bool operator==(const List&) const = default;
};

// The frame being drawn and the frame last shown.
struct Frames {
    List current;  // the calls of the frame being drawn
    List shown;    // those of the frame last shown
};

// Keeps one call, and its text. A clear starts the list afresh.
void add(List& list, const Call& call, std::string_view text);

// The header's drawing calls, kept: ClearBackground, DrawLine, DrawRectangle and DrawText (a
// null text is no call).
void keep_clear(List& list, Color color);
void keep_line(List& list, int start_x, int start_y, int end_x, int end_y, Color color);
void keep_rectangle(List& list, int x, int y, int width, int height, Color color);
void keep_text(List& list, const char* text, int x, int y, int font_size, Color color);

// Draws the calls kept, in order.
void draw(const List& list, canvas::Canvas& canvas);

// Whether both lists decide their pictures and are the same.
bool same_picture(const List& one, const List& other);

// Empty again, for the next frame; the room stays.
void reset(List& list);

// Ends the frame being drawn: draws its calls on the canvas and keeps them as the frame last
// shown, unless they are that frame's and the canvas still holds it. Says whether it drew. The
// next frame's list starts empty, in the room of the list it replaces, so a steady game takes
// nothing from the heap.
bool draw_frame(Frames& frames, canvas::Canvas& canvas, bool canvas_holds_shown_frame);

}  // namespace drawing_list
