// The game at rest without a gamepad and with one, in turn, round after round.
//   gamepadRounds  the game's share of a core without a gamepad and with a made-up one
//                  connected, and how often the page read the gamepads meanwhile
import { setTimeout as sleep } from 'node:timers/promises';

import { madeUpGamepads } from '../../scripts/lib/made_up_gamepads.mjs';
import { shareOfACore } from './process_shares.mjs';
import { SETTLE_MS } from './rest_rounds.mjs';
import { LIMIT, within } from './waits.mjs';

// After a script run in the page (a gamepad plugged in or out), before the rest is measured.
const GAMEPAD_SETTLE_MS = 3_000;

// The game's page at rest with no gamepad and with a made-up one connected (the tests' own, which
// the page then reads once a frame, nobody pressing it), in turn, round after round, into
// figures.gamepadRounds: { without, with } as shareOfACore's, and the reads of each stretch with
// one. The page's Gamepad API is replaced first, and each stretch follows a script run in the
// page by as long: Firefox ESR's share grows by a few points for a while after the driver has
// run a script in the page, whatever the script, and so it falls on both alike.
export async function gamepadRounds(engine, tab, load, figures, { rounds, seconds }) {
    const runInPage = (what, source) => within(LIMIT.step, what, tab.evaluate((text) => { (0, eval)(text); }, source));
    const reads = () => within(LIMIT.step, 'the reads so far', tab.evaluate(() => window.gamepadReads));
    await load('game');
    await sleep(SETTLE_MS);
    await runInPage('the made-up gamepads put in place', `(${madeUpGamepads})();`);
    const rest = { without: [], with: [], reads: [] };
    figures.gamepadRounds = rest;
    for (let round = 0; round < rounds; ++round) {
        await sleep(GAMEPAD_SETTLE_MS);
        rest.without.push(await shareOfACore(engine, seconds));
        await runInPage('a made-up gamepad plugged in', 'window.plugGamepad(0);');
        await sleep(GAMEPAD_SETTLE_MS);
        const before = await reads();
        rest.with.push(await shareOfACore(engine, seconds));
        rest.reads.push(await reads() - before);
        await runInPage('the gamepad unplugged', 'window.unplugGamepad(0);');
    }
}
