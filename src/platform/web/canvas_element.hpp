// The page's canvas (the element #screen of index.html) and the layer's pixels behind it. The
// frame is drawn with the core's own code into a buffer of the layer's, laid out as the
// canvas's image data is (red, green, blue, alpha bytes), and handed to the canvas whole; the
// canvas keeps it until the next one, so a frame the same as the one last shown is not handed
// over at all (core/drawing_list.hpp).
#pragma once

#include <cstdint>
#include <vector>

#include "canvas.hpp"

namespace canvas_element {

struct Element {
    bool open = false;                  // the canvas has its 2D context; false: every call does nothing
    std::vector<std::uint32_t> pixels;  // the frame, row after row
    canvas::Canvas canvas;              // drawing on the pixels
};

// Takes the page's canvas with its 2D context, at the size asked for, and the page's title.
// False when the page has no canvas or the browser gives it no 2D context.
bool open(Element& element, int width, int height, const char* title);

// Puts the pixels on the page's canvas.
void show(const Element& element);

// Lets go of the canvas and the pixels; the page keeps showing the frame last shown.
void close(Element& element);

}  // namespace canvas_element
