// The web version as a player meets it: the page folder served by the project's static server on
// 127.0.0.1, opened in Debian's headless Chromium driven by playwright-core, read back from the
// canvas's pixels and the console, and given keys as the keyboard gives them.
// PLONKO_WEB_TEST_PAGE names the page folder; PLONKO_CHROMIUM the browser, if not `chromium` on PATH.
import { existsSync } from 'node:fs';
import path from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';

import { Picture, STATE_LABEL_Y, colour, playfieldCells, showsText } from './screen.mjs';
import { recogniseUnturned } from './pieces.mjs';
import { launchBrowser } from '../../../scripts/lib/browser.mjs';
import { startServer } from '../../../scripts/lib/static_server.mjs';

// Waits on what can be seen are this generous: the thing either happens or the test fails.
export const GENEROUS_WAIT_MS = 20_000;
// A test of a few waits of that kind, for node:test's own bound.
export const TEST_TIMEOUT_MS = 180_000;

export function pageFolder() {
    const folder = process.env.PLONKO_WEB_TEST_PAGE;
    if (!folder) throw new Error('PLONKO_WEB_TEST_PAGE names no page folder');
    if (!existsSync(path.join(folder, 'index.html'))) throw new Error(`no index.html in ${folder}: build the web version first`);
    return folder;
}

// What a key's code is called among the events the tests make: "ArrowLeft", "Space", "KeyP".
const KEY_OF_CODE = { Space: ' ', KeyP: 'p', ArrowLeft: 'ArrowLeft', ArrowRight: 'ArrowRight', ArrowUp: 'ArrowUp',
    ArrowDown: 'ArrowDown', F12: 'F12', Escape: 'Escape' };

// One visit of the page in a context of its own: the console's lines as they come, the frame
// the canvas holds, and the keyboard.
export class GamePage {
    // Options: init (a function run in the page before its own scripts), routes (the page's
    // requests that the test answers itself: { 'URL pattern': handler(route) }), viewport,
    // deviceScaleFactor, firstFrame: whether to wait for the sign of the first frame, and
    // device: more of the context's options (a phone's hasTouch and isMobile).
    static async open(browser, url, { init, routes = {}, viewport, deviceScaleFactor, firstFrame = true, device = {} } = {}) {
        const context = await browser.newContext({ acceptDownloads: true, viewport, deviceScaleFactor, ...device });
        for (const [pattern, handler] of Object.entries(routes)) await context.route(pattern, handler);
        const game = new GamePage(context, await context.newPage());
        if (init) await game.page.addInitScript(init);
        await game.page.goto(url);
        if (firstFrame) {
            const line = await game.waitForConsole((message) => message.text.startsWith('INFO: window "Plonko" open'));
            if (!line) throw new Error(`no first frame; the console:\n${game.consoleText()}`);
        }
        return game;
    }

    constructor(context, page) {
        this.context = context;
        this.page = page;
        this.console = [];  // { type, text }
        this.errors = [];  // the page's uncaught exceptions
        page.on('console', (message) => this.console.push({ type: message.type(), text: message.text() }));
        page.on('pageerror', (error) => this.errors.push(String(error)));
    }

    async close() {
        await this.context.close();
    }

    consoleText() {
        return this.console.map(({ type, text }) => `${type}: ${text}`).join('\n') || '(nothing)';
    }

    // The first console message that meets the condition, within the bound; null if none.
    async waitForConsole(condition, limitMs = GENEROUS_WAIT_MS) {
        const deadline = Date.now() + limitMs;
        for (;;) {
            const found = this.console.find(condition);
            if (found) return found;
            if (Date.now() >= deadline) return null;
            await sleep(20);
        }
    }

    // The frame the canvas holds now, and the page's clock (ms) when it was read.
    async frame() {
        const { width, height, pixels, readAt } = await this.page.evaluate(() => {
            const canvas = document.getElementById('screen');
            const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
            let binary = '';
            for (let i = 0; i < data.length; i += 0x8000) binary += String.fromCharCode(...data.subarray(i, i + 0x8000));
            return { width: canvas.width, height: canvas.height, pixels: btoa(binary), readAt: performance.now() };
        });
        return new Picture(width, height, Buffer.from(pixels, 'base64'), readAt);
    }

    // The first frame that meets the condition within the bound; null if none did.
    async waitForFrame(condition, limitMs = GENEROUS_WAIT_MS) {
        const deadline = Date.now() + limitMs;
        for (;;) {
            const picture = await this.frame();
            if (condition(picture)) return picture;
            if (Date.now() >= deadline) return null;
            await sleep(10);
        }
    }

    // The falling piece when it shows unturned, else null.
    static unturnedPiece(picture) {
        return recogniseUnturned(playfieldCells(picture, colour.GREEN));
    }

    async waitForPiece(limitMs) {
        return this.waitForFrame((picture) => GamePage.unturnedPiece(picture) !== null, limitMs);
    }

    async pieceShows(cells, limitMs) {
        return (await this.waitForFrame((picture) => playfieldCells(picture, colour.GREEN).equals(cells), limitMs)) !== null;
    }

    async showing() {
        const picture = await this.frame();
        return `GREEN ${playfieldCells(picture, colour.GREEN)}\nRED ${playfieldCells(picture, colour.RED)}`;
    }

    // Keys by their code, as the keyboard sends them (a held key sends no repeats unless asked).
    async press(code) {
        await this.page.keyboard.down(code);
    }

    async release(code) {
        await this.page.keyboard.up(code);
    }

    async tap(code) {
        await this.page.keyboard.press(code);
    }

    // Key down and key up in one task of the page, so that both fall within one frame: the way
    // to move a piece by exactly one column or row, since a held arrow acts in every frame, and
    // the keyboard's tap, two messages to the browser, may last longer than a frame on a loaded
    // machine. Returns whether the page kept the key's going down from the browser (its
    // default action prevented).
    async tapWithinFrame(code) {
        return this.page.evaluate(([code, key]) => {
            const canvas = document.getElementById('screen');
            const down = new KeyboardEvent('keydown', { code, key, bubbles: true, cancelable: true });
            canvas.dispatchEvent(down);
            canvas.dispatchEvent(new KeyboardEvent('keyup', { code, key, bubbles: true, cancelable: true }));
            return down.defaultPrevented;
        }, [code, KEY_OF_CODE[code] ?? code]);
    }

    // Presses P and waits until "Paused" shows (or goes, when resuming) with a piece in view.
    async togglePause(nowPaused) {
        await this.tap('KeyP');
        const shown = await this.waitForFrame((picture) =>
            showsText(picture, STATE_LABEL_Y) === nowPaused && playfieldCells(picture, colour.GREEN).size > 0);
        if (!shown) throw new Error(nowPaused ? '"Paused" never showed' : '"Paused" never went');
        return shown;
    }
}

// A browser and the server for a test file: both started before its tests, both stopped after.
export function sharedBrowser(test, options) {
    const shared = {};
    test.before(async () => {
        shared.server = await startServer(pageFolder());
        shared.browser = await launchBrowser(options);
    });
    test.after(async () => {
        await shared.browser?.close();
        await shared.server?.stop();
    });
    return shared;
}
