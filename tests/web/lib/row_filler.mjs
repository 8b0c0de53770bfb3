// Choosing where a piece goes so that a row fills up soon, the way a careful player stacks:
// low, flat and without covered holes. A test plays the game with it while it is paused, where
// nothing moves but what the keys move.
import { COLUMNS, ROWS } from './screen.mjs';
import { cellsOf } from './pieces.mjs';

// Whether the matrix fits at (x, y) between the walls, above the floor and on no filled cell;
// cells above the top row are clear.
export function fits(filled, matrix, x, y) {
    return cellsOf(matrix, x, y).list().every(({ row, column }) =>
        column >= 0 && column < COLUMNS && row < ROWS && !filled.has(row, column));
}

// The piece moved down as far as it fits.
export function dropped(filled, piece) {
    let landed = piece;
    while (fits(filled, landed.matrix, landed.x, landed.y + 1)) landed = landed.moved(0, 1);
    return landed;
}

// The rows of the cells that are full from wall to wall.
export function fullRows(cells) {
    const counts = new Map();
    for (const { row } of cells.list()) counts.set(row, (counts.get(row) ?? 0) + 1);
    return [...counts.values()].filter((count) => count === COLUMNS).length;
}

// A common rule of thumb for stacking: full rows are worth most, then a low, even stack with no
// holes under filled cells.
function merit(filled) {
    const top = new Array(COLUMNS).fill(ROWS);
    for (const { row, column } of filled.list()) {
        if (row >= 0 && row < top[column]) top[column] = row;
    }
    let height = 0;
    let holes = 0;
    let bumpiness = 0;
    for (let column = 0; column < COLUMNS; ++column) {
        height += ROWS - top[column];
        for (let row = top[column] + 1; row < ROWS; ++row) holes += filled.has(row, column) ? 0 : 1;
        if (column > 0) bumpiness += Math.abs(top[column] - top[column - 1]);
    }
    return 10 * fullRows(filled) - 0.51 * height - 3.6 * holes - 0.18 * bumpiness;
}

// The best of the places the piece can reach by turns, then shifts, then a drop:
// { turns, shift (negative is left), landed, completesRow }; null if it cannot move at all.
export function bestPlacement(filled, piece) {
    let best = null;
    let bestMerit = 0;
    let turned = piece;
    for (let turns = 0; turns < 4; ++turns) {
        if (turns > 0) {
            const next = turned.turned();
            if (!fits(filled, next.matrix, next.x, next.y)) break;
            turned = next;
        }
        for (const direction of [-1, 1]) {
            let shifted = turned;
            for (let shift = 0; ; shift += direction) {
                if (shift !== 0) {
                    if (!fits(filled, shifted.matrix, shifted.x + direction, shifted.y)) break;
                    shifted = shifted.moved(direction, 0);
                }
                const landed = dropped(filled, shifted);
                const after = filled.union(landed.cells());
                const value = merit(after);
                if (best === null || value > bestMerit) {
                    best = { turns, shift, landed, completesRow: fullRows(after) > 0 };
                    bestMerit = value;
                }
            }
        }
    }
    return best;
}
