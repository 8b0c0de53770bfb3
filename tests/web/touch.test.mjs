// The game in the hand: on a phone's screen (touch, a finger as the main pointer) the page shows
// six buttons under the game, or beside it in landscape, each with its word, a line of what to
// do, and the game as wide as the screen allows at whole device pixels, or as large as the room
// allows where that would leave much of it unused; the buttons play as the keys do, but for a
// slow tap, which moves the piece once, and a hold, which repeats at a finger's pace. A desktop
// with a mouse keeps the legend and shows no buttons. Touches are the browser's own (the DevTools protocol's touch
// events), one finger or two: these tests are Chromium's; the desktop's runs in every engine.
import assert from 'node:assert/strict';
import { setTimeout as sleep } from 'node:timers/promises';
import test from 'node:test';

import { ENGINE, GamePage, TEST_OPTIONS, sharedEngine } from './lib/session.mjs';
import { Fingers, TAP_MS, phone } from './lib/fingers.mjs';
import { FRAME_MS, advanceClock, drivenClock, holdClock } from './lib/driven_clock.mjs';
import { leftmost, lowest, rightmost } from './lib/pieces.mjs';
import { dropped } from './lib/row_filler.mjs';
import { pretendVisibility } from './lib/seeming_hidden.mjs';
import { madeUpGamepads } from '../../scripts/lib/made_up_gamepads.mjs';
import { COLUMNS, Cells, ROWS, STATE_LABEL_Y, WINDOW_HEIGHT, WINDOW_WIDTH, colour, playfieldCells, showsText } from './lib/screen.mjs';

const shared = sharedEngine(test);

// The phone's screen and its touches are emulated through Chromium's DevTools protocol.
const ON_A_PHONE = { ...TEST_OPTIONS,
    skip: TEST_OPTIONS.skip || (ENGINE !== 'chromium' && `a phone's touch screen is emulated through Chromium's DevTools protocol, not ${ENGINE}'s driver`) };

const NAMES = ['Left', 'Right', 'Down', 'Turn', 'Drop', 'Pause'];
const A_FEW_FRAMES_MS = 300;
// A touch of up to about 250 ms moves the piece once; the first repeat comes after it.
const HOLD_STARTS_MS = 280;

const COMMON_PHONE = phone(390, 844, 3);

// The game on a phone, its first piece in view, paused by its own button.
async function pausedOnPhone(options = COMMON_PHONE) {
    const game = await GamePage.open(shared, options);
    const fingers = await Fingers.on(game);
    assert.ok(await game.waitForPiece(), `no piece showed: ${await game.showing()}`);
    await fingers.tap('Pause');
    assert.ok(await game.waitForFrame((picture) => showsText(picture, STATE_LABEL_Y)), '"Pause" showed no "Paused"');
    return { game, fingers };
}

// A tap on a button that moves the piece once, tried again should the machine have made the tap
// as long as a hold; the piece as it then stands.
async function tapMovesOnce(game, fingers, name, piece, next) {
    for (let attempt = 0; ; ++attempt) {
        const lasted = await fingers.tap(name);
        if (lasted < HOLD_STARTS_MS - 20) {
            const expected = next(piece);
            assert.ok(await game.pieceShows(expected.cells()), `after a tap of ${lasted} ms on ${name}: ${await game.showing()}`);
            await sleep(A_FEW_FRAMES_MS);
            assert.ok(await game.pieceShows(expected.cells(), 1000), `a tap on ${name} acted more than once: ${await game.showing()}`);
            return expected;
        }
        assert.ok(attempt < 5, `every tap lasted as long as a hold (${lasted} ms)`);
        await sleep(A_FEW_FRAMES_MS);
        piece = GamePage.unturnedPiece(await game.frame()) ?? piece;
    }
}

// Whether the button of the control (its data-control) shows a finger holding it; and the wait
// until it no longer does, true once it does not.
function shownPressed(game, control) {
    return game.evaluate((control) => document.querySelector(`button[data-control="${control}"]`).classList.contains('pressed'), control);
}

function shownLetGo(game, control) {
    return game.waitFor((control) => !document.querySelector(`button[data-control="${control}"]`).classList.contains('pressed'), control);
}

async function withPhone(body, options) {
    const { game, fingers } = await pausedOnPhone(options);
    try {
        await body(game, fingers);
    } finally {
        await game.close();
    }
}

test('taps move the piece a column, held buttons run it to the walls, Turn turns it once', ON_A_PHONE, () =>
    withPhone(async (game, fingers) => {
        let piece = GamePage.unturnedPiece(await game.frame());
        assert.ok(piece, await game.showing());
        piece = await tapMovesOnce(game, fingers, 'Left', piece, (p) => p.moved(-1, 0));
        piece = await tapMovesOnce(game, fingers, 'Right', piece, (p) => p.moved(1, 0));
        piece = await tapMovesOnce(game, fingers, 'Down', piece, (p) => p.moved(0, 1));

        // Held a second, Right runs the piece to the wall, and stops there when let go.
        await fingers.hold(1, 'Right', 1000);
        piece = piece.moved(COLUMNS - 1 - rightmost(piece.cells()), 0);
        assert.ok(await game.pieceShows(piece.cells()), `Right held a second: ${await game.showing()}`);

        // Turn held long turns once (an O looks the same turned).
        await fingers.hold(1, 'Turn', 600);
        piece = piece.turned();
        assert.ok(await game.pieceShows(piece.cells()), `Turn held: ${await game.showing()}`);
        await sleep(A_FEW_FRAMES_MS);
        assert.ok(await game.pieceShows(piece.cells(), 1000), `Turn held turned more than once: ${await game.showing()}`);
    }));

test('Drop drops the piece; Pause stops gravity and shows "Paused", and resumes it', ON_A_PHONE, () =>
    withPhone(async (game, fingers) => {
        const piece = GamePage.unturnedPiece(await game.frame());
        await fingers.hold(1, 'Drop', 400);  // held: still one drop
        const landed = dropped(new Cells(), piece).cells();
        const after = await game.waitForFrame((picture) => playfieldCells(picture, colour.RED).equals(landed) &&
            GamePage.unturnedPiece(picture) !== null);
        assert.ok(after, `after Drop, expected RED ${landed}\n${await game.showing()}`);

        const pausedAt = playfieldCells(after, colour.GREEN);
        await sleep(1600);  // three of gravity's steps and more
        assert.ok(playfieldCells(await game.frame(), colour.GREEN).equals(pausedAt), 'the piece moved while paused');
        await fingers.tap('Pause');
        assert.ok(await game.waitForFrame((picture) => !showsText(picture, STATE_LABEL_Y)), '"Paused" stayed');
        assert.ok(await game.waitForFrame((picture) => !playfieldCells(picture, colour.GREEN).equals(pausedAt)),
            'gravity did not resume');
    }));

// --- on a clock the test moves: how long a touch lasts is the test's, not the machine's --------

// The game on a phone with its clock in the test's hands, its piece paused in view.
async function withPhoneOnDrivenClock(body) {
    await withPhone(async (game, fingers) => {
        await holdClock(game);
        await body(game, fingers);
    }, { ...COMMON_PHONE, init: drivenClock });
}

const greenCells = async (game) => playfieldCells(await game.frame(), colour.GREEN);

// Until the page has seen the touch events so far: count of them since touchTimes was emptied.
async function touchesSeen(game, count) {
    assert.ok(await game.waitFor((count) => window.touchTimes.length >= count, count), 'the page did not see the touch');
}

// A touch on the button that lasts `milliseconds` of the game's clock, the clock moved a frame at
// a time, and then the frames of `framesAfter` more: the piece's cells after each frame, with
// the clock's time since the touch began.
async function touchOnTheClock(game, fingers, name, milliseconds, framesAfter) {
    const frames = [{ at: 0, cells: await greenCells(game) }];
    await game.evaluate(() => { window.touchTimes = []; });
    await fingers.put(9, name);
    await touchesSeen(game, 1);
    let at = 0;
    const step = async (ms) => {
        await advanceClock(game, ms);
        at += ms;
        frames.push({ at, cells: await greenCells(game) });
    };
    while (at < milliseconds) await step(Math.min(FRAME_MS, milliseconds - at));
    await fingers.lift(9);
    await touchesSeen(game, 2);
    for (let frame = 0; frame < framesAfter; ++frame) await step(FRAME_MS);
    return frames;
}

// When the piece moved, as the frames show it: the times of the frames in which it moved by the
// step, and whether it moved otherwise in any of them.
function movesOf(frames, step) {
    const times = [];
    let strayed = null;
    for (let i = 1; i < frames.length; ++i) {
        if (frames[i].cells.equals(frames[i - 1].cells)) continue;
        const piece = new Cells(frames[i - 1].cells.list().map(({ row, column }) => ({ row: row + step[1], column: column + step[0] })));
        if (piece.equals(frames[i].cells)) times.push(frames[i].at);
        else strayed ??= `at ${frames[i].at} ms: ${frames[i - 1].cells} became ${frames[i].cells}`;
    }
    return { times, strayed };
}

const told = (frames) => frames.map(({ at, cells }) => `${at}: ${cells}`).join('\n');

// A slow tap, as a finger on a phone makes it, is still a tap: one column or row, never two.
const TAPS = [[100, 'Left', [-1, 0]], [200, 'Right', [1, 0]], [250, 'Left', [-1, 0]], [250, 'Down', [0, 1]]];

test('taps of 100, 200 and 250 ms move the piece exactly once', ON_A_PHONE, () =>
    withPhoneOnDrivenClock(async (game, fingers) => {
        for (const [milliseconds, name, step] of TAPS) {
            const frames = await touchOnTheClock(game, fingers, name, milliseconds, 10);
            const { times, strayed } = movesOf(frames, step);
            assert.equal(strayed, null, `a tap of ${milliseconds} ms on ${name}:\n${told(frames)}`);
            assert.equal(times.length, 1, `a tap of ${milliseconds} ms on ${name} moved the piece at ${times.join(', ')} ms:\n${told(frames)}`);
        }
    }));

// Held a second, a button repeats at a pace a finger can stop: [the button, its step, where the
// piece starts (the far wall for Left and Right, which give it the most room), the repeats a
// second]. The well is narrower than a second of Right: the repeats are timed as far as the wall.
const HOLDS = [
    ['Right', [1, 0], 'the left wall', [8, 12]],
    ['Down', [0, 1], 'the top', [16, 24]],
];

for (const [name, step, from, [fewest, most]] of HOLDS) {
    test(`${name} held a second moves the piece once, then ${fewest} to ${most} times a second`, ON_A_PHONE, () =>
        withPhoneOnDrivenClock(async (game, fingers) => {
            if (from === 'the left wall') {
                // Taps of the Left key, a frame apart, bring it there.
                for (let tap = 0; tap < COLUMNS; ++tap) {
                    await game.tapWithinFrame('ArrowLeft');
                    await advanceClock(game, FRAME_MS);
                }
                assert.equal(leftmost(await greenCells(game)), 0, `not at the left wall: ${await game.showing()}`);
            }
            const frames = await touchOnTheClock(game, fingers, name, 1000, 10);
            const { times, strayed } = movesOf(frames, step);
            const story = `${name} held a second moved the piece at ${times.join(', ')} ms:\n${told(frames)}`;
            assert.equal(strayed, null, story);
            assert.ok(times[0] <= FRAME_MS, `not at the touch's first frame: ${story}`);
            assert.ok(times.filter((at) => at <= 250).length === 1, `moved again within a tap's time: ${story}`);
            assert.ok(times.every((at) => at <= 1000), `moved after the finger came up: ${story}`);
            // The repeats seen before the piece met the wall or the floor.
            const repeats = times.slice(1);
            assert.ok(repeats.length >= 4, `too few repeats to time: ${story}`);
            const perSecond = (repeats.length - 1) / (repeats.at(-1) - repeats[0]) * 1000;
            assert.ok(perSecond >= fewest && perSecond <= most, `${perSecond.toFixed(1)} repeats a second: ${story}`);
            // Within the well's room, a second's count itself: 1 and about 10 or 20 a second after
            // the first quarter of a second.
            const last = frames.at(-1).cells;
            const stillRoom = step[1] === 1 ? lowest(last) < ROWS - 1 : rightmost(last) < COLUMNS - 1;
            if (stillRoom) {
                const expected = 1 + (1000 - 250) / 1000 * ((fewest + most) / 2);
                assert.ok(Math.abs(times.length - expected) <= expected * 0.2, `${times.length} moves in a second: ${story}`);
            }
        }));
}

test('two fingers: Left held while Turn is tapped does both', ON_A_PHONE, () =>
    withPhone(async (game, fingers) => {
        let piece = GamePage.unturnedPiece(await game.frame());
        await fingers.put(1, 'Left');
        await fingers.put(2, 'Turn');
        await sleep(TAP_MS);
        await fingers.lift(2);
        await sleep(1000);
        await fingers.lift(1);
        piece = piece.turned();
        piece = piece.moved(-leftmost(piece.cells()), 0);
        assert.ok(await game.pieceShows(piece.cells()), `Left held, Turn tapped: ${await game.showing()}`);
    }));

test('two fingers on Right: lifting the first leaves it held by the second', ON_A_PHONE, () =>
    withPhone(async (game, fingers) => {
        let piece = GamePage.unturnedPiece(await game.frame());
        await fingers.put(1, 'Right');
        await fingers.put(2, 'Right');
        await fingers.lift(1);
        assert.equal(await shownPressed(game, 'right'), true, 'Right let go with the second finger still on it');
        piece = piece.moved(COLUMNS - 1 - rightmost(piece.cells()), 0);
        assert.ok(await game.pieceShows(piece.cells()), `Right held by the second finger: ${await game.showing()}`);
        await fingers.lift(2);
        assert.ok(await shownLetGo(game, 'right'), 'Right still shows pressed with both fingers up');
    }));

// A tablet with a keyboard: the key and the button of the same key each hold it on their own,
// so that letting go of one never lets go of the other. The piece held against the left wall
// by one of them is tapped Right, on the keyboard, within a frame: a Left still held brings it
// back to the wall at once; a Left let go leaves it a column off.
const KEY_AND_TOUCH = [
    ['the Left key held, a tap on the Left button', async (game, fingers) => {
        await game.press('ArrowLeft');
        return { tapOther: () => fingers.tap('Left'), letGo: () => game.release('ArrowLeft') };
    }],
    ['a finger on the Left button, a keystroke of Left', async (game, fingers) => {
        await fingers.put(1, 'Left');
        return { tapOther: () => game.tapWithinFrame('ArrowLeft'), letGo: () => fingers.lift(1) };
    }],
];

for (const [what, hold] of KEY_AND_TOUCH) {
    test(`${what}: Left stays held`, ON_A_PHONE, () =>
        withPhone(async (game, fingers) => {
            let piece = GamePage.unturnedPiece(await game.frame());
            piece = piece.moved(-leftmost(piece.cells()), 0);
            const { tapOther, letGo } = await hold(game, fingers);
            assert.ok(await game.pieceShows(piece.cells()), `Left held: ${await game.showing()}`);
            await tapOther();
            await sleep(A_FEW_FRAMES_MS);
            await game.tapWithinFrame('ArrowRight');
            await sleep(A_FEW_FRAMES_MS);
            assert.ok(await game.pieceShows(piece.cells(), 1000), `Left was let go by the other: ${await game.showing()}`);
            await letGo();
            await game.tapWithinFrame('ArrowRight');
            piece = piece.moved(1, 0);
            assert.ok(await game.pieceShows(piece.cells()), `Left stayed held once let go: ${await game.showing()}`);
        }));
}

// The ways a held button is let go of without its finger coming up on it: [what, what lets it
// go]. The page may never see that finger again.
const LETTING_GO = [
    ['a finger slid off Left', async (game, fingers) => {
        const canvas = await game.tab.page.locator('#screen').boundingBox();
        await fingers.slide(1, { x: canvas.x + canvas.width / 2, y: canvas.y + canvas.height / 2 });
    }],
    ['a touch on Left that the browser cancels', (game, fingers) => fingers.cancelAll()],
    ['a page that loses the focus with Left held', async (game) => {
        // The page's focus as the browser has it: another page in front takes it away.
        const session = await game.tab.context.newCDPSession(game.tab.page);
        await session.send('Emulation.setFocusEmulationEnabled', { enabled: false });
        const other = await game.tab.context.newPage();
        await other.bringToFront();
        assert.ok(await game.tab.page.waitForFunction(() => !document.hasFocus(), null, { timeout: 10_000 }));
        await game.tab.page.bringToFront();
        assert.ok(await game.tab.page.waitForFunction(() => document.hasFocus(), null, { timeout: 10_000 }));
        await other.close();
    }],
    ['a page hidden with Left held', async (game, fingers) => {
        const before = playfieldCells(await game.frame(), colour.GREEN);
        await game.evaluate(() => window.seemHidden(true));
        await sleep(A_FEW_FRAMES_MS);
        await game.evaluate(() => window.seemHidden(false));
        // Shown again, the game waits for the player: the first tap, on Down, only goes on.
        await game.waitForVisible('#go-on');
        await fingers.tap('Down');
        assert.ok(await game.waitFor(() => document.getElementById('go-on').hidden), 'the tap on Down did not go on');
        await sleep(A_FEW_FRAMES_MS);
        assert.ok(playfieldCells(await game.frame(), colour.GREEN).equals(before), `the tap that went on moved the piece: ${await game.showing()}`);
    }],
];

for (const [what, letGo] of LETTING_GO) {
    test(`${what} lets it go`, ON_A_PHONE, () =>
        withPhone(async (game, fingers) => {
            let piece = GamePage.unturnedPiece(await game.frame());
            piece = piece.moved(-leftmost(piece.cells()), 0);
            await fingers.put(1, 'Left');
            assert.ok(await game.pieceShows(piece.cells()), `Left held: ${await game.showing()}`);
            await letGo(game, fingers);
            assert.ok(await shownLetGo(game, 'left'), 'Left still shows pressed');
            // Right moves it away from the wall; a Left still held would bring it back every frame.
            piece = await tapMovesOnce(game, fingers, 'Right', piece, (p) => p.moved(1, 0));
            // The finger's own end, after the page let it go, changes nothing.
            if (fingers.at.has(1)) await fingers.lift(1);
            await sleep(A_FEW_FRAMES_MS);
            assert.ok(await game.pieceShows(piece.cells(), 1000), `after the finger came up: ${await game.showing()}`);
        }, { ...COMMON_PHONE, init: pretendVisibility }));
}

// When the canvas was handed each frame, by the page's clock; and when the last touch began.
function watchCanvas() {
    window.framesAt = [];
    const put = CanvasRenderingContext2D.prototype.putImageData;
    CanvasRenderingContext2D.prototype.putImageData = function (...args) {
        window.framesAt.push(performance.now());
        return put.apply(this, args);
    };
    document.addEventListener('pointerdown', (event) => { window.touchedAt = event.timeStamp; }, true);
}

// A finger that stays on a button is seen at the next frame, as a key is: the browser must not
// hold the game's frames while it waits to see whether the touch becomes a gesture of its own
// (it would for 100 ms). The median of a few touches has room for a loaded machine: a frame is
// 33 ms.
test('a touch that stays on a button shows at the next frame', ON_A_PHONE, async () => {
    const game = await GamePage.open(shared, { ...COMMON_PHONE, init: watchCanvas });
    try {
        const fingers = await Fingers.on(game);
        assert.ok(await game.waitForPiece(), await game.showing());
        await fingers.tap('Pause');
        await sleep(A_FEW_FRAMES_MS);
        const latencies = [];
        for (let touch = 0; touch < 9; ++touch) {
            const before = await game.evaluate(() => window.framesAt.length);
            await fingers.put(1, touch % 2 === 0 ? 'Left' : 'Right');
            const shown = await game.tab.page.waitForFunction((count) => window.framesAt.length > count &&
                window.framesAt.find((at) => at > window.touchedAt) - window.touchedAt, before);
            latencies.push(await shown.jsonValue());
            await sleep(HOLD_STARTS_MS / 2);  // still on the button, before it acts every frame
            await fingers.lift(1);
            await sleep(A_FEW_FRAMES_MS);
        }
        latencies.sort((a, b) => a - b);
        const middle = latencies[Math.floor(latencies.length / 2)];
        assert.ok(middle < 85, `touch to canvas, median ${middle.toFixed(1)} ms: ${latencies.map((ms) => ms.toFixed(1)).join(', ')}`);
    } finally {
        await game.close();
    }
});

// The page's layout on a screen: where the game, the buttons and the line of what to do stand,
// in CSS pixels, and what the buttons say.
async function layout(game) {
    return game.evaluate((names) => {
        const box = (element) => {
            const r = element.getBoundingClientRect();
            return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height };
        };
        const byName = (name) => document.querySelector(`button[aria-label="${name}"]`);
        const hint = document.querySelector('.hint');
        const padLegend = document.querySelector('.gamepad-legend');
        return {
            ratio: devicePixelRatio,
            view: { width: innerWidth, height: innerHeight },
            scroll: { across: document.scrollingElement.scrollWidth - innerWidth, down: document.scrollingElement.scrollHeight - innerHeight },
            scrolled: [scrollX, scrollY],
            canvas: box(document.getElementById('screen')),
            stage: box(document.getElementById('stage')),
            buttons: Object.fromEntries(names.map((name) => [name, box(byName(name))])),
            words: Object.fromEntries(names.map((name) => [name, byName(name).innerText.replace(/\s+/g, ' ').trim()])),
            captures: ['screenshot', 'record'].map((id) => box(document.getElementById(id))),
            hint: hint.getClientRects().length > 0 ? { text: hint.innerText, box: box(hint) } : null,
            gamepadLegend: padLegend.getClientRects().length > 0 ? box(padLegend) : null,
            legendShown: document.querySelector('.legend').getClientRects().length > 0,
            fingerproof: ['html', 'body', 'main', '#screen', ...names.map((name) => `button[aria-label="${name}"]`)].filter((selector) => {
                const style = getComputedStyle(document.querySelector(selector));
                return style.touchAction !== 'none' || style.userSelect !== 'none';
            }),
        };
    }, NAMES);
}

const inside = (box, view) => box.left >= 0 && box.top >= 0 && box.right <= view.width + 0.01 && box.bottom <= view.height + 0.01;

// [what, the screen, the game's size, where the buttons stand]. The game is shown at a whole
// number of device pixels per pixel of its own where that uses most of the room the controls
// leave it: a width in CSS pixels. On its side a phone has too little height for the next
// whole step down to use it: the game then fills the stage as far as it goes, at least this
// many CSS pixels high. With a gamepad connected, the words for its buttons find a place of their
// own, the game as large as without them.
const SCREENS = [
    ['a common phone upright', COMMON_PHONE, { whole: 360 }, 'under'],
    ['a small phone upright', phone(360, 640, 2), { whole: 360 }, 'under'],
    ['a large phone upright', phone(430, 932, 3), { whole: 360 }, 'under'],
    ['a common phone on its side', phone(844, 390, 3), { fills: 360 }, 'beside'],
    ['a small phone on its side', phone(640, 360, 2), { fills: 300 }, 'beside'],
    ['a small phone on its side with a gamepad', { ...phone(640, 360, 2), init: madeUpGamepads }, { fills: 300 }, 'beside'],
];

for (const [what, options, size, where] of SCREENS) {
    const sized = size.whole ? `${size.whole} CSS pixels wide and crisp` : `as large as fits, at least ${size.fills} high`;
    test(`on ${what} the game is ${sized}, the buttons ${where} it, the captures away from the thumbs, nothing scrolls`, ON_A_PHONE, async () => {
        const game = await GamePage.open(shared, options);
        try {
            const fingers = await Fingers.on(game);
            assert.ok(await game.waitForPiece(), await game.showing());
            const gamepad = options.init === madeUpGamepads;
            if (gamepad) {
                await game.evaluate(() => window.plugGamepad(0));
                assert.ok(await game.waitFor(() => document.querySelector('.gamepad-legend').getClientRects().length > 0),
                    'no words for the gamepad\'s buttons');
            }
            await fingers.tap('Pause');
            for (const name of ['Left', 'Right', 'Turn', 'Down', 'Pause']) await fingers.tap(name);
            await fingers.hold(1, 'Right', 400);
            const seen = await layout(game);
            const told = JSON.stringify(seen);
            const { canvas } = seen;
            if (size.whole) {
                assert.equal(canvas.width, size.whole, told);
                const scale = canvas.width * seen.ratio / WINDOW_WIDTH;
                assert.ok(Number.isInteger(scale) && scale >= 1, `not whole device pixels per game pixel: ${told}`);
                assert.ok(Math.abs(canvas.height * seen.ratio - scale * WINDOW_HEIGHT) < 0.5, told);
            } else {
                assert.ok(canvas.height >= size.fills, `the game is less than ${size.fills} high: ${told}`);
                // Whole CSS pixels, in the game's own proportions, the stage filled one way.
                assert.ok(Number.isInteger(canvas.width) && Number.isInteger(canvas.height), `not whole CSS pixels: ${told}`);
                assert.ok(Math.abs(canvas.width * WINDOW_HEIGHT / WINDOW_WIDTH - canvas.height) <= 1.5, `not in the game's proportions: ${told}`);
                assert.ok(seen.stage.width - canvas.width < 1 || seen.stage.height - canvas.height < 1, `the stage is not filled: ${told}`);
            }
            assert.ok(inside(canvas, seen.view), `the game is not all in view: ${told}`);
            const padsTop = Math.min(...Object.values(seen.buttons).map((box) => box.top));
            for (const [name, box] of Object.entries(seen.buttons)) {
                assert.ok(box.width >= 48 && box.height >= 48, `${name} is smaller than 48 x 48: ${told}`);
                assert.ok(inside(box, seen.view), `${name} is not in view: ${told}`);
                if (where === 'under') assert.ok(box.top >= canvas.bottom, `${name} is not under the game: ${told}`);
                else assert.ok(box.right <= canvas.left || box.left >= canvas.right, `${name} is not beside the game: ${told}`);
                // Its word tells it from the others (Down from Drop, whose signs look alike).
                assert.match(seen.words[name], new RegExp(`\\b${name}\\b`), `${name} does not say what it is: ${told}`);
            }
            for (const box of seen.captures) {
                assert.ok(inside(box, seen.view), `a capture button is not in view: ${told}`);
                assert.ok(box.width >= 48 && box.height >= 48, `a capture button is smaller than 48 x 48: ${told}`);
                assert.ok(box.bottom <= padsTop, `a capture button stands among the thumbs' buttons: ${told}`);
            }
            assert.ok(seen.hint, `no word of what to do: ${told}`);
            assert.match(seen.hint.text, /rows/, told);
            assert.match(seen.hint.text, /steer, turn and drop/, told);
            assert.ok(inside(seen.hint.box, seen.view), `the words of what to do are not in view: ${told}`);
            if (gamepad) {
                const legend = seen.gamepadLegend;
                assert.ok(legend && inside(legend, seen.view), `the gamepad's words are not in view: ${told}`);
                const overlap = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
                for (const other of [canvas, seen.hint.box, ...Object.values(seen.buttons), ...seen.captures]) {
                    assert.ok(!overlap(legend, other), `the gamepad's words stand over ${JSON.stringify(other)}: ${told}`);
                }
            }
            assert.equal(seen.legendShown, false, 'the key legend shows on a phone');
            assert.deepEqual(seen.scroll, { across: 0, down: 0 }, `the page can scroll: ${told}`);
            assert.deepEqual(seen.scrolled, [0, 0], `the page scrolled: ${told}`);
            // Nothing under the fingers zooms, scrolls, refreshes, selects or pops up a menu.
            assert.deepEqual(seen.fingerproof, [], `not kept from the browser's own gestures: ${told}`);
        } finally {
            await game.close();
        }
    });
}

test('a desktop with a mouse shows no touch buttons and the legend as before', TEST_OPTIONS, async () => {
    const game = await GamePage.open(shared, { viewport: { width: 1280, height: 900 } });
    try {
        const seen = await layout(game);
        assert.equal(seen.legendShown, true);
        assert.equal(seen.hint, null, 'the words for a phone show on a desktop');
        for (const name of NAMES) {
            const button = await game.element(`button[aria-label="${name}"]`);
            assert.equal(button.visible, false, `${name} shows on a desktop`);
        }
    } finally {
        await game.close();
    }
});
