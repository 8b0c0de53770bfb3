// Time in the page as a player meets it: a row filled by a piece that gravity locks writes
// "Lines cleared: 1" on the console; a stack that reaches the top ends the game, and a new one
// starts by itself 1.5 s of the game's frames later; a page hidden for a few seconds comes back
// as it was, waiting for the player, with no burst of gravity steps for the time it was away,
// whether the browser froze it meanwhile or only slowed its timers; and a page whose frames all
// run long still answers. On the way, the words a screen reader is told: "Paused", the score,
// "Game Over", each as it shows, and nothing more in frames whose words did not change.
import assert from 'node:assert/strict';
import { setTimeout as sleep } from 'node:timers/promises';
import test from 'node:test';

import { GamePage, GENEROUS_WAIT_MS, TEST_OPTIONS, sharedEngine } from './lib/session.mjs';
import { recognisePreview } from './lib/pieces.mjs';
import { bestPlacement, fullRows } from './lib/row_filler.mjs';
import { pretendVisibility, tapsInThePage } from './lib/seeming_hidden.mjs';
import { FRAME_MS, drivenClock, holdClock, stepFrame } from './lib/driven_clock.mjs';
import { countTextWrites, spoken, waitUntilSpoken } from './lib/game_texts.mjs';
import {
    COLUMNS, NEXT_LABEL_Y, SCORE_LABEL_Y, STATE_LABEL_Y, colour, labelPixels, panelMismatch, playfieldCells,
    playfieldMismatch, previewCells, showsText,
} from './lib/screen.mjs';

// The browser keeps a page it navigates away from, hidden and frozen, and shows it again on
// Back: a headless browser's one way of hiding a page and showing it again (playwright keeps
// Chromium from keeping pages unless told).
const shared = sharedEngine(test, { backForwardCache: true });

const GRAVITY_INTERVAL_S = 0.5;
const POINTS_PER_ROW = 100;

async function withGame(options, body) {
    const game = await GamePage.open(shared, options);
    try {
        assert.ok(await game.waitForPiece(), `no piece showed: ${await game.showing()}`);
        await body(game);
    } finally {
        await game.close();
    }
}

const showsCells = (game, green, red) => game.waitForFrame((picture) =>
    playfieldCells(picture, colour.GREEN).equals(green) && playfieldCells(picture, colour.RED).equals(red));

// Plays the paused game until the falling piece rests where it completes a row, brought there by
// Down, so that the next gravity step locks it. Returns the rows it completes.
async function bringAPieceToCompleteARow(game) {
    for (let pieceNumber = 0; pieceNumber < 60; ++pieceNumber) {
        const picture = await game.frame();
        const filled = playfieldCells(picture, colour.RED);
        let piece = GamePage.unturnedPiece(picture);
        assert.ok(piece, await game.showing());
        const place = bestPlacement(filled, piece);
        assert.ok(place, `the piece cannot move: ${await game.showing()}`);

        for (let turn = 0; turn < place.turns; ++turn) {
            await game.tap('ArrowUp');
            piece = piece.turned();
            assert.ok(await showsCells(game, piece.cells(), filled), `after Up: ${await game.showing()}`);
        }
        const step = Math.sign(place.shift);
        for (let shift = 0; shift !== place.shift; shift += step) {
            await game.tapWithinFrame(step < 0 ? 'ArrowLeft' : 'ArrowRight');
            piece = piece.moved(step, 0);
            assert.ok(await showsCells(game, piece.cells(), filled), `after a move: ${await game.showing()}`);
        }

        const after = filled.union(place.landed.cells());
        if (place.completesRow) {
            await game.press('ArrowDown');
            const resting = await showsCells(game, place.landed.cells(), filled);
            await game.release('ArrowDown');
            assert.ok(resting, `Down held: ${await game.showing()}`);
            return fullRows(after);
        }
        await game.tap('Space');
        const droppedIn = await game.waitForFrame((shown) =>
            playfieldCells(shown, colour.RED).equals(after) && GamePage.unturnedPiece(shown) !== null);
        assert.ok(droppedIn, `after Space, expected RED ${after}\n${await game.showing()}`);
    }
    assert.fail('no row filled up');
}

test('a row filled by a piece that gravity locks writes "Lines cleared: 1" on the console, and the score is told', TEST_OPTIONS, () =>
    withGame({}, async (game) => {
        await waitUntilSpoken(game, ['Next piece:', 'Score: 0'], 'as the game starts');
        await game.togglePause(true);
        await waitUntilSpoken(game, ['Next piece:', 'Score: 0', 'Paused'], 'after P');
        const rows = await bringAPieceToCompleteARow(game);
        const settled = playfieldCells(await game.frame(), colour.RED);
        assert.equal(game.console.filter(({ text }) => text.startsWith('Lines cleared: ')).length, 0,
            'a line before gravity locked the piece (Space drops write none)');
        await game.tap('KeyP');  // gravity resumes, and its next step locks the piece

        const reported = await game.waitForConsole(({ text }) => text.startsWith('Lines cleared: '));
        assert.ok(reported, `no report line; the console:\n${game.consoleText()}`);
        assert.deepEqual(reported, { type: 'log', text: `Lines cleared: ${rows}` });
        // The rows are gone from the screen and the game goes on.
        const leftOver = settled.size + 4 - rows * COLUMNS;
        const shown = await game.waitForFrame((picture) =>
            playfieldCells(picture, colour.RED).size === leftOver && playfieldCells(picture, colour.GREEN).size > 0);
        assert.ok(shown, await game.showing());
        await waitUntilSpoken(game, ['Next piece:', `Score: ${rows * POINTS_PER_ROW}`], 'after the row was cleared');
        await sleep(500);
        assert.equal(game.console.filter(({ text }) => text.startsWith('Lines cleared: ')).length, 1, game.consoleText());
        assert.deepEqual(game.errors, []);
    }));

const gameOverShows = (picture) => showsText(picture, STATE_LABEL_Y) && playfieldCells(picture, colour.GREEN).size === 0 &&
    playfieldCells(picture, colour.RED).size === 0 && previewCells(picture).size === 0;

// The page's clock moves a frame at a time while the game is played to its end, so that the time
// from "Game Over" to the new game is counted in the game's own frames, whatever the machine's
// speed: three more gravity steps see the stack over the top before the game starts again, 1.5 s
// of frames, give or take the part of a frame that each step leaves over. In every one of those
// frames, the live region changes only if its words did.
test('a stack to the top ends the game, and a new one follows by itself 1.5 s later', TEST_OPTIONS, () =>
    withGame({ init: [drivenClock, countTextWrites] }, async (game) => {
        const first = await game.frame();
        await holdClock(game);
        let frames = 0;
        let said = await spoken(game);
        const nextFrame = async () => {
            await stepFrame(game);
            frames += 1;
            const now = await spoken(game);
            if (JSON.stringify(now.lines) === JSON.stringify(said.lines)) {
                assert.equal(now.writes, said.writes, `the live region changed in frame ${frames}, its words ${JSON.stringify(now.lines)} the same`);
            }
            said = now;
            return game.frame();
        };

        // Drop piece after piece where it appears until the game is over: a drop shows in the
        // next frame, the collision of the piece after it with the next gravity step.
        const framesPerStep = Math.ceil(GRAVITY_INTERVAL_S * 1000 / FRAME_MS);
        let over = null;
        let overAt = 0;
        for (let drop = 0; drop < 200 && !over; ++drop) {
            const red = playfieldCells(await game.frame(), colour.RED);
            await game.tapWithinFrame('Space');
            for (let frame = 0; frame <= framesPerStep; ++frame) {
                const now = await nextFrame();
                if (gameOverShows(now)) {
                    over = now;
                    overAt = frames;
                    break;
                }
                if (!playfieldCells(now, colour.RED).equals(red)) break;
            }
        }
        assert.ok(over, 'no "Game Over" after 200 drops');
        assert.deepEqual(said.lines.slice(-1), ['Game Over'], 'the live region at "Game Over"');
        // Only the grid and the texts: no settled cells, no piece, no preview.
        assert.equal(playfieldMismatch(over, new Map()), '');
        assert.equal(panelMismatch(over, previewCells(over), [NEXT_LABEL_Y, SCORE_LABEL_Y, STATE_LABEL_Y]), '');

        const expectedS = 3 * GRAVITY_INTERVAL_S;
        const frameS = FRAME_MS / 1000;
        let fresh = null;
        while (!fresh && (frames - overAt) * frameS <= expectedS + frameS) {
            const now = await nextFrame();
            if (!showsText(now, STATE_LABEL_Y) && playfieldCells(now, colour.RED).size === 0 && GamePage.unturnedPiece(now) !== null) {
                fresh = now;
            } else {
                assert.ok(gameOverShows(now), `neither "Game Over" nor a new game ${frames - overAt} frames after "Game Over"`);
            }
        }
        const afterS = (frames - overAt) * frameS;
        assert.ok(fresh, `no new game within ${afterS.toFixed(3)} s of "Game Over"`);
        assert.ok(Math.abs(afterS - expectedS) <= frameS, `the new game came ${afterS.toFixed(3)} s after "Game Over"`);
        assert.ok(recognisePreview(previewCells(fresh)));
        assert.equal(labelPixels(fresh, SCORE_LABEL_Y), labelPixels(first, SCORE_LABEL_Y), 'the score is not 0 again');
        assert.deepEqual(said.lines, ['Next piece:', 'Score: 0'], 'the live region in the new game');
    }));

test('a page hidden for a few seconds comes back as it was, with no burst of steps', TEST_OPTIONS, () =>
    withGame({ init: recordVisibility }, async (game) => {
        const before = await game.frame();
        const piece = GamePage.unturnedPiece(before);
        assert.ok(piece, await game.showing());

        await game.evaluate(() => { window.keptFromBefore = true; });
        await game.goto('about:blank');
        await sleep(4000);
        // Back once the call has answered: a navigation that came first would take the answer
        // with the page it ran in, as it may on a busy machine.
        await game.evaluate(() => { setTimeout(() => history.back(), 0); });
        // Back, the page is either the one kept or a new load of it, without the mark.
        const back = await game.waitFor((url) => {
            if (location.href !== url) return null;  // not back yet
            if (window.keptFromBefore !== true) return { kept: false };
            return window.visibilitySeen.includes('pageshow persisted') && { kept: true };
        }, game.url);
        assert.ok(back, 'the page did not come back');
        assert.ok(back.kept, 'the page was not kept while away, but loaded again');
        const marks = await game.evaluate(() => window.visibilityMarks);
        assert.deepEqual(marks.map(({ state }) => state), ['hidden', 'visible'], 'the page was not hidden and shown');
        const awayS = (marks[1].at - marks[0].at) / 1000;
        assert.ok(awayS >= 3.5, `hidden for only ${awayS} s`);
        // Back, the game waits for the player: a click on it goes on.
        await game.waitForVisible('#go-on');
        await game.click('#screen');
        assert.ok(await game.waitFor(() => document.getElementById('go-on').hidden), 'a click on the game did not go on');

        // Gravity may only have had the time the page was shown: before it was hidden and since it
        // came back; and a step may have been nearly due when the frame read first was drawn,
        // a frame or more before it was read.
        const stepsAllowed = (picture) =>
            Math.floor(((marks[0].at - before.readAt) + (picture.readAt - marks[1].at)) / 1000 / GRAVITY_INTERVAL_S) + 2;
        const check = async (picture, when) => {
            const now = GamePage.unturnedPiece(picture);
            assert.ok(now && now.kind === piece.kind && now.x === piece.x && now.y >= piece.y,
                `${when}, the piece is not the one that fell before: ${playfieldCells(picture, colour.GREEN)}`);
            assert.ok(now.y - piece.y <= stepsAllowed(picture),
                `${when}, the piece fell ${now.y - piece.y} rows, more than the ${stepsAllowed(picture)} steps of the time shown`);
        };
        await check(await game.frame(), 'as soon as it is shown');
        const end = Date.now() + 1500;
        while (Date.now() < end) await check(await game.frame(), 'over the next 1.5 s');
        assert.deepEqual(game.errors, []);
    }));

// A hidden tab whose timers still run, as a browser's is, slowed down: the page seems hidden to
// its scripts (a headless browser never hides a tab itself) for a few seconds, hidden just as a
// gravity step is shown, so that gravity had next to no time of its own when it was.
test('a page that seems hidden while its timers run stands still, and goes on after as it was', TEST_OPTIONS, () =>
    withGame({ init: [pretendVisibility, tapsInThePage] }, async (game) => {
        const { lastUnchangedAt, hiddenAt } = await game.evaluate(() => new Promise((resolve) => {
            const canvas = document.getElementById('screen');
            const context = canvas.getContext('2d');
            const shown = () => context.getImageData(0, 0, canvas.width, canvas.height).data;
            const first = shown();
            let unchangedAt = performance.now();
            const look = () => {
                const at = performance.now();
                const now = shown();
                if (now.every((byte, i) => byte === first[i])) {
                    unchangedAt = at;
                    setTimeout(look, 2);
                    return;
                }
                resolve({ lastUnchangedAt: unchangedAt, hiddenAt: window.seemHidden(true) });
            };
            look();
        }));
        const atHiding = await game.frame();
        const piece = GamePage.unturnedPiece(atHiding);
        assert.ok(piece, await game.showing());

        const hiddenUntil = Date.now() + 3000;
        while (Date.now() < hiddenUntil) {
            const picture = await game.frame();
            assert.ok(picture.rgba.equals(atHiding.rgba),
                `the picture changed while hidden, ${((picture.readAt - hiddenAt) / 1000).toFixed(2)} s after: ` +
                `${playfieldCells(picture, colour.GREEN)}, was ${playfieldCells(atHiding, colour.GREEN)}`);
            await sleep(50);
        }
        // Shown again, and gone on with at once.
        const shownAt = await game.evaluate(() => {
            window.seemHidden(false);
            window.tapTheGame();
            return performance.now();
        });

        // What gravity can have gathered since the step before hiding: the time shown before
        // hiding, and the part of a frame that the step left over (a frame's length, with room
        // for a loaded machine); and since it came back, the time shown since.
        const gatheredBeforeS = (hiddenAt - lastUnchangedAt) / 1000 + 0.2;
        const stepsAllowed = (picture) => Math.floor((gatheredBeforeS + (picture.readAt - shownAt) / 1000) / GRAVITY_INTERVAL_S);
        const steps = [];  // [the page's clock of the last frame read before a row more, of the first after]
        let previous = atHiding;
        let rows = 0;
        const end = Date.now() + 1500;
        while (Date.now() < end) {
            const picture = await game.frame();
            const now = GamePage.unturnedPiece(picture);
            const sinceS = ((picture.readAt - shownAt) / 1000).toFixed(2);
            assert.ok(now && now.kind === piece.kind && now.x === piece.x && now.y >= piece.y + rows,
                `${sinceS} s after it was shown, the piece is not the one that fell before: ${playfieldCells(picture, colour.GREEN)}`);
            assert.ok(now.y - piece.y <= stepsAllowed(picture),
                `${sinceS} s after it was shown, the piece fell ${now.y - piece.y} rows, more than the ` +
                `${stepsAllowed(picture)} steps of the time shown`);
            if (now.y - piece.y > rows) {
                steps.push([previous.readAt, picture.readAt]);
                rows = now.y - piece.y;
            }
            previous = picture;
        }
        assert.ok(steps.length >= 2 && steps.length === rows,
            `${rows} rows in ${steps.length} steps in the 1.5 s after it was shown: gravity did not go on a step at a time`);
        // Gravity's steps are half a second apart (less a frame's leftover, with room for a
        // loaded machine); at most the time between the reads around each step.
        const apartS = (steps[1][1] - steps[0][0]) / 1000;
        assert.ok(apartS >= GRAVITY_INTERVAL_S - 0.2, `the second step after it was shown came within ${apartS.toFixed(2)} s of the first`);
        assert.deepEqual(game.errors, []);
    }));

// Back from a hidden tab, the game waits for the player under a line that says so: the page's
// clock stands, so gravity moves nothing over two of its steps' worth of frames of it, nor at
// the repeats of a key held since before, until a key pressed, which only goes on; the key
// after it acts. The clock is the test's, so that the frames
// are the page's own, whatever the machine's speed. At the first load there is no such line.
test('back from a hidden tab, gravity stands until a key, which only goes on', TEST_OPTIONS, () =>
    withGame({ init: [pretendVisibility, drivenClock] }, async (game) => {
        assert.equal((await game.element('#go-on')).visible, false, 'the line to go on shows at the first load');
        const piece = GamePage.unturnedPiece(await game.frame());
        await holdClock(game);
        await game.evaluate(() => {
            window.seemHidden(true);
            window.seemHidden(false);
        });
        const line = await game.waitForVisible('#go-on');
        assert.equal(line.text, 'Tap or press a key to go on');
        const canvas = (await game.element('#screen')).box;
        assert.ok(line.box.x >= canvas.x && line.box.x + line.box.width <= canvas.x + canvas.width &&
            line.box.y >= canvas.y && line.box.y + line.box.height <= canvas.y + canvas.height, 'the line is not over the game');

        // A game going on would take each frame as it comes, and two steps of gravity in all.
        const framesPerStep = Math.ceil(GRAVITY_INTERVAL_S * 1000 / FRAME_MS);
        for (let frame = 0; frame < 2 * framesPerStep; ++frame) {
            await game.evaluate((ms) => window.drivenClock.advance(ms), FRAME_MS);
            await sleep(5);
        }
        const waited = GamePage.unturnedPiece(await game.frame());
        assert.deepEqual(waited, piece, 'the piece moved while the game waited for the player');
        // A key held since before the page was hidden, as the system repeats it (Ctrl, still held
        // from the keys that brought the tab back): the player pressed nothing, and the game waits.
        const heldKeyWentOn = await game.evaluate(() => {
            document.getElementById('screen').dispatchEvent(new KeyboardEvent('keydown',
                { code: 'ControlLeft', key: 'Control', ctrlKey: true, repeat: true, bubbles: true, cancelable: true }));
            return document.getElementById('go-on').hidden;
        });
        assert.equal(heldKeyWentOn, false, 'a held key\'s repeat went on');

        // The key goes on, and the game's next frame neither moves the piece nor makes up for the
        // frames it waited (a step may have been due in it: a row at most).
        assert.equal(await game.tapWithinFrame('ArrowLeft'), true, 'the key that went on was not kept from the browser');
        assert.ok(await game.waitFor(() => document.getElementById('go-on').hidden), 'the line stayed after the key');
        await stepFrame(game);
        const gone = GamePage.unturnedPiece(await game.frame());
        assert.ok(gone && gone.x === piece.x && gone.y - piece.y <= 1,
            `a frame after the key that went on, the piece is at column ${gone?.x} row ${gone?.y}, was ${piece.x} ${piece.y}`);

        await game.tapWithinFrame('ArrowLeft');
        await stepFrame(game);
        const moved = GamePage.unturnedPiece(await game.frame());
        assert.ok(moved && moved.x === piece.x - 1, `the key after it did not move the piece: column ${moved?.x}, was ${piece.x}`);
        assert.deepEqual(game.errors, []);
    }));

// A page that loads in a tab not shown yet has had no game in view: shown, the game starts at once,
// with no line to go on.
test('a page loaded hidden starts its game once shown, without waiting for a key', TEST_OPTIONS, async () => {
    const game = await GamePage.open(shared, { init: [pretendVisibility, () => window.seemHidden(true)] });
    try {
        await game.evaluate(() => window.seemHidden(false));
        const piece = await game.waitForPiece();
        assert.ok(piece, `no piece showed: ${await game.showing()}`);
        const start = GamePage.unturnedPiece(piece);
        const fallen = await game.waitForFrame((picture) => (GamePage.unturnedPiece(picture)?.y ?? -1) > start.y);
        assert.ok(fallen, `gravity stood after the page was first shown: ${await game.showing()}`);
        assert.equal((await game.element('#go-on')).visible, false, 'the line to go on showed');
    } finally {
        await game.close();
    }
});

// Run in the page before its own scripts: its visibility changes with the page's clock, and
// whether it came back from the browser's keeping or was loaded again.
function recordVisibility() {
    window.visibilityMarks = [];
    window.visibilitySeen = [];
    document.addEventListener('visibilitychange', () =>
        window.visibilityMarks.push({ state: document.visibilityState, at: performance.now() }));
    window.addEventListener('pageshow', (event) => window.visibilitySeen.push(event.persisted ? 'pageshow persisted' : 'pageshow'));
}

// Every frame of a slow machine runs past its 1/30 s (the page's clock made to leap ahead at
// each reading): the wait at a frame's end must still give the browser its turn, or the page
// would never paint, take a key or answer again.
test('a page whose frames all run long still answers, and the game goes on in it', TEST_OPTIONS, async () => {
    const game = await GamePage.open(shared, {
        init: () => {
            const realNow = performance.now.bind(performance);
            let ahead = 0;
            performance.now = () => {
                ahead += 50;
                return realNow() + ahead;
            };
        },
    });
    try {
        const answer = game.evaluate(() => document.title).catch(() => null);
        const answered = await Promise.race([answer, sleep(GENEROUS_WAIT_MS, null, { ref: false })]);
        assert.equal(answered, 'Plonko', 'the page stopped answering: the game never gave the browser a turn');
        const before = playfieldCells(await game.frame(), colour.GREEN);
        const later = await game.waitForFrame((picture) => !playfieldCells(picture, colour.GREEN).equals(before));
        assert.ok(later, 'the falling piece stood still in a page whose frames run long');
    } finally {
        await game.close();
    }
});
