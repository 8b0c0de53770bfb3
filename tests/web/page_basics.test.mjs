// What the page says and does around the game: "Loading…" where the game will be until its
// first frame (gone too where the game cannot start), a sentence where JavaScript is off, and
// Space and Enter on a page button that has the keyboard's focus press that button, not a key
// of the game's.
import assert from 'node:assert/strict';
import { setTimeout as sleep } from 'node:timers/promises';
import test from 'node:test';

import { GamePage, TEST_TIMEOUT_MS, sharedBrowser } from './lib/session.mjs';
import { colour, playfieldCells } from './lib/screen.mjs';

const shared = sharedBrowser(test);

const loadingShown = (game) => game.page.locator('#loading').isVisible();

test('"Loading…" stands over the game until its first frame', { timeout: TEST_TIMEOUT_MS }, async () => {
    const context = await shared.browser.newContext();
    const page = await context.newPage();
    const game = new GamePage(context, page);
    try {
        // The program held back, as a slow network holds it.
        let letThrough;
        const held = new Promise((resolve) => { letThrough = resolve; });
        await page.route('**/plonko.wasm', async (route) => {
            await held;
            await route.continue();
        });
        await page.goto(shared.server.url);
        const loading = page.locator('#loading');
        assert.equal(await loading.textContent(), 'Loading…');
        assert.ok(await loading.isVisible(), '"Loading…" does not show while the game loads');
        const [text, canvas] = await Promise.all([loading.boundingBox(), page.locator('#screen').boundingBox()]);
        assert.ok(text.x >= canvas.x && text.x + text.width <= canvas.x + canvas.width &&
            text.y >= canvas.y && text.y + text.height <= canvas.y + canvas.height, '"Loading…" is not where the game will be');
        letThrough();
        assert.ok(await game.waitForPiece(), await game.showing());
        assert.equal(await loadingShown(game), false, '"Loading…" stayed after the first frame');
    } finally {
        await context.close();
    }
});

test('where the program cannot load, the failure takes the place of "Loading…"', { timeout: TEST_TIMEOUT_MS }, async () => {
    const context = await shared.browser.newContext();
    const page = await context.newPage();
    try {
        await page.route('**/plonko.wasm', (route) => route.fulfill({ status: 404, body: 'not here' }));
        await page.goto(shared.server.url);
        await page.locator('#message').waitFor({ state: 'visible' });
        assert.equal(await page.locator('#loading').isVisible(), false);
    } finally {
        await context.close();
    }
});

test('with JavaScript off, the page says that the game needs it', { timeout: TEST_TIMEOUT_MS }, async () => {
    const context = await shared.browser.newContext({ javaScriptEnabled: false });
    const page = await context.newPage();
    try {
        await page.goto(shared.server.url);
        const said = await page.locator('main').innerText();
        assert.match(said, /needs JavaScript/);
        for (const hidden of ['#screen', '#loading', '#screenshot', '#record']) {
            assert.equal(await page.locator(hidden).isVisible(), false, `${hidden} shows with JavaScript off`);
        }
    } finally {
        await context.close();
    }
});

test('Space and Enter on a focused page button press it and drop no piece', { timeout: TEST_TIMEOUT_MS }, async () => {
    const game = await GamePage.open(shared.browser, shared.server.url);
    try {
        assert.ok(await game.waitForPiece(), await game.showing());
        await game.togglePause(true);
        const before = playfieldCells(await game.frame(), colour.GREEN);
        const focused = () => game.page.evaluate(() => document.activeElement?.id);

        await game.tap('Tab');
        assert.equal(await focused(), 'screenshot', 'Tab from the game does not reach "Screenshot"');
        const download = game.page.waitForEvent('download');
        await game.tap('Space');
        assert.equal((await download).suggestedFilename(), 'screenshot000.png');

        await game.page.focus('#record');
        await game.tap('Enter');
        await game.page.waitForFunction(() => document.getElementById('record').getAttribute('aria-pressed') === 'true');

        await sleep(300);
        assert.ok(playfieldCells(await game.frame(), colour.GREEN).equals(before), `a key reached the game: ${await game.showing()}`);
        assert.equal(playfieldCells(await game.frame(), colour.RED).size, 0, 'a piece dropped');
    } finally {
        await game.close();
    }
});
