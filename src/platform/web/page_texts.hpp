// The game's words for a screen reader: the page keeps the texts of the frame last shown (the
// score, "Paused", "Game Over") in a polite live region beside the canvas, unseen, one element a
// line, so that a reader tells each line as it changes.
#pragma once

#include <string_view>

namespace page_texts {

// The frame's texts, one a line, which differ from those told last.
void tell(std::string_view lines);

}  // namespace page_texts
