// The game's frames and keys in a tab of the watched page (watched_copy.mjs).
//   FRAME_MS      the length of the game's frame, 1/30 s
//   firstFrame    until the page has handed the canvas its first frame
//   frameLengths  the frame lengths while the paused piece sweeps from wall to wall
//   keyLatencies  how soon each of a number of key presses shows on the canvas
//
// The layer hands the canvas a frame only when its picture changed, so while frames are timed
// the paused piece sweeps from wall to wall, one column a frame, under held keys that change
// twice a sweep. (A key tapped every few milliseconds would change every frame too, but it slows
// the page's timers and makes its frames longer.) Firefox ESR and WebKitGTK count the page's
// clock in whole milliseconds, so their frame lengths are whole numbers.
import { setTimeout as sleep } from 'node:timers/promises';

import { LIMIT, Overrun, within } from './waits.mjs';

export const FRAME_MS = 1000 / 30;

// Until the page has handed the canvas its first frame.
export async function firstFrame(tab, what) {
    const deadline = Date.now() + LIMIT.firstFrame;
    for (;;) {
        if (await tab.evaluate(() => (window.plonkoFrames ?? []).length > 0)) return;
        if (Date.now() >= deadline) throw new Overrun(`waited ${LIMIT.firstFrame} ms for ${what}, in vain`);
        await sleep(20);
    }
}

// Frame lengths in ms over the given seconds, the paused piece sweeping from wall to wall.
export async function frameLengths(tab, seconds) {
    const lengths = await within(seconds * 1000 + LIMIT.step, 'the frames of the piece\'s sweep', tab.evaluate(async (milliseconds) => {
        const from = window.plonkoFrames.length;
        window.plonkoStartSweep();
        await new Promise((resolve) => setTimeout(resolve, milliseconds));
        window.plonkoStopSweep();
        const times = window.plonkoFrames.slice(from + 1).map(({ at }) => at);
        return times.slice(1).map((at, i) => at - times[i]);
    }, seconds * 1000));
    await sleep(300);  // the frame of the sweep's last key, before the presses
    return lengths;
}

// The presses' latencies in ms: each a key down, at a random moment, of Left and Right in turn
// (the other where the piece is at the wall), timed until the first frame that shows the piece
// in another column; its key up follows. A press that no frame shows within the limit is
// counted as missed, and the presses go on.
export async function keyLatencies(tab, presses) {
    const perPress = 3 * FRAME_MS + LIMIT.keyShown;
    return within(presses * perPress + LIMIT.step, `${presses} presses, each shown on the canvas`, tab.evaluate(async ([count, frameMs, limitMs]) => {
        const frames = window.plonkoFrames;
        const canvas = document.getElementById('screen');
        const send = (type, code) => canvas.dispatchEvent(new KeyboardEvent(type, { code, key: code, bubbles: true }));
        // The frame that meets the condition, or null once limitMs has passed.
        const waitFor = (condition) => new Promise((resolve) => {
            const deadline = performance.now() + limitMs;
            const look = () => {
                const found = condition();
                if (found || performance.now() >= deadline) resolve(found ?? null);
                else setTimeout(look, 1);
            };
            look();
        });
        const latencies = [];
        const missed = [];
        for (let press = 0; press < count; ++press) {
            await new Promise((resolve) => setTimeout(resolve, frameMs * (1 + 2 * Math.random())));
            const { left, right } = frames.at(-1);
            let code = press % 2 === 0 ? 'ArrowRight' : 'ArrowLeft';
            if (right === 9) code = 'ArrowLeft';
            else if (left === 0) code = 'ArrowRight';
            const seen = frames.length;
            const sentAt = performance.now();
            send('keydown', code);
            const shown = await waitFor(() => frames.slice(seen).find((frame) => frame.left !== left));
            if (shown) latencies.push(shown.at - sentAt);
            else missed.push(`${code} with the piece in columns ${left} to ${right}`);
            send('keyup', code);
        }
        return { latencies, missed };
    }, [presses, FRAME_MS, LIMIT.keyShown]));
}
