// Reading a frame of the page's canvas as a player reads it: which cells of the playfield and of
// the preview are filled and in which colour, whether the grid is drawn as it should be, and
// whether a label row shows text. The layout is the game's own (src/renderer/renderer.hpp).

export const colour = {
    BLACK: [0, 0, 0],
    DARKGRAY: [80, 80, 80],
    RED: [230, 41, 55],
    GREEN: [0, 228, 48],
    DARKGREEN: [0, 117, 44],
    WHITE: [255, 255, 255],
};

export const WINDOW_WIDTH = 360;
export const WINDOW_HEIGHT = 410;
export const CELL = 20;
export const COLUMNS = 10;
export const ROWS = 20;
export const PANEL_X = 240;  // left edge of the labels and the preview
export const PREVIEW_Y = 20;  // top edge of the preview
export const PREVIEW_SIZE = 4;  // cells across and down
export const NEXT_LABEL_Y = 0;
export const SCORE_LABEL_Y = 100;
export const STATE_LABEL_Y = 200;  // "Paused" and "Game Over"
export const LABEL_HEIGHT = 20;

// One frame: RGBA bytes, row by row, and the page's clock when it was read.
export class Picture {
    constructor(width, height, rgba, readAt = 0) {
        this.width = width;
        this.height = height;
        this.rgba = rgba;
        this.readAt = readAt;
    }

    at(x, y) {
        const i = (y * this.width + x) * 4;
        return [this.rgba[i], this.rgba[i + 1], this.rgba[i + 2]];
    }

    is(x, y, rgb) {
        const i = (y * this.width + x) * 4;
        return this.rgba[i] === rgb[0] && this.rgba[i + 1] === rgb[1] && this.rgba[i + 2] === rgb[2];
    }
}

// A set of cells, each "row,column", compared by content.
export class Cells {
    constructor(cells = []) {
        this.keys = new Set(cells.map(({ row, column }) => `${row},${column}`));
    }

    add(row, column) {
        this.keys.add(`${row},${column}`);
        return this;
    }

    has(row, column) {
        return this.keys.has(`${row},${column}`);
    }

    get size() {
        return this.keys.size;
    }

    list() {
        return [...this.keys].map((key) => {
            const [row, column] = key.split(',').map(Number);
            return { row, column };
        }).sort((a, b) => a.row - b.row || a.column - b.column);
    }

    union(other) {
        const joined = new Cells();
        for (const key of this.keys) joined.keys.add(key);
        for (const key of other.keys) joined.keys.add(key);
        return joined;
    }

    equals(other) {
        return this.size === other.size && [...this.keys].every((key) => other.keys.has(key));
    }

    toString() {
        return this.list().map(({ row, column }) => `(r${row},c${column})`).join(' ') || '(none)';
    }
}

const centreIs = (picture, left, top, rgb) => picture.is(left + CELL / 2, top + CELL / 2, rgb);
const name = (rgb) => Object.keys(colour).find((key) => colour[key].every((v, i) => v === rgb[i])) ?? `rgb(${rgb})`;

// Playfield cells whose centre shows the colour.
export function playfieldCells(picture, rgb) {
    const found = new Cells();
    for (let row = 0; row < ROWS; ++row) {
        for (let column = 0; column < COLUMNS; ++column) {
            if (centreIs(picture, column * CELL, row * CELL, rgb)) found.add(row, column);
        }
    }
    return found;
}

// Preview cells (4 by 4 from (240, 20)) whose centre shows DARKGREEN.
export function previewCells(picture) {
    const found = new Cells();
    for (let row = 0; row < PREVIEW_SIZE; ++row) {
        for (let column = 0; column < PREVIEW_SIZE; ++column) {
            if (centreIs(picture, PANEL_X + column * CELL, PREVIEW_Y + row * CELL, colour.DARKGREEN)) found.add(row, column);
        }
    }
    return found;
}

// Whether every pixel of the cell square at (left, top) is the colour.
export function squareIs(picture, left, top, rgb) {
    for (let y = top; y < top + CELL; ++y) {
        for (let x = left; x < left + CELL; ++x) {
            if (!picture.is(x, y, rgb)) return false;
        }
    }
    return true;
}

function onGridLine(x, y) {
    const vertical = x % CELL === 0 && x < COLUMNS * CELL && y <= ROWS * CELL;
    const horizontal = y % CELL === 0 && y < ROWS * CELL && x <= COLUMNS * CELL;
    return vertical || horizontal;
}

// A line's far end (x = 200 on a horizontal line, y = 400 on a vertical one) may be drawn or
// not: a one-pixel line between two points need not cover its end point.
function atLineEnd(x, y) {
    return (x === COLUMNS * CELL && y % CELL === 0 && y < ROWS * CELL) ||
        (y === ROWS * CELL && x % CELL === 0 && x < COLUMNS * CELL);
}

const mismatchAt = (picture, x, y, expected) => `pixel (${x}, ${y}) is ${name(picture.at(x, y))}, expected ${expected}`;

// The playfield (0 to 200 across, 0 to 410 down) compared pixel by pixel with the grid and these
// cells in their colours drawn over it (a Map of "row,column" to a colour). Says where it
// differs; '' when it does not.
export function playfieldMismatch(picture, squares) {
    for (let y = 0; y < WINDOW_HEIGHT; ++y) {
        for (let x = 0; x <= COLUMNS * CELL; ++x) {
            const inBoard = x < COLUMNS * CELL && y < ROWS * CELL;
            const square = inBoard ? squares.get(`${Math.floor(y / CELL)},${Math.floor(x / CELL)}`) : undefined;
            if (square) {
                if (!picture.is(x, y, square)) return mismatchAt(picture, x, y, `${name(square)} (a square)`);
            } else if (atLineEnd(x, y)) {
                if (!picture.is(x, y, colour.DARKGRAY) && !picture.is(x, y, colour.BLACK)) {
                    return mismatchAt(picture, x, y, 'DARKGRAY or BLACK');
                }
            } else if (onGridLine(x, y)) {
                if (!picture.is(x, y, colour.DARKGRAY)) return mismatchAt(picture, x, y, 'DARKGRAY (grid)');
            } else if (!picture.is(x, y, colour.BLACK)) {
                return mismatchAt(picture, x, y, 'BLACK');
            }
        }
    }
    return '';
}

// Squares of one colour for playfieldMismatch.
export function squaresOf(cells, rgb) {
    return new Map(cells.list().map(({ row, column }) => [`${row},${column}`, rgb]));
}

// Whether the label row at y shows any WHITE pixel.
export function showsText(picture, labelY) {
    for (let y = labelY; y < labelY + LABEL_HEIGHT; ++y) {
        for (let x = PANEL_X; x < WINDOW_WIDTH; ++x) {
            if (picture.is(x, y, colour.WHITE)) return true;
        }
    }
    return false;
}

// The pixels of the label row at y, for comparing one frame's text with another's.
export function labelPixels(picture, labelY) {
    const pixels = [];
    for (let y = labelY; y < labelY + LABEL_HEIGHT; ++y) {
        for (let x = PANEL_X; x < WINDOW_WIDTH; ++x) pixels.push(picture.at(x, y).join(','));
    }
    return pixels.join(' ');
}

// The panel (x = 201 and on) compared with the preview cells given and the label rows that
// should show text: text rows hold WHITE pixels on BLACK, every other pixel is BLACK. Says where
// it differs; '' when it does not.
export function panelMismatch(picture, preview, textRows) {
    for (const row of textRows) {
        if (!showsText(picture, row)) return `the label row at y = ${row} shows no text`;
    }
    const inTextRow = (x, y) => x >= PANEL_X && textRows.some((row) => y >= row && y < row + LABEL_HEIGHT);
    const inPreviewCell = (x, y) => x >= PANEL_X && y >= PREVIEW_Y && x < PANEL_X + PREVIEW_SIZE * CELL &&
        y < PREVIEW_Y + PREVIEW_SIZE * CELL &&
        preview.has(Math.floor((y - PREVIEW_Y) / CELL), Math.floor((x - PANEL_X) / CELL));
    for (let y = 0; y < WINDOW_HEIGHT; ++y) {
        for (let x = COLUMNS * CELL + 1; x < WINDOW_WIDTH; ++x) {
            if (inPreviewCell(x, y)) {
                if (!picture.is(x, y, colour.DARKGREEN)) return mismatchAt(picture, x, y, 'DARKGREEN (preview)');
            } else if (inTextRow(x, y)) {
                if (!picture.is(x, y, colour.WHITE) && !picture.is(x, y, colour.BLACK)) {
                    return mismatchAt(picture, x, y, 'WHITE or BLACK (label)');
                }
            } else if (!picture.is(x, y, colour.BLACK)) {
                return mismatchAt(picture, x, y, 'BLACK');
            }
        }
    }
    return '';
}
