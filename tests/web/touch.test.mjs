// The game in the hand: on a phone's screen (touch, a finger as the main pointer) the page shows
// six buttons under the game, or beside it in landscape, and the game as wide as the screen
// allows at whole device pixels; the buttons play as the keys do. A desktop with a mouse keeps
// the legend and shows no buttons. Touches are the browser's own (the DevTools protocol's touch
// events), one finger or two: these tests are Chromium's; the desktop's runs in every engine.
import assert from 'node:assert/strict';
import { setTimeout as sleep } from 'node:timers/promises';
import test from 'node:test';

import { ENGINE, GamePage, TEST_OPTIONS, sharedEngine } from './lib/session.mjs';
import { leftmost, rightmost } from './lib/pieces.mjs';
import { dropped } from './lib/row_filler.mjs';
import { pretendVisibility } from './lib/seeming_hidden.mjs';
import { COLUMNS, Cells, STATE_LABEL_Y, WINDOW_WIDTH, colour, playfieldCells, showsText } from './lib/screen.mjs';

const shared = sharedEngine(test);

// The phone's screen and its touches are emulated through Chromium's DevTools protocol.
const ON_A_PHONE = { ...TEST_OPTIONS,
    skip: TEST_OPTIONS.skip || (ENGINE !== 'chromium' && `a phone's touch screen is emulated through Chromium's DevTools protocol, not ${ENGINE}'s driver`) };

const NAMES = ['Left', 'Right', 'Down', 'Turn', 'Drop', 'Pause'];
const A_FEW_FRAMES_MS = 300;
// A tap is quicker than the hold that makes a button act every frame (about 150 ms).
const TAP_MS = 60;
const HOLD_STARTS_MS = 150;

const phone = (width, height, deviceScaleFactor) =>
    ({ viewport: { width, height }, deviceScaleFactor, tab: { contextOptions: { hasTouch: true, isMobile: true } } });
const COMMON_PHONE = phone(390, 844, 3);

// The phone's fingers: touches at the middle of the named buttons, through the browser's own
// touch input, each finger a number that each event names.
class Fingers {
    static async on(game) {
        const fingers = new Fingers(game, await game.tab.context.newCDPSession(game.tab.page));
        // When each touch on a button began and ended, by the page's clock, to tell a tap from a hold.
        await game.evaluate(() => {
            window.touchTimes = [];
            for (const type of ['pointerdown', 'pointerup']) {
                document.addEventListener(type, (event) => window.touchTimes.push([type, event.timeStamp]), true);
            }
        });
        return fingers;
    }

    constructor(game, session) {
        this.game = game;
        this.session = session;
        this.at = new Map();  // finger -> { x, y }
    }

    async centre(name) {
        const box = await this.game.tab.page.getByRole('button', { name, exact: true }).boundingBox();
        assert.ok(box, `no "${name}" button in view`);
        return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
    }

    async touch(type, finger, point) {
        this.at.set(finger, point);
        await this.session.send('Input.dispatchTouchEvent', { type, touchPoints: [{ ...point, id: finger }] });
    }

    async put(finger, name) {
        await this.touch('touchStart', finger, await this.centre(name));
    }

    async slide(finger, to) {
        await this.touch('touchMove', finger, to);
    }

    async lift(finger) {
        await this.touch('touchEnd', finger, this.at.get(finger));
        this.at.delete(finger);
    }

    // Every touch ended by the browser, as when it takes them for a gesture of its own.
    async cancelAll() {
        await this.session.send('Input.dispatchTouchEvent', { type: 'touchCancel', touchPoints: [] });
        this.at.clear();
    }

    // A tap on the button; how long it lasted as the page saw it.
    async tap(name) {
        await this.game.evaluate(() => { window.touchTimes = []; });
        await this.put(9, name);
        await sleep(TAP_MS);
        await this.lift(9);
        const times = await this.game.tab.page.waitForFunction(() => window.touchTimes.length >= 2 && window.touchTimes);
        const [[, began], [, ended]] = await times.jsonValue();
        return ended - began;
    }

    async hold(finger, name, milliseconds) {
        await this.put(finger, name);
        await sleep(milliseconds);
        await this.lift(finger);
    }
}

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

// The page's layout on a screen: where the game and the buttons stand, in CSS pixels.
async function layout(game) {
    return game.evaluate((names) => {
        const box = (element) => {
            const r = element.getBoundingClientRect();
            return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height };
        };
        const byName = (name) => document.querySelector(`button[aria-label="${name}"]`);
        return {
            ratio: devicePixelRatio,
            view: { width: innerWidth, height: innerHeight },
            scroll: { across: document.scrollingElement.scrollWidth - innerWidth, down: document.scrollingElement.scrollHeight - innerHeight },
            scrolled: [scrollX, scrollY],
            canvas: box(document.getElementById('screen')),
            buttons: Object.fromEntries(names.map((name) => [name, box(byName(name))])),
            captures: ['screenshot', 'record'].map((id) => box(document.getElementById(id))),
            legendShown: document.querySelector('.legend').getClientRects().length > 0,
            fingerproof: ['html', 'body', 'main', '#screen', ...names.map((name) => `button[aria-label="${name}"]`)].filter((selector) => {
                const style = getComputedStyle(document.querySelector(selector));
                return style.touchAction !== 'none' || style.userSelect !== 'none';
            }),
        };
    }, NAMES);
}

const inside = (box, view) => box.left >= 0 && box.top >= 0 && box.right <= view.width + 0.01 && box.bottom <= view.height + 0.01;

// [what, the screen, the game's width in CSS pixels, where the buttons stand]
const SCREENS = [
    ['a common phone upright', COMMON_PHONE, 360, 'under'],
    ['a small phone upright', phone(360, 640, 2), 360, 'under'],
    ['a large phone upright', phone(430, 932, 3), 360, 'under'],
    ['a common phone on its side', phone(844, 390, 3), 240, 'beside'],
    ['a small phone on its side', phone(640, 360, 2), 180, 'beside'],
];

for (const [what, options, width, where] of SCREENS) {
    test(`on ${what} the game is ${width} CSS pixels wide and crisp, the buttons ${where} it, nothing scrolls`, ON_A_PHONE, async () => {
        const game = await GamePage.open(shared, options);
        try {
            const fingers = await Fingers.on(game);
            assert.ok(await game.waitForPiece(), await game.showing());
            await fingers.tap('Pause');
            for (const name of ['Left', 'Right', 'Turn', 'Down', 'Pause']) await fingers.tap(name);
            await fingers.hold(1, 'Right', 400);
            const seen = await layout(game);
            const told = JSON.stringify(seen);
            assert.equal(seen.canvas.width, width, told);
            const scale = seen.canvas.width * seen.ratio / WINDOW_WIDTH;
            assert.ok(Number.isInteger(scale) && scale >= 1, `not whole device pixels per game pixel: ${told}`);
            assert.ok(Math.abs(seen.canvas.height * seen.ratio - scale * 410) < 0.5, told);
            assert.ok(inside(seen.canvas, seen.view), `the game is not all in view: ${told}`);
            for (const [name, box] of Object.entries(seen.buttons)) {
                assert.ok(box.width >= 48 && box.height >= 48, `${name} is smaller than 48 x 48: ${told}`);
                assert.ok(inside(box, seen.view), `${name} is not in view: ${told}`);
                if (where === 'under') assert.ok(box.top >= seen.canvas.bottom, `${name} is not under the game: ${told}`);
                else assert.ok(box.right <= seen.canvas.left || box.left >= seen.canvas.right, `${name} is not beside the game: ${told}`);
            }
            for (const box of seen.captures) assert.ok(inside(box, seen.view) && box.width > 0, `a capture button is not in view: ${told}`);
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
        for (const name of NAMES) {
            const button = await game.element(`button[aria-label="${name}"]`);
            assert.equal(button.visible, false, `${name} shows on a desktop`);
        }
    } finally {
        await game.close();
    }
});
