// The drawing calls, onto the frame's canvas. Without a window the canvas is empty and they
// do nothing.
#include <string_view>

#include "canvas.hpp"
#include "layer_state.hpp"
#include "raylib.h"

void ClearBackground(Color color) { canvas::clear(layer().canvas, color); }

void DrawLine(int startPosX, int startPosY, int endPosX, int endPosY, Color color) {
    canvas::draw_line(layer().canvas, startPosX, startPosY, endPosX, endPosY, color);
}

void DrawRectangle(int posX, int posY, int width, int height, Color color) {
    canvas::fill_rectangle(layer().canvas, posX, posY, width, height, color);
}

void DrawText(const char* text, int posX, int posY, int fontSize, Color color) {
    if (text == nullptr) return;
    canvas::draw_text(layer().canvas, std::string_view{text}, posX, posY, fontSize, color);
}
