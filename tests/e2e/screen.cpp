/*
 * Turns a picture at the game's own size into sets of cells, and checks it against the expected
 * squares, grid and labels. The cell readers sample only the centre of each cell, while the
 * mismatch checks scan whole regions and return the first difference as text. playfield_mismatch
 * covers x = 0 to 200 and panel_mismatch the columns right of that, so a full check of the window
 * needs both. squares_of builds the map that playfield_mismatch takes from a plain set of cells.
 */
#include "screen.hpp"

#include <algorithm>
#include <sstream>

namespace e2e {
namespace {

// The centre lies ten pixels in from the left and top edges, clear of the grid lines, which run
// along multiples of CELL.
Rgb centre_of(const Picture& picture, int left, int top) { return picture.at(left + CELL / 2, top + CELL / 2); }

// Far ends count as on the line here too, so playfield_mismatch has to ask at_line_end first.
bool on_grid_line(int x, int y) {
    const bool vertical = x % CELL == 0 && x < COLUMNS * CELL && y <= ROWS * CELL;
    const bool horizontal = y % CELL == 0 && y < ROWS * CELL && x <= COLUMNS * CELL;
    return vertical || horizontal;
}

// A line's far end (x = 200 on a horizontal line, y = 400 on a vertical one) may be drawn or
// not: a one-pixel line between two points need not cover its end point.
bool at_line_end(int x, int y) {
    return (x == COLUMNS * CELL && y % CELL == 0 && y < ROWS * CELL) ||
           (y == ROWS * CELL && x % CELL == 0 && x < COLUMNS * CELL);
}

std::string at(int x, int y, Rgb seen, const char* expected) {
    std::ostringstream text;
    text << "pixel (" << x << ", " << y << ") is " << seen << ", expected " << expected;
    return text.str();
}

}  // namespace

// The set is ordered by row first, so its first cell need not be the leftmost and every cell is
// looked at.
int leftmost_column(const Cells& cells) {
    int column = COLUMNS;
    for (const CellAt& cell : cells) column = std::min(column, cell.column);
    return column;
}

std::string describe(const Cells& cells) {
    std::ostringstream text;
    for (const CellAt& cell : cells) text << "(r" << cell.row << ",c" << cell.column << ") ";
    return text.str();
}

Cells playfield_cells(const Picture& picture, Rgb colour) {
    Cells found;
    for (int row = 0; row < ROWS; ++row) {
        for (int column = 0; column < COLUMNS; ++column) {
            if (centre_of(picture, column * CELL, row * CELL) == colour) found.insert({row, column});
        }
    }
    return found;
}

Cells preview_cells(const Picture& picture) {
    Cells found;
    for (int row = 0; row < PREVIEW_SIZE; ++row) {
        for (int column = 0; column < PREVIEW_SIZE; ++column) {
            if (centre_of(picture, PANEL_X + column * CELL, PREVIEW_Y + row * CELL) == colour::DARKGREEN) {
                // Rows and columns count from the preview's own corner, not the playfield's.
                found.insert({row, column});
            }
        }
    }
    return found;
}

bool square_is(const Picture& picture, int left, int top, Rgb colour) {
    for (int y = top; y < top + CELL; ++y) {
        for (int x = left; x < left + CELL; ++x) {
            if (picture.at(x, y) != colour) return false;
        }
    }
    return true;
}

std::string playfield_mismatch(const Picture& picture, const std::map<CellAt, Rgb>& squares) {
    for (int y = 0; y < WINDOW_HEIGHT; ++y) {
        for (int x = 0; x <= COLUMNS * CELL; ++x) {
            const Rgb seen = picture.at(x, y);
            // The bounds keep x = 200 and y = 400 from being looked up as column 10 or row 20.
            // Squares outside the field, such as those in negative rows, are never looked up and
            // so have no effect.
            const auto square = x < COLUMNS * CELL && y < ROWS * CELL ? squares.find({y / CELL, x / CELL}) : squares.end();
            if (square != squares.end()) {
                if (seen != square->second) return at(x, y, seen, "the colour of the square drawn there");
            } else if (at_line_end(x, y)) {
                if (seen != colour::DARKGRAY && seen != colour::BLACK) return at(x, y, seen, "DARKGRAY or BLACK");
            } else if (on_grid_line(x, y)) {
                if (seen != colour::DARKGRAY) return at(x, y, seen, "DARKGRAY (grid)");
            } else if (seen != colour::BLACK) {
                return at(x, y, seen, "BLACK");
            }
        }
    }
    return {};
}

std::string panel_mismatch(const Picture& picture, const Cells& preview, const std::vector<int>& text_rows) {
    const auto in_text_row = [&text_rows](int x, int y) {
        if (x < PANEL_X) return false;
        for (const int row : text_rows) {
            if (y >= row && y < row + LABEL_HEIGHT) return true;
        }
        return false;
    };
    const auto in_preview_cell = [&preview](int x, int y) {
        // Integer division rounds toward zero, so without this guard x = 230 would give (230 -
        // 240) / 20 = 0 and count as preview column 0.
        if (x < PANEL_X || y < PREVIEW_Y) return false;
        return preview.count({(y - PREVIEW_Y) / CELL, (x - PANEL_X) / CELL}) != 0 && x < PANEL_X + PREVIEW_SIZE * CELL &&
               y < PREVIEW_Y + PREVIEW_SIZE * CELL;
    };
    // An all BLACK label row would pass the pixel scan below, so missing text is looked for first.
    for (const int row : text_rows) {
        if (!shows_text(picture, row)) return "the label row at y = " + std::to_string(row) + " shows no text";
    }
    for (int y = 0; y < WINDOW_HEIGHT; ++y) {
        for (int x = COLUMNS * CELL + 1; x < WINDOW_WIDTH; ++x) {
            const Rgb seen = picture.at(x, y);
            if (in_preview_cell(x, y)) {
                if (seen != colour::DARKGREEN) return at(x, y, seen, "DARKGREEN (preview)");
            } else if (in_text_row(x, y)) {
                if (seen != colour::WHITE && seen != colour::BLACK) return at(x, y, seen, "WHITE or BLACK (label)");
            } else if (seen != colour::BLACK) {
                return at(x, y, seen, "BLACK");
            }
        }
    }
    return {};
}

bool shows_text(const Picture& picture, int label_y) {
    for (int y = label_y; y < label_y + LABEL_HEIGHT; ++y) {
        for (int x = PANEL_X; x < WINDOW_WIDTH; ++x) {
            if (picture.at(x, y) == colour::WHITE) return true;
        }
    }
    return false;
}

// Pixels go row by row from PANEL_X to the window's right edge, 120 x 20 = 2400 in all, so two
// equal vectors mean the same text in the same place.
std::vector<Rgb> label_pixels(const Picture& picture, int label_y) {
    std::vector<Rgb> pixels;
    for (int y = label_y; y < label_y + LABEL_HEIGHT; ++y) {
        for (int x = PANEL_X; x < WINDOW_WIDTH; ++x) pixels.push_back(picture.at(x, y));
    }
    return pixels;
}

std::map<CellAt, Rgb> squares_of(const Cells& cells, Rgb colour) {
    std::map<CellAt, Rgb> squares;
    for (const CellAt& cell : cells) squares[cell] = colour;
    return squares;
}

}  // namespace e2e
