/*
 * Joins a frame's texts into one string and swaps it with the last one told when they differ, so
 * both buffers keep their room.
 */
#include "frame_texts.hpp"

#include <string_view>
#include <utility>

namespace frame_texts {

Told::Told() {
    lines.reserve(drawing_list::TEXT_CAPACITY);
    reading.reserve(drawing_list::TEXT_CAPACITY);
}

bool take_changed(Told& told, const drawing_list::List& list) {
    const std::string_view texts = list.text;
    told.reading.clear();
    // A flag, not a test for an empty string: an empty first text followed by "A" must still give
    // a line feed before "A".
    bool first = true;
    for (const drawing_list::Call& call : list.calls) {
        if (call.kind != drawing_list::Kind::text) continue;
        if (!first) told.reading.push_back('\n');
        told.reading.append(texts.substr(call.text_at, call.text_length));
        first = false;
    }
    if (told.reading == told.lines) return false;
    std::swap(told.reading, told.lines);
    return true;
}

}  // namespace frame_texts
