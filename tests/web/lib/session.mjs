// The web version as a player meets it, in one browser engine for a test file:
//   ENGINE        the engine that PLONKO_WEB_ENGINE names (chromium, firefox or webkit; chromium
//                 when unset), each Debian's own, launched through its adapter (browser.mjs)
//   TEST_OPTIONS  every test's bound, and every test skipped, saying so, where the engine has
//                 no adapter yet
//   sharedEngine  the engine and the tests' page server (page_server.mjs) for a test file, with
//                 the page folder that PLONKO_WEB_TEST_PAGE names
//   GamePage      one visit, in a tab of its own and on a port of its own: the frame the canvas
//                 holds, read back from its pixels; the console's lines, the uncaught errors
//                 and the downloads, as the page server caught them; the keys, through the
//                 driver's own input; and where the driver can, the focus taken by another
//                 window and the tab closed as a player closes it
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';

import { Picture, STATE_LABEL_Y, colour, playfieldCells, showsText } from './screen.mjs';
import { recogniseUnturned } from './pieces.mjs';
import { startPageServer } from './page_server.mjs';
import { engineMissing, launchEngine } from '../../../scripts/lib/browser.mjs';

// Waits on what can be seen are this generous: the thing either happens or the test fails.
export const GENEROUS_WAIT_MS = 20_000;
// A test of a few waits of that kind, for node:test's own bound.
export const TEST_TIMEOUT_MS = 180_000;

export const ENGINE = process.env.PLONKO_WEB_ENGINE || 'chromium';
const MISSING = engineMissing(ENGINE);
// The line that tells a whole file skipped (tests/web/CMakeLists.txt counts the test skipped by it).
export const SKIPPED_LINE = MISSING && `web tests in ${ENGINE}: skipped, ${MISSING}`;
// Every test's options: its bound, and the skip of a whole file.
export const TEST_OPTIONS = { timeout: TEST_TIMEOUT_MS, skip: SKIPPED_LINE || false };

// The engines whose browser records a canvas as WebM; WebKitGTK's recorder, as Debian has it,
// takes no video type at all (WebM and MP4 alike, MediaRecorder.isTypeSupported says).
export const ENGINES_RECORDING_WEBM = ['chromium', 'firefox'];

export function pageFolder() {
    const folder = process.env.PLONKO_WEB_TEST_PAGE;
    if (!folder) throw new Error('PLONKO_WEB_TEST_PAGE names no page folder');
    if (!existsSync(path.join(folder, 'index.html'))) throw new Error(`no index.html in ${folder}: build the web version first`);
    return folder;
}

// What a key's code is called among the events the tests make: "ArrowLeft", "Space", "KeyP".
const KEY_OF_CODE = { Space: ' ', KeyP: 'p', ArrowLeft: 'ArrowLeft', ArrowRight: 'ArrowRight', ArrowUp: 'ArrowUp',
    ArrowDown: 'ArrowDown', F12: 'F12', Escape: 'Escape' };

// Init as the tests give it, a function or a list of them, as the page server takes scripts.
function scriptsOf(init) {
    return [init ?? []].flat().map((fn) => ({ fn }));
}

// Polls until the value is there (not undefined, null or false); null at the bound.
async function until(value, limitMs, everyMs = 20) {
    const deadline = Date.now() + limitMs;
    for (;;) {
        const found = await value();
        if (found !== undefined && found !== null && found !== false) return found;
        if (Date.now() >= deadline) return null;
        await sleep(everyMs);
    }
}

// One visit of the page in a tab of its own.
export class GamePage {
    // Options: init (scripts run in the page before its own, as scriptsOf takes them), answers
    // (the paths the test answers itself, as page_server.mjs takes them), viewport,
    // deviceScaleFactor, tab (more options for the engine's newTab), and firstFrame: whether
    // to wait for the sign of the first frame.
    static async open(shared, { init, answers = {}, viewport, deviceScaleFactor, tab: tabOptions = {}, firstFrame = true } = {}) {
        const { engine, pages } = shared;
        const visit = await pages.visit({ scripts: scriptsOf(init), answers, letDownloadsThrough: engine.can.ownDownloads === true });
        let tab;
        try {
            tab = await engine.newTab({ viewport, deviceScaleFactor, ...tabOptions });
        } catch (error) {
            await visit.close();
            throw error;
        }
        const game = new GamePage(engine, tab, visit);
        try {
            await tab.goto(visit.url);
            if (firstFrame) {
                const line = await game.waitForConsole((message) => message.text.startsWith('INFO: window "Plonko" open'));
                if (!line) throw new Error(`no first frame; the console:\n${game.consoleText()}\nthe errors: ${game.errors.join('\n') || '(none)'}`);
            }
        } catch (error) {
            await game.close();
            throw error;
        }
        return game;
    }

    constructor(engine, tab, visit) {
        this.engine = engine;
        this.tab = tab;
        this.visit = visit;
        this.open = true;
    }

    get url() {
        return this.visit.url;
    }

    get console() {  // { type, text }, as they come
        return this.visit.console;
    }

    get errors() {  // the page's uncaught exceptions
        return this.visit.errors;
    }

    // The tab and the visit's server, once; a tab already gone is left as it is.
    async close() {
        try {
            if (this.open) await this.tab.close();
        } finally {
            this.open = false;
            await this.visit.close();
        }
    }

    consoleText() {
        return this.console.map(({ type, text }) => `${type}: ${text}`).join('\n') || '(nothing)';
    }

    evaluate(fn, arg) {
        return this.tab.evaluate(fn, arg);
    }

    title() {
        return this.tab.title();
    }

    // The tab taken to another page (about:blank, to leave the game's for a while).
    goto(url) {
        return this.tab.goto(url);
    }

    click(selector) {
        return this.tab.click(selector);
    }

    screenshot() {
        return this.tab.screenshot();
    }

    // What fn(arg) gives in the page once it gives something (not undefined, null or false),
    // asked again and again; null if it gave nothing within the bound. A page that is being
    // left or loaded again may not answer meanwhile.
    async waitFor(fn, arg, limitMs = GENEROUS_WAIT_MS) {
        return until(() => this.evaluate(fn, arg).catch(() => null), limitMs);
    }

    // How an element of the page stands: its text, whether it shows (a box of some size, not
    // hidden by its style), whether it is disabled, its attributes and its box; null if none.
    element(selector) {
        return this.evaluate((selector) => {
            const element = document.querySelector(selector);
            if (!element) return null;
            const box = element.getBoundingClientRect();
            return {
                text: element.textContent,
                visible: box.width > 0 && box.height > 0 && getComputedStyle(element).visibility !== 'hidden',
                disabled: element.disabled === true,
                attributes: Object.fromEntries([...element.attributes].map(({ name, value }) => [name, value])),
                box: { x: box.x, y: box.y, width: box.width, height: box.height },
            };
        }, selector);
    }

    // The element as element() tells it, once it shows; fails the test if it never does.
    async waitForVisible(selector, limitMs = GENEROUS_WAIT_MS) {
        const shown = await until(async () => {
            const element = await this.element(selector);
            return element?.visible && element;
        }, limitMs);
        assert.ok(shown, `${selector} never showed: ${JSON.stringify(await this.element(selector))}`);
        return shown;
    }

    // The first console message that meets the condition, within the bound; null if none.
    // since: the number of messages before it that are not looked at.
    async waitForConsole(condition, limitMs = GENEROUS_WAIT_MS, since = 0) {
        return until(() => this.console.slice(since).find(condition), limitMs);
    }

    // The frame the canvas holds now, and the page's clock (ms) when it was read.
    async frame() {
        const { width, height, pixels, readAt } = await this.evaluate(() => {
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
        return until(async () => {
            const picture = await this.frame();
            return condition(picture) && picture;
        }, limitMs, 10);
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
        await this.tab.keyDown(code);
    }

    async release(code) {
        await this.tab.keyUp(code);
    }

    // A key pressed and let go; "ControlLeft+F12" with the first held meanwhile.
    async tap(keys) {
        const codes = keys.split('+');
        for (const code of codes) await this.tab.keyDown(code);
        for (const code of codes.reverse()) await this.tab.keyUp(code);
    }

    // Whether a key pressed again while it is down gives the page a key down with repeat set,
    // as a keyboard's repeat does, through the engine's driver (WebKitGTK's gives no event).
    get driverRepeatsKeys() {
        return this.engine.can.keyRepeat !== false;
    }

    // The system's repeat of a held key: through the driver, a key down while it is down, or
    // where the driver gives no event for that, the event it would give, made in the page.
    async repeat(code) {
        if (this.driverRepeatsKeys) {
            await this.tab.keyDown(code);
            return;
        }
        await this.evaluate(([code, key]) => {
            document.getElementById('screen').dispatchEvent(
                new KeyboardEvent('keydown', { code, key, repeat: true, bubbles: true, cancelable: true }));
        }, [code, KEY_OF_CODE[code] ?? code]);
    }

    // Key down and key up in one task of the page, so that both fall within one frame: the way
    // to move a piece by exactly one column or row, since a held arrow acts in every frame, and
    // the keyboard's tap, two messages to the browser, may last longer than a frame on a loaded
    // machine. Returns whether the page kept the key's going down from the browser (its
    // default action prevented).
    async tapWithinFrame(code) {
        return this.evaluate(([code, key]) => {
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

    // The file that the action makes the page hand over as a download: its name and its bytes,
    // as the page gave them. In Chromium the browser's own download is also waited for, and
    // must be the same file.
    async downloaded(action) {
        const before = this.visit.downloads.length;
        const browsersOwn = this.engine.name === 'chromium'
            ? this.tab.page.waitForEvent('download', { timeout: GENEROUS_WAIT_MS }) : null;
        browsersOwn?.catch(() => {});  // awaited below, unless the page's hand-over failed first
        await action();
        const handed = await until(() => this.visit.downloads[before], GENEROUS_WAIT_MS);
        assert.ok(handed, `the page handed over no download; the console:\n${this.consoleText()}`);
        if (browsersOwn) {
            const download = await browsersOwn;
            assert.equal(await download.failure(), null, `the browser's download of ${download.suggestedFilename()} failed`);
            assert.equal(download.suggestedFilename(), handed.name, 'the browser saved another name than the page gave');
            assert.ok((await readFile(await download.path())).equals(handed.bytes), 'the browser saved other bytes than the page gave');
        }
        return handed;
    }

    // Whether the engine's driver can move the browser's focus to another window and back.
    get canMoveFocus() {
        return typeof this.tab.newWindowBeside === 'function' && typeof this.tab.bringToFront === 'function';
    }

    // Another window beside the game's, brought to the front: the game's page loses the focus
    // as it would to a window the player turned to, and stays shown. Returns that window's tab,
    // once the game's page has lost the focus.
    async focusAnotherWindow() {
        const other = await this.tab.newWindowBeside();
        await other.bringToFront();
        assert.ok(await this.waitFor(() => !document.hasFocus()), 'the game\'s page kept the focus with another tab in front');
        return other;
    }

    // The game's tab in front again, once its page has the focus.
    async focusBack() {
        await this.tab.bringToFront();
        assert.ok(await this.waitFor(() => document.hasFocus()), 'the game\'s page did not get the focus back');
    }

    // Whether the engine's driver can close a tab as a player does, seeing the page's
    // leave-page question.
    get canSeeLeaveQuestion() {
        return typeof this.tab.closeAsking === 'function';
    }

    // The tab closed as a player closes it: 'closed' once it went without a question, or the
    // question, { type, stay() }, where the page asked one first (stay() answers it: the
    // player stays).
    async leave() {
        const answer = await this.tab.closeAsking(GENEROUS_WAIT_MS);
        if (answer === 'closed') this.open = false;
        return answer;
    }
}

// The engine and the page server for a test file: both started before its tests, both stopped
// after. Options go to the engine's launch.
export function sharedEngine(test, options) {
    const shared = {};
    if (SKIPPED_LINE) {
        console.log(SKIPPED_LINE);
        return shared;
    }
    test.before(async () => {
        shared.pages = await startPageServer(pageFolder());
        shared.engine = await launchEngine(ENGINE, options);
    });
    test.after(async () => {
        try {
            await shared.engine?.close();
        } finally {
            await shared.pages?.stop();
        }
    });
    return shared;
}
