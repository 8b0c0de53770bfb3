// The page's clock driven by the test: it runs as usual until holdClock stops it, and from then
// on moves only by stepFrame, one frame of the game at a time, or by advanceClock, as far as asked. What the game does in a frame,
// and how many frames something takes, then follow from the order of events alone, whatever
// the machine's speed.
import { GENEROUS_WAIT_MS } from './session.mjs';

// Run in the page before its own scripts: performance.now, the clock the game reads, held and
// moved on by the test. Only the game's own readings (made from plonko.js) are counted: by
// them the test sees where the game is in its frame.
export function drivenClock() {
    const realNow = performance.now.bind(performance);
    let heldAt = null;
    const clock = { reads: 0 };
    performance.now = () => {
        if (/plonko\.js/.test(new Error().stack)) clock.reads += 1;
        return heldAt ?? realNow();
    };
    clock.hold = () => {
        heldAt = realNow();
        return clock.reads;
    };
    clock.advance = (milliseconds) => {
        heldAt += milliseconds;
        return clock.reads;
    };
    window.drivenClock = clock;
}

// A frame as the driven clock makes it: a little longer than the game's 1/30 s, so that each
// step ends exactly one wait of the game's, and the next frame's end, counted from that, is
// again ahead of the clock.
export const FRAME_MS = 34;

// The game gives the browser a turn only in its frame's wait, and runs from the end of one wait
// to the start of the next without one. So once the game has read the clock after it moved (the
// wait's look at it), the test's next turn in the page finds the game in a wait again, its frame
// done if the wait ended. (A hold comes while the game waits: the wait either ends at that look
// and the next frame's waits for a clock that stands still, or it goes on.)
async function untilWaitingAgain(game, readsBefore) {
    const deadline = Date.now() + GENEROUS_WAIT_MS;
    for (;;) {
        const reads = await game.evaluate(() => window.drivenClock.reads);
        if (reads > readsBefore) return;
        if (Date.now() >= deadline) throw new Error(`the game read its clock ${reads - readsBefore} times after it moved`);
        await new Promise((resolve) => setTimeout(resolve, 5));
    }
}

// The clock stops; returns once the game waits for it.
export async function holdClock(game) {
    await untilWaitingAgain(game, await game.evaluate(() => window.drivenClock.hold()));
}

// The clock moves on by the given milliseconds; returns once the game has looked at it, and so
// has done the frame whose end that reached, if any, and waits again.
export async function advanceClock(game, milliseconds) {
    await untilWaitingAgain(game, await game.evaluate((ms) => window.drivenClock.advance(ms), milliseconds));
}

// The clock moves on by one frame; returns once the game has done that frame and waits again.
export async function stepFrame(game) {
    await advanceClock(game, FRAME_MS);
}
