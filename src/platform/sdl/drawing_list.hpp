// The frame's drawing calls, kept until EndDrawing instead of drawn at once, so that a frame the
// same as the one last shown costs neither drawing nor sending. ClearBackground covers every
// pixel, so from a clear on the calls alone decide the picture: a clear starts the list afresh,
// and two frames whose lists are equal, call for call with the same arguments and texts, are the
// same picture. A frame that draws before its first clear, or more than the list holds, is drawn
// as its calls come and compared by its pixels instead.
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

// One call: a line's two ends, a rectangle's corner and size, or a text's corner and size.
struct Call {
    Kind kind = Kind::clear;
    Color color{};
    std::int32_t a = 0;
    std::int32_t b = 0;
    std::int32_t c = 0;
    std::int32_t d = 0;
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

// Takes one call: keeps it, or draws it on the canvas once the list is full. A clear starts the
// list afresh.
void add(List& list, const Call& call, std::string_view text, canvas::Canvas& canvas);

// Draws the calls kept, in order.
void draw(const List& list, canvas::Canvas& canvas);

// Whether both lists decide their pictures and are the same.
bool same_picture(const List& one, const List& other);

// Empty again, for the next frame.
void reset(List& list);

}  // namespace drawing_list
