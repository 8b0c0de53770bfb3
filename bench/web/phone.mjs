// The game on a phone, in Chromium: touch, 390 x 844 at a device pixel ratio of 3, the touch
// buttons shown.
//   PHONE         the phone's browser context
//   SLOW_TAP_MS   how long each of the slow taps lasts
//   measurePhone  the phone's page at rest beside the floor, its touches' latencies and its
//                 slow taps' columns
//   (its own helpers: a touch at a button, the touches' latencies, the slow taps)
import { setTimeout as sleep } from 'node:timers/promises';

import { FRAME_MS } from './frames_and_keys.mjs';
import { workerReady } from './page_probes.mjs';
import { restRounds, restUrls } from './rest_rounds.mjs';
import { LIMIT, within } from './waits.mjs';

export const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };

// A touch through the browser's own touch input at the middle of the button named.
async function touch(page, session, type, name) {
    const box = await page.getByRole('button', { name, exact: true }).boundingBox();
    await session.send('Input.dispatchTouchEvent', {
        type, touchPoints: [{ x: box.x + box.width / 2, y: box.y + box.height / 2, id: 1 }],
    });
}

// The touches' latencies in ms: each a tap on Left or Right in turn (the other where the piece is
// at the wall), at a random moment, timed from the page's touch event until the first frame that
// shows the piece in another column.
async function touchLatencies(page, session, presses) {
    const latencies = [];
    const missed = [];
    await page.evaluate(() => {
        window.plonkoTouchedAt = null;
        document.addEventListener('pointerdown', (event) => { window.plonkoTouchedAt = event.timeStamp; }, true);
    });
    for (let press = 0; press < presses; ++press) {
        await sleep(FRAME_MS * (1 + 2 * Math.random()));
        const { left, right, seen } = await page.evaluate(() => ({ ...window.plonkoFrames.at(-1), seen: window.plonkoFrames.length }));
        let name = press % 2 === 0 ? 'Right' : 'Left';
        if (right === 9) name = 'Left';
        else if (left === 0) name = 'Right';
        await within(LIMIT.step, `a touch on ${name}`, touch(page, session, 'touchStart', name));
        const shownAfter = await within(LIMIT.step, 'a touch shown on the canvas', page.evaluate(([from, was, limitMs]) =>
            new Promise((resolve) => {
                const deadline = performance.now() + limitMs;
                const look = () => {
                    const shown = window.plonkoFrames.slice(from).find((frame) => frame.left !== was);
                    if (shown && window.plonkoTouchedAt !== null) resolve(shown.at - window.plonkoTouchedAt);
                    else if (performance.now() >= deadline) resolve(null);
                    else setTimeout(look, 1);
                };
                look();
            }), [seen, left, LIMIT.keyShown]));
        await within(LIMIT.step, 'a touch let go', touch(page, session, 'touchEnd', name));
        if (shownAfter === null) missed.push(`${name} with the piece in columns ${left} to ${right}`);
        else latencies.push(shownAfter);
    }
    return { latencies, missed };
}

// A player's slow taps: each a touch of SLOW_TAP_MS on Left or Right in turn (the other where the
// piece is near the wall), made at the browser's own touch input, and the columns the piece moved
// by it, read from the frames once it stands still again; with how long each touch lasted as the
// page saw it.
export const SLOW_TAP_MS = 200;
const SLOW_TAPS = 20;

async function slowTaps(page, session) {
    await page.evaluate(() => {
        window.plonkoTouchSpans = [];
        document.addEventListener('pointerdown', (event) => { window.plonkoTouchDown = event.timeStamp; }, true);
        document.addEventListener('pointerup', (event) => window.plonkoTouchSpans.push(event.timeStamp - window.plonkoTouchDown), true);
    });
    const taps = [];
    for (let tap = 0; tap < SLOW_TAPS; ++tap) {
        const before = await page.evaluate(() => window.plonkoFrames.at(-1));
        let name = tap % 2 === 0 ? 'Right' : 'Left';
        if (before.right >= 8) name = 'Left';
        else if (before.left <= 1) name = 'Right';
        await within(LIMIT.step, `a touch on ${name}`, touch(page, session, 'touchStart', name));
        await sleep(SLOW_TAP_MS);
        await within(LIMIT.step, 'a touch let go', touch(page, session, 'touchEnd', name));
        await sleep(300);  // the piece stands still again
        const after = await page.evaluate(() => window.plonkoFrames.at(-1));
        taps.push({ columns: Math.abs(after.left - before.left), lasted: await page.evaluate(() => window.plonkoTouchSpans.at(-1)) });
    }
    return taps;
}

// The page on the phone: at rest with its buttons shown, beside the floor on the same phone, then
// its touches and its slow taps.
export async function measurePhone(figures, server, pages, engine, options) {
    const { browser } = engine;  // playwright's
    const context = await within(LIMIT.step, 'a phone\'s browser context', browser.newContext(PHONE));
    const page = await within(LIMIT.step, 'a new page', context.newPage());
    const urls = restUrls(server, pages);
    const load = async (which) => {
        await within(LIMIT.pageLoad, `the phone's ${which} page to load`, page.goto(urls[which], { timeout: 0 }));
        if (which !== 'game') return;
        await within(LIMIT.firstFrame, 'the first frame on the phone',
            page.waitForFunction(() => window.plonkoFrames.length > 0, null, { timeout: 0 }));
    };
    await load('game');
    figures.phoneWorkerReady = await within(LIMIT.pageLoad, 'the phone\'s worker to keep its files', page.evaluate(workerReady));
    figures.phone = {};
    await restRounds(engine, ['game', 'floor'], load, () => page.evaluate(() => window.plonkoFrames.length), figures.phone, options);
    await load('game');

    const session = await within(LIMIT.step, 'a DevTools session', context.newCDPSession(page));
    await touch(page, session, 'touchStart', 'Pause');
    await touch(page, session, 'touchEnd', 'Pause');
    await sleep(300);
    figures.touches = await touchLatencies(page, session, options.presses);
    figures.slowTaps = await slowTaps(page, session);
    await within(LIMIT.step, 'the page to close', context.close());
}
