// The game's words as a screen reader is told them: the lines of the page's live region, and
// how many changes the page has made to it since it loaded.
import assert from 'node:assert/strict';

// Run in the page before its own scripts: every change to the region is counted.
export function countTextWrites() {
    window.textWrites = 0;
    document.addEventListener('DOMContentLoaded', () => {
        new MutationObserver((records) => { window.textWrites += records.length; })
            .observe(document.getElementById('game-texts'), { childList: true, subtree: true, characterData: true });
    });
}

// { lines, writes }: the region's lines, and the changes counted (0 unless countTextWrites ran).
export function spoken(game) {
    return game.evaluate(() => ({
        lines: [...document.getElementById('game-texts').children].map((line) => line.textContent),
        writes: window.textWrites ?? 0,
    }));
}

// The region's lines once they are these; fails the test if they never are.
export async function waitUntilSpoken(game, lines, what) {
    const expected = JSON.stringify(lines);
    const said = await game.waitFor((expected) =>
        JSON.stringify([...document.getElementById('game-texts').children].map((line) => line.textContent)) === expected, expected);
    assert.ok(said, `${what}: the live region says ${JSON.stringify((await spoken(game)).lines)}, not ${expected}`);
}
