// The pages at rest, round after round in one tab.
//   SETTLE_MS     how long a page settles after its load, before its rest is measured
//   GAMEPAD_WAYS  the ways of waiting for a gamepad that the floor page takes
//   restOrder     the pages of a round beside the game, in their order
//   restUrls      the address of each page a round may load
//   restRounds    each page's share of a core at rest in each round (and the game's frames)
//
// The game's rest is read against the floor page (rest_pages/floor.html: only what the game's
// frame loop must do at rest) and a blank page.
import { setTimeout as sleep } from 'node:timers/promises';

import { shareOfACore } from './process_shares.mjs';
import { LIMIT, within } from './waits.mjs';

// After a page loads, before its rest is measured: the game's page keeps the browser busier for
// the first 8 s or so (1 to 2 points more in Chromium); a browser just started, for longer.
export const SETTLE_MS = 10_000;
// The ways of waiting for a gamepad that the floor page takes (?gamepads=WAY).
export const GAMEPAD_WAYS = ['listen', 'ask', 'listen-a-second', 'ask-listen-a-second'];

// Each round loads the pages in this order, in the same tab, and measures each once it has
// settled: a drift of the machine's load within a round falls on them all alike. The other
// build's page, where there is one, follows the game's.
export const restOrder = (against) => (against ? ['game', 'against', 'floor', 'blank'] : ['game', 'floor', 'blank']);

export function restUrls(server, pages, other) {
    const urls = { game: server.url, against: other?.url, floor: `${pages.url}floor.html`, blank: `${pages.url}blank.html` };
    for (const way of GAMEPAD_WAYS) urls[`floor, ${way}`] = `${pages.url}floor.html?gamepads=${way}`;
    return urls;
}

// Each page's share of a core at rest in each round, into rest by page, in the order of the
// rounds (a run that stops early keeps the rounds it measured); for the game, also the frames it
// handed its canvas meanwhile. load(page) loads the page in the tab and waits until it runs;
// framesSoFar() tells how many frames the game's page has handed its canvas.
export async function restRounds(engine, order, load, framesSoFar, rest, { rounds, seconds }) {
    for (const page of order) rest[page] = [];
    for (let round = 0; round < rounds; ++round) {
        for (const page of order) {
            await load(page);
            await sleep(SETTLE_MS);
            const game = page === 'game' || page === 'against';
            const framesBefore = game ? await within(LIMIT.step, 'the frames so far', framesSoFar()) : 0;
            const share = await shareOfACore(engine, seconds);
            if (game) share.frames = await within(LIMIT.step, 'the frames so far', framesSoFar()) - framesBefore;
            rest[page].push(share);
        }
    }
}
