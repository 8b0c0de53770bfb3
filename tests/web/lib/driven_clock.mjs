// The page's clock driven by the test: it runs as usual until holdClock stops it, and from then
// on moves only by stepFrame, one frame of the game at a time. What the game does in a frame,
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

// The game reads the clock as its frame's wait ends (the wait's last look), as the next pass
// begins, as that pass's frame is shown and its wait works out the frame's end, and as that
// wait first looks: by the fourth reading after the clock moved, the game has done its frame
// and waits again for a clock that stands still. (A hold comes while the game waits: where that
// wait is already over by the clock, the same four readings; where it is not, the first.)
const READINGS_TO_THE_NEXT_WAIT = 4;

async function untilWaitingAgain(game, readsBefore) {
    const deadline = Date.now() + GENEROUS_WAIT_MS;
    for (;;) {
        const reads = await game.page.evaluate(() => window.drivenClock.reads);
        if (reads >= readsBefore + READINGS_TO_THE_NEXT_WAIT) return;
        if (Date.now() >= deadline) throw new Error(`the game read its clock ${reads - readsBefore} times after it moved`);
        await new Promise((resolve) => setTimeout(resolve, 5));
    }
}

// The clock stops; returns once the game waits for it.
export async function holdClock(game) {
    await untilWaitingAgain(game, await game.page.evaluate(() => window.drivenClock.hold()));
}

// The clock moves on by one frame; returns once the game has done that frame and waits again.
export async function stepFrame(game) {
    await untilWaitingAgain(game, await game.page.evaluate((ms) => window.drivenClock.advance(ms), FRAME_MS));
}
