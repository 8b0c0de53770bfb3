// The words a frame draws (its DrawText calls: the score, "Paused", "Game Over"), as a reader of
// the screen is told them: one a line, in the order drawn, passed on only when they differ from
// those last passed on, so that a game at rest tells nothing.
#pragma once

#include <string>

#include "drawing_list.hpp"

namespace frame_texts {

struct Told {
    std::string lines;    // the texts last told, one a line, with no line feed after the last
    std::string reading;  // room for a frame's texts while they are compared with those

    Told();  // with the room of the drawing list's texts in both, so that a frame allocates nothing
};

// Reads the frame's texts from its list and says whether they differ from those told last; if
// they do, they are now told.lines.
bool take_changed(Told& told, const drawing_list::List& list);

}  // namespace frame_texts
