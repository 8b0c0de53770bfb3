// The keys as a player uses them, by their place on the keyboard: Left and Right move the piece
// a column at a time, every frame while held, and stop at the walls; Up turns it once per press,
// however long it is held and however often the system repeats it; Down moves it down; Space
// drops it, once however long it is held; P pauses and resumes gravity. A tap shorter than a
// frame still counts once, the arrows and Space never scroll the page, they and F12 are kept
// from the browser and no other key is, a lost focus or a page that hides lets every key go, a
// key pressed while the game waits acts in the very next frame, and Escape does nothing. Most
// cases pause the game first: the keys still act, and gravity moves nothing in between, so
// every frame can be compared exactly with the one before.
import assert from 'node:assert/strict';
import { setTimeout as sleep } from 'node:timers/promises';
import test from 'node:test';

import { GamePage, TEST_OPTIONS, sharedEngine } from './lib/session.mjs';
import { drivenClock, holdClock, stepFrame } from './lib/driven_clock.mjs';
import { pretendVisibility, tapsInThePage } from './lib/seeming_hidden.mjs';
import { leftmost, lowest, recognisePreview, rightmost } from './lib/pieces.mjs';
import { dropped } from './lib/row_filler.mjs';
import { COLUMNS, Cells, ROWS, STATE_LABEL_Y, colour, playfieldCells, previewCells, showsText } from './lib/screen.mjs';

const shared = sharedEngine(test);

// Long enough for several frames at 30 a second, to see that a held key moves nothing more.
const A_FEW_FRAMES_MS = 300;

// The game open, with its first piece in view, and paused.
async function pausedGame(options) {
    const game = await GamePage.open(shared, options);
    assert.ok(await game.waitForPiece(), `no piece showed: ${await game.showing()}`);
    await game.togglePause(true);
    return game;
}

async function withGame(options, body) {
    const game = await pausedGame(options);
    try {
        await body(game);
    } finally {
        await game.close();
    }
}

// Holds the key until the piece shows as expected, keeps holding for a few frames, releases
// it, and checks that the piece went no further.
async function hold(game, code, expected, goneFurther) {
    await game.press(code);
    const reached = await game.pieceShows(expected.cells());
    await sleep(A_FEW_FRAMES_MS);
    await game.release(code);
    assert.ok(reached, `${code} held: ${await game.showing()}`);
    assert.ok(await game.pieceShows(expected.cells(), 1000), `${code} held, ${goneFurther}: ${await game.showing()}`);
}

// Where the engine's driver gives no event for a key pressed again while it is down, the
// system's repeats are made in the page (GamePage.repeat) and the test says so.
const tellRepeats = (t, game) => {
    if (!game.driverRepeatsKeys) t.diagnostic(`${game.engine.name}: a held key's repeats are made in the page`);
};

test('the arrows move and turn the piece, held ones every frame, and stop at the walls', TEST_OPTIONS, (t) =>
    withGame({}, async (game) => {
        tellRepeats(t, game);
        let piece = GamePage.unturnedPiece(await game.frame());
        assert.ok(piece);

        await game.tapWithinFrame('ArrowLeft');
        piece = piece.moved(-1, 0);
        assert.ok(await game.pieceShows(piece.cells()), `after one Left: ${await game.showing()}`);
        await game.tapWithinFrame('ArrowRight');
        piece = piece.moved(1, 0);
        assert.ok(await game.pieceShows(piece.cells()), `after one Right: ${await game.showing()}`);

        // Held, an arrow moves the piece every frame until the wall stops it.
        piece = piece.moved(-leftmost(piece.cells()), 0);
        await hold(game, 'ArrowLeft', piece, 'past the left wall');
        piece = piece.moved(COLUMNS - 1 - rightmost(piece.cells()), 0);
        await hold(game, 'ArrowRight', piece, 'past the right wall');

        // Up turns it clockwise once however long it is held, also when the system repeats the
        // key (an O looks the same turned).
        piece = piece.turned();
        await game.press('ArrowUp');
        assert.ok(await game.pieceShows(piece.cells()), `after Up: ${await game.showing()}`);
        for (let repeat = 0; repeat < 5; ++repeat) {
            await game.repeat('ArrowUp');
            await sleep(50);
        }
        await game.release('ArrowUp');
        assert.ok(await game.pieceShows(piece.cells(), 1000), `Up held and repeated, turned again: ${await game.showing()}`);

        // Escape does nothing in a page: the game goes on and the keys still act.
        await game.tap('Escape');
        await game.tapWithinFrame('ArrowDown');
        piece = piece.moved(0, 1);
        assert.ok(await game.pieceShows(piece.cells()), `after Escape and one Down: ${await game.showing()}`);
        piece = piece.moved(0, ROWS - 1 - lowest(piece.cells()));
        await hold(game, 'ArrowDown', piece, 'through the floor');
        assert.ok(showsText(await game.frame(), STATE_LABEL_Y), '"Paused" went');
    }));

test('a tap within one frame moves or turns the piece once', TEST_OPTIONS, () =>
    withGame({}, async (game) => {
        let piece = GamePage.unturnedPiece(await game.frame());
        for (const [code, next] of [['ArrowLeft', (p) => p.moved(-1, 0)], ['ArrowRight', (p) => p.moved(1, 0)],
            ['ArrowRight', (p) => p.moved(1, 0)], ['ArrowUp', (p) => p.turned()], ['ArrowDown', (p) => p.moved(0, 1)]]) {
            await game.tapWithinFrame(code);
            piece = next(piece);
            assert.ok(await game.pieceShows(piece.cells()), `after a tap of ${code}: ${await game.showing()}`);
            await sleep(A_FEW_FRAMES_MS);
            assert.ok(await game.pieceShows(piece.cells(), 1000), `a tap of ${code} acted more than once: ${await game.showing()}`);
        }
    }));

test('Space drops the piece and the next one appears; P stops and restarts gravity', TEST_OPTIONS, (t) =>
    withGame({}, async (game) => {
        tellRepeats(t, game);
        let filled = new Cells();
        for (let drop = 0; drop < 3; ++drop) {
            const before = await game.frame();
            const piece = GamePage.unturnedPiece(before);
            assert.ok(piece, `drop ${drop + 1}: ${playfieldCells(before, colour.GREEN)}`);
            const next = recognisePreview(previewCells(before));
            assert.ok(next, `drop ${drop + 1}: preview ${previewCells(before)}`);

            if (drop === 0) {
                // Held, and repeated by the system, Space still drops one piece only.
                await game.press('Space');
                for (let repeat = 0; repeat < 5; ++repeat) {
                    await sleep(50);
                    await game.repeat('Space');
                }
                await game.release('Space');
            } else {
                await game.tap('Space');
            }
            filled = filled.union(dropped(filled, piece).cells());
            const after = await game.waitForFrame((picture) => playfieldCells(picture, colour.RED).equals(filled) &&
                GamePage.unturnedPiece(picture) !== null);
            assert.ok(after, `drop ${drop + 1}: expected RED ${filled}\n${await game.showing()}`);
            await sleep(A_FEW_FRAMES_MS);
            assert.ok(playfieldCells(await game.frame(), colour.RED).equals(filled),
                `drop ${drop + 1} dropped more than one piece: ${await game.showing()}`);
            assert.equal(GamePage.unturnedPiece(after).kind, next, 'the new piece is not the one the preview showed');
            assert.equal(GamePage.unturnedPiece(after).y, 0, 'the new piece is not at the top');
        }

        // Paused, gravity moves nothing, for three of its intervals and more.
        const pausedAt = playfieldCells(await game.frame(), colour.GREEN);
        await sleep(1600);
        const still = await game.frame();
        assert.ok(playfieldCells(still, colour.GREEN).equals(pausedAt), 'the piece moved while paused');
        await game.togglePause(false);
        const moved = await game.waitForFrame((picture) => {
            const now = playfieldCells(picture, colour.GREEN);
            return now.size > 0 && !now.equals(pausedAt);
        });
        assert.ok(moved, 'gravity did not resume');
        const fell = GamePage.unturnedPiece(moved);
        assert.ok(fell && fell.x === GamePage.unturnedPiece(still).x, `not a fall: ${playfieldCells(moved, colour.GREEN)}`);
    }));

test('the arrows and Space do not scroll the page, and they and F12 alone are kept from the browser', TEST_OPTIONS, () =>
    // A window smaller than the page, so that it could scroll (300 wide: MiniBrowser's window
    // holds a page 290 wide at least).
    withGame({ viewport: { width: 300, height: 200 } }, async (game) => {
        const room = await game.evaluate(() => ({
            down: document.scrollingElement.scrollHeight - innerHeight,
            across: document.scrollingElement.scrollWidth - innerWidth,
        }));
        assert.ok(room.down > 0 && room.across > 0, `the page cannot scroll in its window: ${JSON.stringify(room)}`);
        const scrolled = () => game.evaluate(() => [scrollX, scrollY]);
        const before = await scrolled();  // where taking the focus may have brought it
        for (const code of ['ArrowDown', 'Space', 'ArrowRight', 'ArrowDown']) {
            await game.tap(code);
            await game.press(code);
            await sleep(200);
            await game.release(code);
        }
        await sleep(A_FEW_FRAMES_MS);  // a smooth scroll would have begun by now
        assert.deepEqual(await scrolled(), before);

        // Besides them F12, the screenshot key, is kept from the browser; every other key reaches it.
        const kept = [];
        for (const code of ['ArrowDown', 'ArrowUp', 'ArrowLeft', 'ArrowRight', 'Space', 'F12', 'Escape', 'KeyP', 'KeyA', 'F5', 'Tab', 'ControlLeft']) {
            if (await game.tapWithinFrame(code)) kept.push(code);
        }
        assert.deepEqual(kept, ['ArrowDown', 'ArrowUp', 'ArrowLeft', 'ArrowRight', 'Space', 'F12']);
    }));

test('focus lost with Left held: the piece stops', TEST_OPTIONS, (t) =>
    withGame({}, async (game) => {
        let piece = GamePage.unturnedPiece(await game.frame());
        piece = piece.moved(-leftmost(piece.cells()), 0);
        await game.press('ArrowLeft');
        assert.ok(await game.pieceShows(piece.cells()), `Left held: ${await game.showing()}`);

        let other = null;
        if (game.canMoveFocus) {
            // The page's focus as the browser has it: another window in front takes it away,
            // and the page stays shown (so that it is the lost focus alone that lets Left go).
            other = await game.focusAnotherWindow();
            assert.equal(await game.evaluate(() => document.visibilityState), 'visible');
            await other.keyUp('ArrowLeft');  // Left let go where the game does not see it
            await game.focusBack();
        } else {
            // This engine's driver cannot move the browser's focus: the page is told as the
            // browser tells it, by the window's blur, and Left is never let go where it sees it.
            t.diagnostic(`${game.engine.name}: the focus is lost by the window's blur event, made in the page`);
            await game.evaluate(() => dispatchEvent(new FocusEvent('blur')));
        }

        // Right moves it away from the wall; a Left still held would bring it back every frame.
        await game.tapWithinFrame('ArrowRight');
        piece = piece.moved(1, 0);
        assert.ok(await game.pieceShows(piece.cells()), `after Right: ${await game.showing()}`);
        await sleep(A_FEW_FRAMES_MS);
        assert.ok(await game.pieceShows(piece.cells(), 1000), `Left still acts after the focus came back: ${await game.showing()}`);
        await other?.close();
    }));

// Hidden, the page lets every key go as it hides, before anything that comes while it is hidden:
// a key held as it hides acts once and no more, one that goes down after it is held. (The page
// seems hidden to its scripts, and keys still reach it meanwhile. Shown again, it waits for the
// player: a tap on the game goes on.)
test('a page that hides lets every key go as it hides', TEST_OPTIONS, () =>
    withGame({ init: [pretendVisibility, tapsInThePage] }, async (game) => {
        let piece = GamePage.unturnedPiece(await game.frame());
        // Each is a list of what happens in one task of the page: the page hides or shows, or a
        // key goes down (and never comes up).
        const happen = (steps) => game.evaluate((steps) => {
            for (const step of steps) {
                if (step === 'hide' || step === 'show') {
                    window.seemHidden(step === 'hide');
                    if (step === 'show') window.tapTheGame();
                } else {
                    document.getElementById('screen').dispatchEvent(
                        new KeyboardEvent('keydown', { code: step, key: step, bubbles: true, cancelable: true }));
                }
            }
        }, steps);

        await happen(['ArrowLeft', 'hide']);
        await happen(['show']);
        piece = piece.moved(-1, 0);
        assert.ok(await game.pieceShows(piece.cells()), `Left down as the page hid: ${await game.showing()}`);
        await sleep(A_FEW_FRAMES_MS);
        assert.ok(await game.pieceShows(piece.cells(), 1000), `Left still held after the page hid: ${await game.showing()}`);

        await happen(['hide', 'ArrowRight', 'show']);
        piece = piece.moved(COLUMNS - 1 - rightmost(piece.cells()), 0);
        assert.ok(await game.pieceShows(piece.cells()), `Right down while the page was hidden, not held: ${await game.showing()}`);
    }));

// The keys are read after the frame's wait, the last thing before the pass that acts on them: a
// key pressed while the game waits out a frame acts in the very next frame. The page's clock
// stands still but for one frame at a time, so that "the next frame" is exactly one.
test('a key pressed while the game waits out a frame acts in the very next frame', TEST_OPTIONS, () =>
    withGame({ init: drivenClock }, async (game) => {
        const piece = GamePage.unturnedPiece(await game.frame());
        await holdClock(game);
        assert.equal(await game.tapWithinFrame('ArrowLeft'), true);
        await stepFrame(game);
        const after = await game.frame();
        assert.ok(playfieldCells(after, colour.GREEN).equals(piece.moved(-1, 0).cells()),
            `one frame after Left: ${playfieldCells(after, colour.GREEN)}, was ${piece.cells()}`);
    }));
