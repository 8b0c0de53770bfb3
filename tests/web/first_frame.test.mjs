// What a player sees first: the page titled "Plonko" by the game with the keyboard's focus on it, the
// empty well with its grid, the first piece at the top, the next one in the preview, "Next
// piece:" and "Score: 0"; the program asked for whole from the start; the canvas crisp at every
// device pixel ratio.
import assert from 'node:assert/strict';
import { setTimeout as sleep } from 'node:timers/promises';
import test from 'node:test';

import { ENGINE, GENEROUS_WAIT_MS, GamePage, TEST_OPTIONS, sharedEngine } from './lib/session.mjs';
import { SPAWN_COLUMN, recognisePreview } from './lib/pieces.mjs';
import {
    CELL, NEXT_LABEL_Y, SCORE_LABEL_Y, STATE_LABEL_Y, WINDOW_HEIGHT, WINDOW_WIDTH, colour, panelMismatch,
    playfieldMismatch, previewCells, showsText, squareIs, squaresOf,
} from './lib/screen.mjs';

const shared = sharedEngine(test);

// The engines whose fetch takes the answer to a preload of the same file.
const ENGINES_TAKING_THE_PRELOAD = ['chromium', 'firefox'];

// The page as served titled otherwise, so that the title seen is the one the game gives it.
const SERVED_TITLE = 'A page still loading';
async function servedWithAnotherTitle(forward) {
    const response = await forward();
    const page = response.body.toString('utf8');
    assert.match(page, /<title>Plonko<\/title>/);
    return { ...response, body: page.replace(/<title>Plonko<\/title>/, `<title>${SERVED_TITLE}</title>`) };
}

test('the first frame shows the grid, a piece, the preview and the labels', TEST_OPTIONS, async () => {
    const opened = Date.now();
    const game = await GamePage.open(shared, { answers: { '/': servedWithAnotherTitle } });
    try {
        assert.equal(await game.title(), 'Plonko');
        const frame = await game.waitForFrame((picture) =>
            GamePage.unturnedPiece(picture) !== null && recognisePreview(previewCells(picture)) !== null);
        assert.ok(frame, `no piece and preview showed: ${await game.showing()}`);
        assert.equal(frame.width, WINDOW_WIDTH);
        assert.equal(frame.height, WINDOW_HEIGHT);

        const piece = GamePage.unturnedPiece(frame);
        // Gravity may have moved it down a row or two since, never sideways.
        assert.equal(piece.x, SPAWN_COLUMN, piece.kind);
        assert.ok(piece.y * 0.5 <= (Date.now() - opened) / 1000, 'the piece fell faster than gravity moves it');
        for (const { row, column } of piece.cells().list()) {
            assert.ok(squareIs(frame, column * CELL, row * CELL, colour.GREEN), `cell (r${row},c${column}) is not a whole GREEN square`);
        }
        assert.equal(playfieldMismatch(frame, squaresOf(piece.cells(), colour.GREEN)), '');
        assert.equal(panelMismatch(frame, previewCells(frame), [NEXT_LABEL_Y, SCORE_LABEL_Y]), '');
        assert.ok(!showsText(frame, STATE_LABEL_Y), 'the state row shows text in a fresh game');

        // Both halves of the program are asked for as the page starts: the wasm before the script
        // that would otherwise ask for it has even arrived.
        // And each once: the script's own fetch of the wasm takes what the page's early request
        // brought. (WebKitGTK's fetch never takes it: there the wasm comes twice.)
        const [script, program] = await game.evaluate(() => ['plonko.js', 'plonko.wasm'].map((file) =>
            performance.getEntriesByType('resource').filter(({ name }) => new URL(name).pathname.endsWith(`/${file}`))
                .map((entry) => ({ asked: entry.startTime, arrived: entry.responseEnd }))));
        const fetched = `the page's resources: plonko.js ${JSON.stringify(script)}, plonko.wasm ${JSON.stringify(program)}`;
        assert.ok(script.length === 1 && program.length >= 1, fetched);
        if (ENGINES_TAKING_THE_PRELOAD.includes(ENGINE)) assert.equal(program.length, 1, fetched);
        assert.ok(program[0].asked <= script[0].arrived,
            `plonko.wasm was asked for at ${program[0].asked.toFixed(1)} ms, after plonko.js arrived at ${script[0].arrived.toFixed(1)} ms`);

        // The keyboard's focus is on the game from the start, and comes back to it on a click,
        // on the game or anywhere else on the page.
        assert.equal(await game.evaluate(() => document.activeElement?.id), 'screen');
        for (const clicked of ['#screen', '.legend']) {
            await game.evaluate(() => document.activeElement.blur());
            await game.click(clicked);
            assert.equal(await game.evaluate(() => document.activeElement?.id), 'screen', `after a click on ${clicked}`);
        }
        assert.deepEqual(game.errors, []);
    } finally {
        await game.close();
    }
});

// Each canvas pixel covers a whole number of device pixels, without smoothing, whatever the
// screen's ratio of device pixels to CSS pixels: the page as the screen shows it, in device
// pixels, holds each pixel of the canvas as a square block of its colour.
// An engine whose driver cannot set a ratio (WebKitGTK's runs at the virtual screen's whole
// scale) skips the ratios it cannot make, saying so.
for (const deviceScaleFactor of [1, 1.25, 1.5, 2, 3]) {
    test(`the canvas is crisp at a device pixel ratio of ${deviceScaleFactor}`, TEST_OPTIONS, async (t) => {
        const can = shared.engine.can.deviceScaleFactor;
        if (deviceScaleFactor !== 1 && (can === false || (can === 'whole' && !Number.isInteger(deviceScaleFactor)))) {
            t.skip(`${shared.engine.name}'s driver cannot make a device pixel ratio of ${deviceScaleFactor}`);
            return;
        }
        const game = await GamePage.open(shared,
            { deviceScaleFactor, viewport: { width: 1280, height: 900 } });
        try {
            assert.equal(await game.evaluate(() => devicePixelRatio), deviceScaleFactor, 'not the ratio asked for');
            assert.ok(await game.waitForPiece(), await game.showing());
            await game.togglePause(true);  // the frame then stays as it is
            const size = await game.evaluate(() => {
                const box = document.getElementById('screen').getBoundingClientRect();
                return { width: box.width * devicePixelRatio, height: box.height * devicePixelRatio };
            });
            // Layout rounds a CSS size to a 64th of a pixel; painting then snaps it to the
            // nearest device pixel.
            const scale = Math.round(size.width / WINDOW_WIDTH);
            const seen = `${size.width} x ${size.height} device pixels`;
            assert.ok(scale >= 1, seen);
            assert.ok(Math.abs(size.width - scale * WINDOW_WIDTH) < 0.5, `${seen}: not a whole scale across`);
            assert.ok(Math.abs(size.height - scale * WINDOW_HEIGHT) < 0.5, `${seen}: not ${scale} times ${WINDOW_HEIGHT} down`);

            // On a busy machine the screen may still show the frame before the pause when the
            // canvas already holds the paused one: a mismatch is looked at again until the
            // screen has caught up, or the time is up.
            const deadline = Date.now() + GENEROUS_WAIT_MS;
            let mismatch = await blockMismatch(game, await game.screenshot(), scale);
            while (mismatch !== '' && Date.now() < deadline) {
                await sleep(100);
                mismatch = await blockMismatch(game, await game.screenshot(), scale);
            }
            assert.equal(mismatch, '');
        } finally {
            await game.close();
        }
    });
}

// Where the screenshot of the page, in device pixels, differs from the canvas's pixels each made
// a square of scale by scale; '' where it does not.
function blockMismatch(game, shot, scale) {
    return game.evaluate(async ([base64, scale]) => {
        const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
        const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }),
            { colorSpaceConversion: 'none', premultiplyAlpha: 'none' });
        const canvas = document.getElementById('screen');
        const box = canvas.getBoundingClientRect();
        const left = Math.round(box.left * devicePixelRatio);
        const top = Math.round(box.top * devicePixelRatio);
        const width = canvas.width * scale;
        const height = canvas.height * scale;
        const scratch = new OffscreenCanvas(width, height).getContext('2d');
        scratch.drawImage(bitmap, -left, -top);
        const shown = scratch.getImageData(0, 0, width, height).data;
        const frame = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
        for (let y = 0; y < height; ++y) {
            for (let x = 0; x < width; ++x) {
                const at = (y * width + x) * 4;
                const from = (Math.floor(y / scale) * canvas.width + Math.floor(x / scale)) * 4;
                for (let channel = 0; channel < 3; ++channel) {
                    if (shown[at + channel] !== frame[from + channel]) {
                        return `device pixel (${x}, ${y}) of the canvas, in blocks of ${scale} x ${scale}, shows ${shown.slice(at, at + 3)}, ` +
                            `its canvas pixel is ${frame.slice(from, from + 3)}`;
                    }
                }
            }
        }
        return '';
    }, [shot.toString('base64'), scale]);
}
