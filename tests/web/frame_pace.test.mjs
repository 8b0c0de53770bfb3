// The frames' pace, in each engine, while the paused piece sweeps from wall to wall, one column
// a frame, so that every frame has a picture of its own to hand to the canvas; each frame is
// timed inside the page as it is handed over:
// - by a clock the test moves (driven_clock.mjs), a frame ends at the first moment it has
//   lasted 1/30 s since the one before ended, never before it and no later;
// - by the same clock, a frame shown later in its pass than the one before holds the next frame
//   back, so that the two are shown no sooner than 1/30 s less a millisecond apart;
// - by the browser's own clock, frames are at least 1/30 s long on average and in the middle of
//   their spread, and no longer than a loaded machine makes them. A frame is timed when it is
//   handed over, after its work: the one after a frame handed over late is held back, but within
//   the slack, and on a clock that counts whole milliseconds, an interval may still read a
//   millisecond or two short, which is why single intervals are not held to 1/30 s here.
//   Firefox ESR and WebKitGTK count the page's clock in whole milliseconds: frames of 1/30 s
//   read as 33 and 34 ms there.
// - at rest, the canvas is handed a frame only when its picture changes: none while paused, one
//   at each of gravity's steps while playing.
import assert from 'node:assert/strict';
import { setTimeout as sleep } from 'node:timers/promises';
import test from 'node:test';

import { GamePage, TEST_OPTIONS, sharedEngine } from './lib/session.mjs';
import { advanceClock, drivenClock, holdClock, stepFrame } from './lib/driven_clock.mjs';
import { watchFrames } from '../../scripts/lib/frame_sweep.mjs';

const shared = sharedEngine(test);

const FRAME_MS = 1000 / 30;
const SWEEP_MS = 5000;  // about 150 frames
// The page's clock may count whole milliseconds, and a frame at either end of the run may be
// handed over late: the average of 150 frames stays within this of 1/30 s all the same.
const AVERAGE_SLACK_MS = 0.5;
// A median frame of 1/30 s reads 33 ms on a clock of whole milliseconds.
const MEDIAN_SLACK_MS = 1;
// The longest median frame a loaded machine may give: two frames' time.
const LONGEST_MEDIAN_MS = 2 * FRAME_MS;

// The driven clock jumps to just short of the frame's end, then moves by this much at a time.
const SHORT_OF_THE_END_MS = 32;
const FINE_STEP_MS = 0.25;
const DRIVEN_FRAMES = 8;

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

test('frames shown while every frame changes last 1/30 s, on average and in the median', TEST_OPTIONS, async () => {
    const game = await GamePage.open(shared, { init: watchFrames });
    try {
        assert.ok(await game.waitForPiece(), `no piece showed: ${await game.showing()}`);
        await game.togglePause(true);
        const from = await game.evaluate(() => {
            window.plonkoStartSweep();
            return window.plonkoFrames.length;
        });
        await sleep(SWEEP_MS);
        const frames = await game.evaluate((first) => {
            window.plonkoStopSweep();
            return window.plonkoFrames.slice(first);
        }, from);
        // The first frame after the sweep began may still show the piece where it stood.
        const times = frames.slice(1).map(({ at }) => at);
        const lengths = times.slice(1).map((at, i) => at - times[i]);
        assert.ok(lengths.length >= 30, `only ${lengths.length} frames were shown in ${SWEEP_MS} ms`);
        const moved = frames.slice(2).filter((frame, i) => frame.left !== frames[i + 1].left).length;
        assert.ok(moved >= lengths.length * 0.9, `the piece moved in only ${moved} of ${lengths.length} frames`);

        const average = (times.at(-1) - times[0]) / lengths.length;
        const spread = `${lengths.length} frames, average ${average.toFixed(2)} ms, median ${median(lengths).toFixed(2)} ms; `
            + `the first 40: ${lengths.slice(0, 40).map((length) => length.toFixed(1)).join(' ')}`;
        assert.ok(average >= FRAME_MS - AVERAGE_SLACK_MS, `frames shorter than 1/30 s on average: ${spread}`);
        assert.ok(median(lengths) >= FRAME_MS - MEDIAN_SLACK_MS, `the median frame is shorter than 1/30 s: ${spread}`);
        assert.ok(median(lengths) <= LONGEST_MEDIAN_MS, `the median frame is longer than two frames' time: ${spread}`);
    } finally {
        await game.close();
    }
});

// The time by the driven clock at which the next frame is handed over: the clock jumps by
// jumpMs, then moves a fine step at a time until a frame is.
async function nextFrameAt(game, jumpMs) {
    const seen = await game.evaluate(() => window.plonkoFrames.length);
    await advanceClock(game, jumpMs);
    let moved = 0;
    while ((await game.evaluate(() => window.plonkoFrames.length)) <= seen) {
        assert.ok(moved < 4 * FRAME_MS / FINE_STEP_MS, `no frame ended in ${moved * FINE_STEP_MS} ms after the jump`);
        await advanceClock(game, FINE_STEP_MS);
        moved += 1;
    }
    const frames = await game.evaluate((from) => window.plonkoFrames.slice(from), seen);
    assert.equal(frames.length, 1, `${frames.length} frames ended on one look at the clock`);
    return frames[0].at;
}

// The paused piece sweeping under the driven clock, held while the game waits.
async function sweepOnTheDrivenClock(init) {
    const game = await GamePage.open(shared, { init: [drivenClock, watchFrames, ...init] });
    try {
        assert.ok(await game.waitForPiece(), `no piece showed: ${await game.showing()}`);
        await game.togglePause(true);
        await game.evaluate(() => window.plonkoStartSweep());
        await holdClock(game);
        return game;
    } catch (error) {
        await game.close();
        throw error;
    }
}

test('by the page\'s own clock, a frame ends once it has lasted 1/30 s, at the first look after that', TEST_OPTIONS, async () => {
    const game = await sweepOnTheDrivenClock([]);
    try {
        // The frame under way when the clock stopped ends at a time of its own: the frames are
        // counted from the first one after it.
        const ends = [];
        while (ends.length <= DRIVEN_FRAMES) {
            ends.push(await nextFrameAt(game, ends.length === 0 ? FINE_STEP_MS : SHORT_OF_THE_END_MS));
        }
        const lengths = ends.slice(1).map((at, i) => at - ends[i]);
        const shown = lengths.map((length) => length.toFixed(2)).join(' ');
        for (const length of lengths) {
            assert.ok(length >= FRAME_MS, `a frame ended before it lasted 1/30 s: ${shown} ms`);
            assert.ok(length <= FRAME_MS + FINE_STEP_MS + 1e-6, `a frame went on after it lasted 1/30 s: ${shown} ms`);
        }
    } finally {
        await game.close();
    }
});

// Run in the page after the frame watcher: the one frame handed over once window.plonkoShowLate
// is set takes that many milliseconds of the driven clock to show, as a pass that the browser
// or the system held up would.
function showOneFrameLate() {
    const put = CanvasRenderingContext2D.prototype.putImageData;
    window.plonkoShowLate = null;
    CanvasRenderingContext2D.prototype.putImageData = function (...args) {
        const result = put.apply(this, args);
        if (window.plonkoShowLate !== null) {
            window.drivenClock.advance(window.plonkoShowLate);
            window.plonkoShowLate = null;
        }
        return result;
    };
}

const LATE_SHOWING_MS = 4;
const SHOWN_SLACK_MS = 1;

test('a frame shown late in its pass holds the next one back, to be shown 1/30 s less a millisecond after it', TEST_OPTIONS, async () => {
    const game = await sweepOnTheDrivenClock([showOneFrameLate]);
    try {
        await nextFrameAt(game, FINE_STEP_MS);  // the frames shown from here on at once in their passes
        await game.evaluate((ms) => { window.plonkoShowLate = ms; }, LATE_SHOWING_MS);
        const late = await nextFrameAt(game, SHORT_OF_THE_END_MS);
        const lateShownBy = late + LATE_SHOWING_MS;
        // Jumped to where the next frame would be handed over were it not held back.
        const next = await nextFrameAt(game, SHORT_OF_THE_END_MS - LATE_SHOWING_MS);
        const apart = `the late frame handed over at ${late.toFixed(2)} ms and shown by ${lateShownBy.toFixed(2)} ms, the next at ${next.toFixed(2)} ms`;
        assert.ok(next - lateShownBy >= FRAME_MS - SHOWN_SLACK_MS - 1e-6, `the next frame came too soon: ${apart}`);
        assert.ok(next - lateShownBy <= FRAME_MS - SHOWN_SLACK_MS + FINE_STEP_MS + 1e-6, `the next frame was held back too long: ${apart}`);
    } finally {
        await game.close();
    }
});

// Run in the page before its own scripts: the frames handed to the canvas, counted, and of them
// those whose picture is the one handed over before them, pixel for pixel.
function countHandedFrames() {
    const handed = { frames: 0, unchanged: 0 };
    let last = null;
    window.handedFrames = handed;
    const put = CanvasRenderingContext2D.prototype.putImageData;
    CanvasRenderingContext2D.prototype.putImageData = function (image, ...rest) {
        const words = new Uint32Array(image.data.slice().buffer);
        handed.frames += 1;
        if (last !== null && last.length === words.length && last.every((word, i) => word === words[i])) handed.unchanged += 1;
        last = words;
        return put.call(this, image, ...rest);
    };
}

// By the driven clock, so that the frames are the game's own whatever the machine's speed:
// 30 frames paused are a second with nothing to show; 45 frames of play, a second and a half,
// hold three of gravity's steps.
const PAUSED_FRAMES = 30;
const PLAYED_FRAMES = 45;

test('at rest the canvas is handed a frame only when its picture changes', TEST_OPTIONS, async () => {
    const game = await GamePage.open(shared, { init: [drivenClock, countHandedFrames] });
    try {
        assert.ok(await game.waitForPiece(), `no piece showed: ${await game.showing()}`);
        await game.togglePause(true);
        await holdClock(game);
        const handed = () => game.evaluate(() => ({ ...window.handedFrames }));
        const steps = async (count) => {
            const before = await handed();
            for (let frame = 0; frame < count; ++frame) await stepFrame(game);
            const after = await handed();
            return { frames: after.frames - before.frames, unchanged: after.unchanged - before.unchanged };
        };
        const paused = await steps(PAUSED_FRAMES);
        assert.deepEqual(paused, { frames: 0, unchanged: 0 }, `${PAUSED_FRAMES} frames paused`);

        await game.tapWithinFrame('KeyP');
        const played = await steps(PLAYED_FRAMES);
        const told = `${PLAYED_FRAMES} frames of play handed the canvas ${played.frames} frames, ${played.unchanged} of them unchanged`;
        assert.equal(played.unchanged, 0, told);
        // "Paused" gone, then each of gravity's steps; no more than that.
        assert.ok(played.frames >= 3 && played.frames <= 5, told);
    } finally {
        await game.close();
    }
});
