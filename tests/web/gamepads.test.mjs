// Gamepads in the page, through the Gamepad API's standard mapping, made up in the page so that
// the test sets their buttons and axes (scripts/lib/made_up_gamepads.mjs): the pad and the left stick
// move the piece as the arrows do, held every frame; the pad's up and the south face button
// turn it, the east one drops it, Start pauses; a gamepad unplugged while it holds Left lets go
// of it, and of no other gamepad's; back from a hidden tab, a button pressed goes on, as a key
// does; the legend names the buttons while one is connected; and while none is, the page never
// asks for them, also while it waits for the player.
import assert from 'node:assert/strict';
import { setTimeout as sleep } from 'node:timers/promises';
import test from 'node:test';

import { GamePage, TEST_OPTIONS, sharedEngine } from './lib/session.mjs';
import { madeUpGamepads } from '../../scripts/lib/made_up_gamepads.mjs';
import { pretendVisibility } from './lib/seeming_hidden.mjs';
import { leftmost, rightmost } from './lib/pieces.mjs';
import { dropped } from './lib/row_filler.mjs';
import { COLUMNS, Cells, STATE_LABEL_Y, colour, playfieldCells, showsText } from './lib/screen.mjs';

const shared = sharedEngine(test);

const A_FEW_FRAMES_MS = 300;
// The standard mapping's buttons.
const SOUTH = 0;
const EAST = 1;
const START = 9;
const PAD_UP = 12;
const PAD_DOWN = 13;
const PAD_LEFT = 14;
const PAD_RIGHT = 15;

const set = (game, index, state) => game.evaluate(([i, s]) => window.setGamepad(i, s), [index, state]);
const press = (game, index, button, pressed) => set(game, index, { buttons: { [button]: pressed } });

// The game with a gamepad plugged in, its first piece in view, paused by the gamepad's Start.
async function withGamepad(body, init = [madeUpGamepads]) {
    const game = await GamePage.open(shared, { init });
    try {
        assert.ok(await game.waitForPiece(), `no piece showed: ${await game.showing()}`);
        await game.evaluate(() => window.plugGamepad(0));
        await press(game, 0, START, true);
        assert.ok(await game.waitForFrame((picture) => showsText(picture, STATE_LABEL_Y)), 'Start showed no "Paused"');
        await press(game, 0, START, false);
        await body(game);
    } finally {
        await game.close();
    }
}

// Held until the piece shows as expected, and a few frames more; let go; it went no further.
async function holdUntil(game, hold, letGo, expected, what) {
    await hold();
    const reached = await game.pieceShows(expected.cells());
    await sleep(A_FEW_FRAMES_MS);
    await letGo();
    assert.ok(reached, `${what} held: ${await game.showing()}`);
    assert.ok(await game.pieceShows(expected.cells(), 1000), `${what} went further: ${await game.showing()}`);
}

test('the pad and the left stick move the piece as the arrows do, held every frame', TEST_OPTIONS, () =>
    withGamepad(async (game) => {
        let piece = GamePage.unturnedPiece(await game.frame());
        assert.ok(piece);
        piece = piece.moved(-leftmost(piece.cells()), 0);
        await holdUntil(game, () => press(game, 0, PAD_LEFT, true), () => press(game, 0, PAD_LEFT, false), piece, 'the pad\'s left');
        piece = piece.moved(COLUMNS - 1 - rightmost(piece.cells()), 0);
        await holdUntil(game, () => set(game, 0, { axes: [0.9, 0.2] }), () => set(game, 0, { axes: [0, 0] }), piece, 'the stick to the right');
        piece = piece.moved(-leftmost(piece.cells()), 0);
        await holdUntil(game, () => set(game, 0, { axes: [-0.6, -0.5] }), () => set(game, 0, { axes: [0, 0] }), piece, 'the stick to the left and up');

        // Short of a third of its travel, and straight up, the stick does nothing.
        for (const axes of [[0.3, 0], [0, 0.3], [0, -1]]) {
            await set(game, 0, { axes });
            await sleep(A_FEW_FRAMES_MS);
            assert.ok(await game.pieceShows(piece.cells(), 1000), `the stick at ${axes} moved it: ${await game.showing()}`);
        }
        await set(game, 0, { axes: [0, 0] });

        await press(game, 0, PAD_DOWN, true);
        assert.ok(await game.waitForFrame((picture) => !playfieldCells(picture, colour.GREEN).equals(piece.cells())),
            `the pad's down moved nothing: ${await game.showing()}`);
        await press(game, 0, PAD_DOWN, false);
    }));

test('the pad\'s up and the south face button turn it once a press, the east one drops it, Start resumes', TEST_OPTIONS, () =>
    withGamepad(async (game) => {
        let piece = GamePage.unturnedPiece(await game.frame());
        for (const [button, name] of [[PAD_UP, 'the pad\'s up'], [SOUTH, 'the south face button']]) {
            await press(game, 0, button, true);
            const turned = piece.turned();
            assert.ok(await game.pieceShows(turned.cells()), `${name}: ${await game.showing()}`);
            await sleep(A_FEW_FRAMES_MS);
            assert.ok(await game.pieceShows(turned.cells(), 1000), `${name} held turned it again: ${await game.showing()}`);
            await press(game, 0, button, false);
            await sleep(A_FEW_FRAMES_MS);  // let go for a frame: both buttons hold the same key
            piece = turned;
        }
        // Both at once, held: one turn.
        await set(game, 0, { buttons: { [PAD_UP]: true, [SOUTH]: true } });
        await sleep(A_FEW_FRAMES_MS);
        await set(game, 0, { buttons: { [PAD_UP]: false, [SOUTH]: false } });
        piece = piece.turned();
        assert.ok(await game.pieceShows(piece.cells()), `both at once: ${await game.showing()}`);

        await press(game, 0, EAST, true);
        const landed = dropped(new Cells(), piece).cells();
        assert.ok(await game.waitForFrame((picture) => playfieldCells(picture, colour.RED).equals(landed)),
            `the east face button dropped nothing to ${landed}: ${await game.showing()}`);
        await press(game, 0, EAST, false);
        await press(game, 0, START, true);
        assert.ok(await game.waitForFrame((picture) => !showsText(picture, STATE_LABEL_Y)), 'Start did not resume');
        await press(game, 0, START, false);
    }));

test('a gamepad unplugged while it holds Left lets go of it, and of no other gamepad\'s', TEST_OPTIONS, () =>
    withGamepad(async (game) => {
        let piece = GamePage.unturnedPiece(await game.frame());
        await game.evaluate(() => window.plugGamepad(1));
        await press(game, 0, PAD_LEFT, true);
        await press(game, 1, PAD_LEFT, true);
        piece = piece.moved(-leftmost(piece.cells()), 0);
        assert.ok(await game.pieceShows(piece.cells()), `Left held by both: ${await game.showing()}`);
        await game.evaluate(() => window.unplugGamepad(0));
        await sleep(A_FEW_FRAMES_MS);
        // Right moves it away from the wall; the second gamepad's Left brings it back at once.
        await game.tapWithinFrame('ArrowRight');
        await sleep(A_FEW_FRAMES_MS);
        assert.ok(await game.pieceShows(piece.cells(), 1000), `the other gamepad's Left was let go: ${await game.showing()}`);
        await game.evaluate(() => window.unplugGamepad(1));
        await sleep(A_FEW_FRAMES_MS);
        await game.tapWithinFrame('ArrowRight');
        piece = piece.moved(1, 0);
        assert.ok(await game.pieceShows(piece.cells()), `Left stayed held, both gamepads unplugged: ${await game.showing()}`);
    }));

// Until the page has read the gamepads `count` times more than it had when this was called.
async function readsMore(game, count) {
    const reads = await game.evaluate(() => window.gamepadReads);
    assert.ok(await game.waitFor((until) => window.gamepadReads >= until, reads + count), 'the gamepads were not read');
}

// Back from a hidden tab, a player at a gamepad goes on with its buttons, as with a key: a button
// held since before the page hid does not go on, a button pressed does and does nothing in the
// game until it comes up (Start, which would resume the paused game), and the press after it plays.
test('back from a hidden tab, a gamepad\'s button goes on, and only goes on', TEST_OPTIONS, () =>
    withGamepad(async (game) => {
        await press(game, 0, PAD_LEFT, true);
        await readsMore(game, 2);  // the game has seen Start let go and the pad's left held
        await game.evaluate(() => {
            window.seemHidden(true);
            window.seemHidden(false);
        });
        await game.waitForVisible('#go-on');
        await readsMore(game, 3);
        assert.equal((await game.element('#go-on')).visible, true, 'a button held since before the page hid went on');
        await press(game, 0, PAD_LEFT, false);

        await press(game, 0, START, true);
        assert.ok(await game.waitFor(() => document.getElementById('go-on').hidden), 'Start did not go on');
        await readsMore(game, 3);  // the game's frames, Start still held
        assert.ok(showsText(await game.frame(), STATE_LABEL_Y), 'the Start that went on resumed the game');
        await press(game, 0, START, false);
        await readsMore(game, 1);
        await press(game, 0, START, true);
        assert.ok(await game.waitForFrame((picture) => !showsText(picture, STATE_LABEL_Y)), 'the Start after it did not resume');
        await press(game, 0, START, false);
    }, [madeUpGamepads, pretendVisibility]));

test('the legend names the gamepad\'s buttons while one is connected; none connected, none is read', TEST_OPTIONS, async () => {
    const game = await GamePage.open(shared, { init: [madeUpGamepads, pretendVisibility] });
    try {
        const legendShown = () => game.evaluate(() => document.querySelector('.gamepad-legend').getClientRects().length > 0);
        assert.ok(await game.waitForPiece(), await game.showing());
        await sleep(A_FEW_FRAMES_MS);
        assert.equal(await game.evaluate(() => window.gamepadReads), 0, 'the gamepads were read with none connected');
        assert.equal(await legendShown(), false, 'the gamepad legend shows with none connected');
        await game.evaluate(() => window.plugGamepad(0));
        assert.ok(await game.waitFor(() => window.gamepadReads > 0), 'the gamepad was never read');
        assert.equal(await legendShown(), true, 'no gamepad legend with one connected');
        assert.match(await game.evaluate(() => document.querySelector('.gamepad-legend').textContent), /Start pause/);
        await game.evaluate(() => window.unplugGamepad(0));
        assert.ok(await game.waitFor(() => document.querySelector('.gamepad-legend').getClientRects().length === 0),
            'the gamepad legend stayed');
        const reads = await game.evaluate(() => window.gamepadReads);
        await sleep(A_FEW_FRAMES_MS);
        assert.equal(await game.evaluate(() => window.gamepadReads), reads, 'read on once none was connected');
        // Nor while the game waits for the player, back from a hidden tab.
        await game.evaluate(() => {
            window.seemHidden(true);
            window.seemHidden(false);
        });
        await game.waitForVisible('#go-on');
        await sleep(A_FEW_FRAMES_MS);
        assert.equal(await game.evaluate(() => window.gamepadReads), reads, 'read while the game waited, none connected');
    } finally {
        await game.close();
    }
});
