// Where the game cannot run, the page says why in words in place of the canvas: a random
// generator that cannot be seeded ends the game with its message on the console's error stream
// and on the page; a browser without WebAssembly or without a 2D canvas is told so.
import assert from 'node:assert/strict';
import test from 'node:test';

import { GamePage, TEST_TIMEOUT_MS, sharedBrowser } from './lib/session.mjs';

const shared = sharedBrowser(test);

// Each case: what the page's scripts find changed before they run, and the message expected,
// on the console's error stream (null where nothing says it must be there) and on the page.
const CASES = [
    {
        name: 'the random generator cannot be seeded',
        init: () => {
            Crypto.prototype.getRandomValues = () => {
                throw new DOMException('the entropy source is gone', 'OperationError');
            };
        },
        console: /^plonko: cannot seed the random generator from the system's entropy source: \S/,
        shown: /cannot seed the random generator from the system's entropy source/,
    },
    {
        name: 'the browser has no WebAssembly',
        init: () => { delete globalThis.WebAssembly; },
        console: null,
        shown: /WebAssembly/,
    },
    {
        name: 'the browser has no 2D canvas',
        init: () => {
            const getContext = HTMLCanvasElement.prototype.getContext;
            HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
                return kind === '2d' ? null : getContext.call(this, kind, ...rest);
            };
        },
        console: null,
        shown: /canvas|Attempting to create window failed!/,
    },
];

for (const failure of CASES) {
    test(`${failure.name}: the page says so in place of the canvas`, { timeout: TEST_TIMEOUT_MS }, async () => {
        const game = await GamePage.open(shared.browser, shared.server.url, { init: failure.init, firstFrame: false });
        try {
            const message = game.page.locator('#message');
            await message.waitFor({ state: 'visible' });
            const text = await message.textContent();
            assert.match(text, failure.shown);
            assert.equal(await game.page.locator('#screen').isVisible(), false, 'the canvas still shows');
            if (failure.console) {
                const error = await game.waitForConsole(({ type, text: line }) => type === 'error' && failure.console.test(line));
                assert.ok(error, `no such error on the console:\n${game.consoleText()}`);
                // The page shows the console's message, with or without the program's name.
                assert.ok([error.text, error.text.replace(/^plonko: /, '')].includes(text.trim()),
                    `the page says "${text}", the console "${error.text}"`);
            }
        } finally {
            await game.close();
        }
    });
}
