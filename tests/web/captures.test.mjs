// Captures as downloads: F12 and the "Screenshot" button each give a PNG of 360 x 410 pixels
// that holds what the canvas shows, numbered within the visit; Ctrl+F12 and the "Record" button
// start and stop a recording, which downloads as a video the browser itself can play. Where the
// browser will not record, a warning says so and the game goes on. Each download is the file
// the page hands over (and in Chromium also the browser's own download of it: session.mjs).
import assert from 'node:assert/strict';
import { setTimeout as sleep } from 'node:timers/promises';
import test from 'node:test';

import { ENGINE, ENGINES_RECORDING_WEBM, GamePage, GENEROUS_WAIT_MS, TEST_OPTIONS, sharedEngine } from './lib/session.mjs';
import { NEXT_LABEL_Y, PANEL_X, STATE_LABEL_Y, WINDOW_HEIGHT, WINDOW_WIDTH } from './lib/screen.mjs';

const shared = sharedEngine(test);

async function withGame(body, init) {
    const game = await GamePage.open(shared, { init });
    try {
        assert.ok(await game.waitForPiece(), `no piece showed: ${await game.showing()}`);
        await body(game);
    } finally {
        await game.close();
    }
}

// A PNG's width and height from its header, after its signature.
function pngSize(bytes) {
    assert.deepEqual([...bytes.subarray(0, 8)], [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a], 'not a PNG');
    assert.equal(bytes.toString('latin1', 12, 16), 'IHDR');
    return [bytes.readUInt32BE(16), bytes.readUInt32BE(20)];
}

// Where the PNG's pixels, as the browser decodes them, differ from the canvas's; '' if nowhere.
async function differenceFromCanvas(game, png) {
    return game.evaluate(async (base64) => {
        const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
        const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }),
            { colorSpaceConversion: 'none', premultiplyAlpha: 'none' });
        const scratch = new OffscreenCanvas(bitmap.width, bitmap.height).getContext('2d');
        scratch.drawImage(bitmap, 0, 0);
        const saved = scratch.getImageData(0, 0, bitmap.width, bitmap.height).data;
        const canvas = document.getElementById('screen');
        const shown = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
        for (let i = 0; i < shown.length; ++i) {
            if (saved[i] !== shown[i]) {
                const pixel = Math.floor(i / 4);
                return `pixel (${pixel % canvas.width}, ${Math.floor(pixel / canvas.width)}) is ` +
                    `${saved.slice(pixel * 4, pixel * 4 + 4)} in the file, ${shown.slice(pixel * 4, pixel * 4 + 4)} on the canvas`;
            }
        }
        return '';
    }, png.toString('base64'));
}

test('F12 and the Screenshot button download PNGs of what the canvas shows', TEST_OPTIONS, () =>
    withGame(async (game) => {
        await game.togglePause(true);  // the frame then stays as it is
        const ways = [['F12', () => game.tap('F12')], ['the button', () => game.click('#screenshot')]];
        for (const [index, [way, action]] of ways.entries()) {
            const { name, bytes } = await game.downloaded(action);
            assert.equal(name, `screenshot00${index}.png`, way);
            assert.deepEqual(pngSize(bytes), [WINDOW_WIDTH, WINDOW_HEIGHT], way);
            assert.equal(await differenceFromCanvas(game, bytes), '', way);
        }
    }));

// What the browser makes of a recording: whether it plays, its size, its length in seconds,
// and the brightest and darkest of a frame from its middle in two places: the "Next piece:"
// label and the empty panel below the state row.
async function playedBack(game, video) {
    return game.evaluate(async ([base64, label, empty, limitMs]) => {
        const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
        const player = document.createElement('video');
        player.muted = true;
        const happened = (name) => new Promise((resolve, reject) => {
            player.addEventListener(name, resolve, { once: true });
            player.addEventListener('error', () => reject(new Error(`cannot play it: ${player.error?.message}`)), { once: true });
        });
        player.src = URL.createObjectURL(new Blob([bytes], { type: 'video/webm' }));
        await happened('loadeddata');
        // A recording made as it goes has no length in its header: seeking past its end finds it.
        if (!Number.isFinite(player.duration)) {
            const found = happened('durationchange');
            player.currentTime = 1e6;
            await found;
        }
        const seeked = happened('seeked');
        player.currentTime = player.duration / 2;
        await seeked;
        const frame = new OffscreenCanvas(player.videoWidth, player.videoHeight).getContext('2d');
        // On a busy machine Firefox may say it has seeked before the frame there is decoded: the
        // player then draws all black, and the same frame drawn a moment later shows. Every
        // frame of the game shows something, so the frame is drawn again until it does, or the
        // time is up and it is read as it is.
        const shows = () => frame.getImageData(0, 0, player.videoWidth, player.videoHeight).data
            .some((value, i) => i % 4 !== 3 && value > 0);
        const giveUpAt = performance.now() + limitMs;
        frame.drawImage(player, 0, 0);
        while (!shows() && performance.now() < giveUpAt) {
            await new Promise((resolve) => setTimeout(resolve, 50));
            frame.drawImage(player, 0, 0);
        }
        const range = ([x, y, width, height]) => {
            const data = frame.getImageData(x, y, width, height).data;
            let brightest = 0;
            let darkest = 255;
            for (let i = 0; i < data.length; i += 4) {
                const level = (data[i] + data[i + 1] + data[i + 2]) / 3;
                brightest = Math.max(brightest, level);
                darkest = Math.min(darkest, level);
            }
            return { brightest, darkest };
        };
        return { width: player.videoWidth, height: player.videoHeight, seconds: player.duration,
            label: range(label), empty: range(empty) };
    }, [video.toString('base64'), [PANEL_X, NEXT_LABEL_Y, WINDOW_WIDTH - PANEL_X, 20],
        [PANEL_X + 10, STATE_LABEL_Y + 40, WINDOW_WIDTH - PANEL_X - 20, 150], GENEROUS_WAIT_MS]);
}

const recordPressed = async (game) => (await game.element('#record')).attributes['aria-pressed'];

// Whether the page finds that the browser records the canvas as WebM, as the page itself asks.
const recordsWebm = (game) => game.evaluate(() => typeof MediaRecorder === 'function' && MediaRecorder.isTypeSupported('video/webm'));

// Recordings are numbered on their own, whatever screenshots came before them; the "Record"
// button shows pressed for as long as one runs.
test('Ctrl+F12 and the Record button each record a video that plays', TEST_OPTIONS, (t) =>
    withGame(async (game) => {
        assert.equal((await game.downloaded(() => game.tap('F12'))).name, 'screenshot000.png');
        const ways = [['Ctrl+F12', () => game.tap('ControlLeft+F12')], ['the button', () => game.click('#record')]];
        if (!await recordsWebm(game)) {
            // A browser without the encoder: the page's own answer, its warning, for each way,
            // and the game goes on.
            assert.ok(!ENGINES_RECORDING_WEBM.includes(game.engine.name), `${game.engine.name} records no WebM`);
            t.diagnostic(`${game.engine.name} cannot record the canvas as WebM: the page's warning is checked instead`);
            for (const [way, toggle] of ways) {
                const since = game.console.length;
                await toggle();
                const warning = await game.waitForConsole(({ text }) =>
                    text === 'WARNING: recording not started: this browser cannot record the canvas as video/webm', undefined, since);
                assert.ok(warning, `${way}: no warning; the console:\n${game.consoleText()}`);
                assert.equal(await recordPressed(game), 'false', `${way}: the "Record" button shows a recording`);
            }
            assert.ok(await game.waitForPiece(), `the game did not go on: ${await game.showing()}`);
            assert.deepEqual(game.errors, []);
            return;
        }
        for (const [index, [way, toggle]] of ways.entries()) {
            const started = Date.now();
            await toggle();
            await sleep(2000);  // gravity moves the piece meanwhile
            assert.equal(await recordPressed(game), 'true', `${way}: the "Record" button does not show the recording`);
            const { name, bytes } = await game.downloaded(toggle);
            const recordedS = (Date.now() - started) / 1000;
            assert.equal(name, `screenrec00${index}.webm`, way);
            assert.equal(await recordPressed(game), 'false', `${way}: the "Record" button still shows pressed after the recording`);
            const played = await playedBack(game, bytes);
            assert.deepEqual([played.width, played.height], [WINDOW_WIDTH, WINDOW_HEIGHT], way);
            assert.ok(played.seconds >= 1 && played.seconds <= recordedS + 1,
                `${way}: ${played.seconds} s long, recorded for ${recordedS} s`);
            assert.ok(played.label.brightest > 150 && played.label.darkest < 60, `${way}: no label text in ${JSON.stringify(played)}`);
            assert.ok(played.empty.brightest < 60, `${way}: the empty panel is not dark in ${JSON.stringify(played)}`);
        }
        assert.deepEqual(game.errors, []);
    }));

// Run in the page before its own scripts, where the browser cannot record: a recorder that
// records nothing but lets the page's recording run as it would, and hands over a few bytes.
function standInRecorder() {
    globalThis.MediaRecorder = class {
        static isTypeSupported() {
            return true;
        }

        start() {}

        stop() {
            this.ondataavailable?.({ data: new Blob(['a stand-in recording'], { type: 'video/webm' }) });
            this.onstop?.();
        }
    };
}

// A recording is saved only when it stops: while one runs, leaving the page asks the browser's
// own question first, and the player who stays keeps recording; once it has stopped, the page
// goes without a question. Where the engine's driver cannot close a tab so that the question
// comes (WebKitGTK's closes without one), the page's own answer is asked instead: whether it
// cancels the leave-page event that the browser would send it. Where the browser cannot
// record, the recording runs on the stand-in recorder.
test('leaving the page while a recording runs asks first, and not once it has stopped', TEST_OPTIONS, (t) => {
    const records = ENGINES_RECORDING_WEBM.includes(ENGINE);
    return withGame(async (game) => {
        if (!records) t.diagnostic(`${game.engine.name} cannot record the canvas as WebM: the recording runs on a stand-in recorder`);
        // The button is also the player's use of the page, without which a browser asks nothing.
        await game.click('#record');
        assert.equal(await recordPressed(game), 'true', 'no recording started');
        if (!game.canSeeLeaveQuestion) {
            t.diagnostic(`${game.engine.name}: the page's answer to the leave-page event, not the browser's question`);
            const wouldAsk = () => game.evaluate(() => !dispatchEvent(new Event('beforeunload', { cancelable: true })));
            assert.equal(await wouldAsk(), true, 'the page would be left during a recording without a question');
            assert.equal(await recordPressed(game), 'true', 'the recording ended with the question');
            assert.equal((await game.downloaded(() => game.click('#record'))).name, 'screenrec000.webm');
            assert.equal(await wouldAsk(), false, 'the page would still ask after the recording had stopped');
            return;
        }
        const asked = await game.leave();
        assert.equal(asked?.type, 'beforeunload', `the page was left during a recording without a question (${asked})`);
        await asked.stay();
        assert.equal(await recordPressed(game), 'true', 'the recording ended with the question');

        assert.equal((await game.downloaded(() => game.click('#record'))).name, 'screenrec000.webm');
        const after = await game.leave();
        assert.equal(after, 'closed', `the page did not go at once after the recording had stopped: ${after?.type ?? after}`);
    }, records ? undefined : standInRecorder);
});

// Each way a browser can refuse to record the canvas, made so before the page's scripts run, and
// what the warning must name as the reason.
const REFUSALS = [
    {
        way: 'the recorder refuses the stream',
        // (It says it records WebM, whether or not the engine has the encoder.)
        init: () => {
            globalThis.MediaRecorder = class {
                static isTypeSupported() {
                    return true;
                }

                constructor() {
                    throw new DOMException('no encoder for this stream', 'NotSupportedError');
                }
            };
        },
        reason: /NotSupportedError: no encoder for this stream/,
    },
    {
        way: 'the canvas refuses to be captured',
        // (The recorder says it records WebM, whether or not the engine has the encoder.)
        init: () => {
            HTMLCanvasElement.prototype.captureStream = () => {
                throw new DOMException('the canvas may not be captured', 'SecurityError');
            };
            if (typeof MediaRecorder === 'function') MediaRecorder.isTypeSupported = () => true;
            else globalThis.MediaRecorder = class { static isTypeSupported() { return true; } };
        },
        reason: /SecurityError: the canvas may not be captured/,
    },
    {
        way: 'the browser has no recorder',
        init: () => { delete globalThis.MediaRecorder; },
        reason: /cannot record/,
    },
];

for (const refusal of REFUSALS) {
    test(`${refusal.way}: Ctrl+F12 warns that the recording did not start, and the game goes on`, TEST_OPTIONS, () =>
        withGame(async (game) => {
            // Paused, only a key can move the piece.
            const piece = GamePage.unturnedPiece(await game.togglePause(true));
            assert.ok(piece, await game.showing());
            await game.tap('ControlLeft+F12');
            const warning = await game.waitForConsole(({ text }) => text.startsWith('WARNING: recording not started: '));
            assert.ok(warning, `no warning; the console:\n${game.consoleText()}`);
            assert.equal(warning.type, 'log');
            assert.match(warning.text, refusal.reason);
            await game.tapWithinFrame('ArrowLeft');
            assert.ok(await game.pieceShows(piece.moved(-1, 0).cells()), `Left did not move the piece: ${await game.showing()}`);
            assert.equal(await recordPressed(game), 'false');
            assert.deepEqual(game.errors, []);
        }, refusal.init));
}
