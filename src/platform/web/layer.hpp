// The web layer's one record: everything it holds between the header's calls, which layer.cpp
// answers. The page has one canvas and the game one thread, so there is one record.
#pragma once

#include "canvas_element.hpp"
#include "drawing_list.hpp"
#include "frame_clock.hpp"
#include "keyboard.hpp"

struct LayerState {
    canvas_element::Element element;
    drawing_list::Frames drawing;
    keyboard::Keyboard keys;
    frame_clock::FrameClock clock;
};

LayerState& layer();
