// Where the game cannot run, the page says why in words in place of the canvas: a random
// generator that cannot be seeded, or a canvas that gives no 2D context, ends the game with its
// message on the console's error stream and on the page; a program that does not arrive, or
// arrives damaged, or aborts once it runs, is told in plain words with the detail on the
// console; a browser without WebAssembly or without canvases at all is told so by the page
// itself. Where the game ended, or never began, its keys and capture buttons are the page's:
// the buttons are disabled and the arrows, Space and F12 reach the browser as on any page.
import assert from 'node:assert/strict';
import test from 'node:test';

import { ENGINE, GamePage, TEST_OPTIONS, sharedEngine } from './lib/session.mjs';
import { Fingers, phone } from './lib/fingers.mjs';

const shared = sharedEngine(test);

const COULD_NOT_LOAD = /^Plonko could not be loaded\. Reloading the page may help\.$/;

// Each case: what the page's scripts find changed before they run, or the program's file that
// the test serves instead of the build's; the console's lines expected in this order among the
// others (none where the game never starts), and the message on the page; sameOnPage where the
// page shows the last of those lines without the program's name.
const CASES = [
    {
        name: 'the random generator cannot be seeded',
        init: () => {
            Crypto.prototype.getRandomValues = () => {
                throw new DOMException('the entropy source is gone', 'OperationError');
            };
        },
        console: [{ type: 'error', text: /^plonko: cannot seed the random generator from the system's entropy source: \S/ }],
        shown: /^cannot seed the random generator from the system's entropy source: \S/,
        sameOnPage: true,
    },
    {
        // The canvas is there but gives no 2D context: the game itself finds it has no window.
        name: 'the canvas gives no 2D context',
        init: () => {
            const getContext = HTMLCanvasElement.prototype.getContext;
            HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
                return kind === '2d' ? null : getContext.call(this, kind, ...rest);
            };
        },
        console: [
            { type: 'log', text: /^WARNING: no window: \S/ },
            { type: 'error', text: /^plonko: Attempting to create window failed!$/ },
        ],
        shown: /^Attempting to create window failed!$/,
        sameOnPage: true,
    },
    {
        name: 'the program is missing',
        answers: { '/plonko.wasm': () => ({ status: 404, headers: { 'content-type': 'text/plain' }, body: 'not found' }) },
        console: [{ type: 'error', text: /^plonko: the game could not be loaded: .*wasm/ }],
        shown: COULD_NOT_LOAD,
    },
    {
        name: 'the program arrives damaged',
        answers: {
            '/plonko.wasm': () => ({
                status: 200, headers: { 'content-type': 'application/wasm' }, body: 'these are not the program\'s bytes',
            }),
        },
        console: [{ type: 'error', text: /^plonko: the game could not be loaded: CompileError: / }],
        shown: COULD_NOT_LOAD,
    },
    {
        name: 'the browser has no WebAssembly',
        init: () => { delete globalThis.WebAssembly; },
        console: [],
        shown: /WebAssembly/,
    },
    {
        name: 'the browser has no canvases at all',
        init: () => { delete HTMLCanvasElement.prototype.getContext; },
        console: [],
        shown: /no 2D canvas/,
    },
];

// Once the game has ended, or where it never began: the capture buttons are disabled, and the
// keys that the game keeps from the browser while it runs reach it.
async function assertKeysAndButtonsArePagesOwn(game) {
    for (const id of ['screenshot', 'record']) {
        assert.ok((await game.element(`#${id}`)).disabled, `the "${id}" button can still be pressed`);
    }
    for (const code of ['ArrowDown', 'ArrowUp', 'ArrowLeft', 'ArrowRight', 'Space', 'F12']) {
        assert.equal(await game.tapWithinFrame(code), false, `${code} is still kept from the page`);
    }
}

// Where each expected line is among the console's, in order; -1 for one not found after the one before.
function placesInOrder(lines, expected) {
    let from = 0;
    return expected.map(({ type, text }) => {
        const at = lines.findIndex((line, index) => index >= from && line.type === type && text.test(line.text));
        if (at >= 0) from = at + 1;
        return at;
    });
}

for (const failure of CASES) {
    test(`${failure.name}: the page says so in place of the canvas`, TEST_OPTIONS, async () => {
        const game = await GamePage.open(shared,
            { init: failure.init, answers: failure.answers, firstFrame: false });
        try {
            const text = (await game.waitForVisible('#message')).text.trim();
            assert.match(text, failure.shown);
            assert.equal((await game.element('#screen')).visible, false, 'the canvas still shows');
            const last = failure.console.at(-1);
            if (last) {
                await game.waitForConsole((line) => line.type === last.type && last.text.test(line.text));
                const places = placesInOrder(game.console, failure.console);
                assert.ok(!places.includes(-1), `not the lines ${failure.console.map(({ type, text }) => `${type}: ${text}`).join(', ')} ` +
                    `in this order on the console:\n${game.consoleText()}`);
                // The page shows the failure's message, without the program's name.
                if (failure.sameOnPage) assert.equal(`plonko: ${text}`, game.console[places.at(-1)].text);
            }
            await assertKeysAndButtonsArePagesOwn(game);
        } finally {
            await game.close();
        }
    });
}

// An abort of the program once it runs (a fault of the build's, which no player can mend) is
// told in words too, with the detail on the console.
// The program's own abort, as its runtime has it.
function abortTheGame(game) {
    return game.evaluate(() => {
        try {
            abort('a fault made by the test');
        } catch {
            // the abort goes on as an exception, which ends what called it
        }
    });
}

test('an abort once the game runs: the page says in words that the game stopped, and its keys and buttons are the page\'s', TEST_OPTIONS, async () => {
    const game = await GamePage.open(shared);
    try {
        await abortTheGame(game);
        const message = await game.waitForVisible('#message');
        assert.equal(message.text.trim(), 'Plonko stopped on a fault of its own. Reloading the page starts a new game.');
        assert.equal((await game.element('#screen')).visible, false, 'the canvas still shows');
        assert.ok(game.console.some(({ type, text }) => type === 'error' && text === 'plonko: the game stopped: a fault made by the test'),
            game.consoleText());
        await assertKeysAndButtonsArePagesOwn(game);
    } finally {
        await game.close();
    }
});

// The touch buttons of a game that aborted: a button held at the abort lets go of its key, they
// are all disabled, and a touch notes nothing more among the key events, which nobody takes any
// more. The phone's touches are Chromium's.
test('an abort on a phone: the touch buttons let go, are disabled and note no more touches',
    { ...TEST_OPTIONS, skip: TEST_OPTIONS.skip || (ENGINE !== 'chromium' && `a phone's touch screen is emulated through Chromium's DevTools protocol, not ${ENGINE}'s driver`) },
    async () => {
        const game = await GamePage.open(shared, phone(390, 844, 3));
        try {
            const fingers = await Fingers.on(game);
            assert.ok(await game.waitForPiece(), await game.showing());
            await fingers.put(1, 'Left');
            assert.ok(await game.waitFor(() => document.querySelector('button[data-control="left"]').classList.contains('pressed')));
            await abortTheGame(game);
            await game.waitForVisible('#message');
            const buttons = () => [...document.querySelectorAll('button[data-control]')]
                .map((button) => ({ name: button.dataset.control, pressed: button.classList.contains('pressed'), disabled: button.disabled }));
            const noted = () => window.PlonkoKeys.noted.length;
            const notedAtAbort = await game.evaluate(noted);
            assert.deepEqual((await game.evaluate(buttons)).filter(({ pressed, disabled }) => pressed || !disabled), [],
                'a touch button still held or enabled after the abort');
            await fingers.lift(1);
            for (const name of ['Left', 'Right', 'Turn', 'Drop']) await fingers.hold(2, name, 30);
            assert.equal(await game.evaluate(noted), notedAtAbort, 'touches after the abort were noted among the key events');
        } finally {
            await game.close();
        }
    });
