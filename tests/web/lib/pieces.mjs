// The seven kinds of piece as a player sees them appear: each kind's matrix, where its cells
// stand on the board, how a clockwise turn changes it, and which kind a set of cells shows.
import { Cells } from './screen.mjs';

export const KINDS = {
    I: [[0, 0, 0, 0], [1, 1, 1, 1], [0, 0, 0, 0], [0, 0, 0, 0]],
    O: [[1, 1], [1, 1]],
    T: [[0, 1, 0], [1, 1, 1], [0, 0, 0]],
    S: [[0, 1, 1], [1, 1, 0], [0, 0, 0]],
    Z: [[1, 1, 0], [0, 1, 1], [0, 0, 0]],
    J: [[1, 0, 0], [1, 1, 1], [0, 0, 0]],
    L: [[0, 0, 1], [1, 1, 1], [0, 0, 0]],
};

export const SPAWN_COLUMN = 4;  // board column of a new piece's matrix column 0

export function turnedClockwise(matrix) {
    const size = matrix.length;
    return matrix.map((row, r) => row.map((_, c) => matrix[size - 1 - c][r]));
}

// The board cells of the matrix with its top-left corner at column x, row y.
export function cellsOf(matrix, x, y) {
    const cells = new Cells();
    matrix.forEach((row, r) => row.forEach((filled, c) => {
        if (filled) cells.add(y + r, x + c);
    }));
    return cells;
}

// A piece on the board: its kind, its matrix as it is now, and the matrix's top-left corner.
export class Piece {
    constructor(kind, matrix, x = SPAWN_COLUMN, y = 0) {
        this.kind = kind;
        this.matrix = matrix;
        this.x = x;
        this.y = y;
    }

    cells() {
        return cellsOf(this.matrix, this.x, this.y);
    }

    moved(columns, rows) {
        return new Piece(this.kind, this.matrix, this.x + columns, this.y + rows);
    }

    turned() {
        return new Piece(this.kind, turnedClockwise(this.matrix), this.x, this.y);
    }
}

// The unturned piece whose cells these are, wherever it stands; null if no kind's are.
export function recogniseUnturned(cells) {
    const shown = cells.list();
    if (shown.length === 0) return null;
    for (const [kind, matrix] of Object.entries(KINDS)) {
        const atOrigin = cellsOf(matrix, 0, 0).list();
        if (atOrigin.length !== shown.length) continue;
        // The first cell in row order fixes where the matrix must stand.
        const x = shown[0].column - atOrigin[0].column;
        const y = shown[0].row - atOrigin[0].row;
        if (cellsOf(matrix, x, y).equals(cells)) return new Piece(kind, matrix, x, y);
    }
    return null;
}

// The kind whose new matrix these preview cells are; null if none.
export function recognisePreview(cells) {
    for (const [kind, matrix] of Object.entries(KINDS)) {
        if (cellsOf(matrix, 0, 0).equals(cells)) return kind;
    }
    return null;
}

export const leftmost = (cells) => Math.min(...cells.list().map((cell) => cell.column));
export const rightmost = (cells) => Math.max(...cells.list().map((cell) => cell.column));
export const lowest = (cells) => Math.max(...cells.list().map((cell) => cell.row));
