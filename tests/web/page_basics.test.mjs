// What the page says and does around the game: "Loading…" where the game will be until its
// first frame (gone too where the game cannot start), a sentence where JavaScript is off, a
// heading, a name for the canvas and a live region of the game's words for a screen reader,
// which take no room from the game, and Space and Enter on a page button that has the
// keyboard's focus press that button, not a key of the game's.
import assert from 'node:assert/strict';
import { setTimeout as sleep } from 'node:timers/promises';
import test from 'node:test';

import { ENGINE, ENGINES_RECORDING_WEBM, GamePage, TEST_OPTIONS, sharedEngine } from './lib/session.mjs';
import { phone } from './lib/fingers.mjs';
import { colour, playfieldCells } from './lib/screen.mjs';

const shared = sharedEngine(test);

test('"Loading…" stands over the game until its first frame', TEST_OPTIONS, async () => {
    // The program held back, as a slow network holds it.
    let letThrough;
    const held = new Promise((resolve) => { letThrough = resolve; });
    const game = await GamePage.open(shared, {
        firstFrame: false,
        answers: {
            '/plonko.wasm': async (forward) => {
                await held;
                return forward();
            },
        },
    });
    try {
        const loading = await game.element('#loading');
        assert.equal(loading.text, 'Loading…');
        assert.ok(loading.visible, '"Loading…" does not show while the game loads');
        const [text, canvas] = [loading.box, (await game.element('#screen')).box];
        assert.ok(text.x >= canvas.x && text.x + text.width <= canvas.x + canvas.width &&
            text.y >= canvas.y && text.y + text.height <= canvas.y + canvas.height, '"Loading…" is not where the game will be');
        letThrough();
        assert.ok(await game.waitForPiece(), await game.showing());
        assert.equal((await game.element('#loading')).visible, false, '"Loading…" stayed after the first frame');
    } finally {
        letThrough();
        await game.close();
    }
});

test('where the program cannot load, the failure takes the place of "Loading…"', TEST_OPTIONS, async () => {
    const game = await GamePage.open(shared, {
        firstFrame: false,
        answers: { '/plonko.wasm': () => ({ status: 404, headers: { 'content-type': 'text/plain' }, body: 'not here' }) },
    });
    try {
        await game.waitForVisible('#message');
        assert.equal((await game.element('#loading')).visible, false);
    } finally {
        await game.close();
    }
});

// The page's scripts turned off is a setting of Chromium's driver's own (playwright's context);
// the other drivers have none that a test may set.
test('with JavaScript off, the page says that the game needs it',
    { ...TEST_OPTIONS, skip: TEST_OPTIONS.skip || (ENGINE !== 'chromium' && `${ENGINE}'s driver cannot turn JavaScript off`) }, async () => {
        const game = await GamePage.open(shared, { firstFrame: false, tab: { contextOptions: { javaScriptEnabled: false } } });
        try {
            const page = game.tab.page;
            const said = await page.locator('main').innerText();
            assert.match(said, /needs JavaScript/);
            for (const hidden of ['#screen', '#loading', '#screenshot', '#record']) {
                assert.equal(await page.locator(hidden).isVisible(), false, `${hidden} shows with JavaScript off`);
            }
        } finally {
            await game.close();
        }
    });

// What a screen reader finds: a heading, the canvas by its name, and the game's words in a polite
// live region; none of them seen, or moving the canvas by a pixel. Chromium's own accessibility
// tree, through its DevTools protocol, says what the browser makes of them; the other engines'
// drivers have no such look, and there the page's markup is read.
test('the page has a heading, the canvas a name and the game\'s words a live region, none in the way', TEST_OPTIONS, async () => {
    const game = await GamePage.open(shared);
    try {
        assert.ok(await game.waitForPiece(), await game.showing());
        const [heading, canvas, region] = await Promise.all(['h1', '#screen', '#game-texts'].map((selector) => game.element(selector)));
        assert.equal(heading?.text, 'Plonko');
        assert.equal(region?.attributes['aria-live'], 'polite');
        assert.ok(region.text.includes('Score: 0'), `the live region says ${JSON.stringify(region.text)}`);
        for (const [what, { box }] of [['the heading', heading], ['the live region', region]]) {
            assert.ok(box.width <= 1 && box.height <= 1, `${what} takes ${box.width} × ${box.height} px`);
            assert.ok(box.x + box.width <= canvas.box.x || box.y + box.height <= canvas.box.y ||
                box.x >= canvas.box.x + canvas.box.width || box.y >= canvas.box.y + canvas.box.height, `${what} is over the canvas`);
        }
        if (ENGINE === 'chromium') {
            const session = await game.tab.context.newCDPSession(game.tab.page);
            const { nodes } = await session.send('Accessibility.getFullAXTree');
            const named = nodes.filter((node) => !node.ignored).map((node) => [node.role?.value, node.name?.value]);
            assert.ok(named.some(([role, name]) => role === 'heading' && name === 'Plonko'), 'no heading "Plonko" in the accessibility tree');
            assert.ok(named.some(([role, name]) => role === 'image' && name === 'Plonko: the well and the next piece'),
                `the canvas is not named in the accessibility tree: ${JSON.stringify(named.filter(([role]) => role === 'image'))}`);
        } else {
            assert.equal(canvas.attributes['aria-label'], 'Plonko: the well and the next piece');
        }
        const withoutThem = await game.evaluate(() => {
            for (const selector of ['h1', '#game-texts']) document.querySelector(selector).style.display = 'none';
            const { x, y, width, height } = document.getElementById('screen').getBoundingClientRect();
            return { x, y, width, height };
        });
        assert.deepEqual(canvas.box, withoutThem, 'the heading and the live region move the canvas');
    } finally {
        await game.close();
    }
});

test('Space and Enter on a focused page button press it and drop no piece', TEST_OPTIONS, async () => {
    const game = await GamePage.open(shared);
    try {
        assert.ok(await game.waitForPiece(), await game.showing());
        await game.togglePause(true);
        const before = playfieldCells(await game.frame(), colour.GREEN);
        const focused = () => game.evaluate(() => document.activeElement?.id);

        await game.tap('Tab');
        assert.equal(await focused(), 'screenshot', 'Tab from the game does not reach "Screenshot"');
        assert.equal((await game.downloaded(() => game.tap('Space'))).name, 'screenshot000.png');

        await game.evaluate(() => document.getElementById('record').focus());
        const since = game.console.length;
        await game.tap('Enter');
        // The button pressed starts a recording, or where the browser cannot record (WebKitGTK
        // without a WebM encoder), makes the page say that it did not start one.
        const pressed = await game.waitForConsole(({ text }) => text.startsWith('INFO: recording started: ') ||
            (!ENGINES_RECORDING_WEBM.includes(ENGINE) && text.startsWith('WARNING: recording not started: ')), undefined, since);
        assert.ok(pressed, `Enter did not press "Record"; the console:\n${game.consoleText()}`);
        if (pressed.text.startsWith('INFO')) {
            assert.ok(await game.waitFor(() => document.getElementById('record').getAttribute('aria-pressed') === 'true'),
                '"Record" does not show the recording');
        }

        await sleep(300);
        assert.ok(playfieldCells(await game.frame(), colour.GREEN).equals(before), `a key reached the game: ${await game.showing()}`);
        assert.equal(playfieldCells(await game.frame(), colour.RED).size, 0, 'a piece dropped');
    } finally {
        await game.close();
    }
});

// Where the canvas stands and how large, from the first frame the browser draws on: in
// Chromium the layout shifts it counts; in every engine the canvas's box at each animation
// frame, from the first in which it is in the page.
function watchLayout() {
    window.layoutShift = null;
    if (typeof PerformanceObserver === 'function' && PerformanceObserver.supportedEntryTypes?.includes('layout-shift')) {
        window.layoutShift = 0;
        new PerformanceObserver((list) => {
            for (const entry of list.getEntries()) window.layoutShift += entry.value;
        }).observe({ type: 'layout-shift', buffered: true });
    }
    window.canvasBoxes = [];
    const look = () => {
        const canvas = document.getElementById('screen');
        if (canvas) {
            const box = canvas.getBoundingClientRect();
            const seen = `${box.left},${box.top} ${box.width} x ${box.height}`;
            if (window.canvasBoxes.at(-1) !== seen) window.canvasBoxes.push(seen);
        }
        requestAnimationFrame(look);
    };
    requestAnimationFrame(look);
}

// The page sent in two parts half a second apart, as a slow network sends it: [where it is cut,
// given the page as sent (the tests' scripts first in its head) and the length of its own].
const CUTS = [
    ['in two halves', (sent, ownLength) => sent.length - Math.ceil(ownLength / 2)],
    ['just after the canvas', (sent) => sent.indexOf('</canvas>') + '</canvas>'.length],
];

// [what, the screen, the canvas's size there, the test's options]: a desktop's window whose room
// shows the game at twice its size, so that it is not the canvas's own; a phone on its side, where
// the controls beside the game arrive after it (Chromium's, which emulates a phone).
const LOADING_SCREENS = [
    ['a desktop', { viewport: { width: 1350, height: 940 } }, '720 x 820', TEST_OPTIONS],
    ['a phone on its side', phone(640, 360, 2), '284 x 323', { ...TEST_OPTIONS,
        skip: TEST_OPTIONS.skip || (ENGINE !== 'chromium' && `a phone's screen is emulated through Chromium's DevTools protocol, not ${ENGINE}'s driver`) }],
];

for (const [where, at] of CUTS) for (const [what, screen, size, options] of LOADING_SCREENS) {
    test(`on ${what}, the page sent ${where}: the canvas has its size from the first paint, nothing shifts`, options, async () => {
        const game = await GamePage.open(shared, {
            ...screen,
            init: watchLayout,
            answers: {
                '/index.html': async (forward) => {
                    const page = await forward();
                    return { ...page, split: { at: (sent) => at(sent, page.body.length), pauseMs: 500 } };
                },
            },
        });
        try {
            assert.ok(await game.waitForPiece(), await game.showing());
            await sleep(300);  // a few frames more, for a late change of size
            const { boxes, shift } = await game.evaluate(() => ({ boxes: window.canvasBoxes, shift: window.layoutShift }));
            assert.equal(boxes.length, 1, `the canvas moved or changed its size: ${boxes.join('; ')} (layout shift ${shift})`);
            assert.ok(boxes[0].endsWith(` ${size}`), `not ${size}: ${boxes[0]}`);
            if (shift !== null) assert.equal(shift, 0, `layout shift ${shift}: ${boxes.join('; ')}`);
        } finally {
            await game.close();
        }
    });
}
