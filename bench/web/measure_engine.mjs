// One engine measured from its launch to its close, in the benchmark's order.
//   measureEngine  launches the engine and fills its figures as it goes: the rest rounds, the
//                  gamepad's rounds, frames and keys, and in Chromium the phone, the slow visits
//                  and the bytes of a first visit; or only what --only names
import { setTimeout as sleep } from 'node:timers/promises';

import { CHROMIUM_FLAGS, launchEngine } from '../../scripts/lib/browser.mjs';
import { measureFirstVisitBytes } from './first_visit_bytes.mjs';
import { firstFrame, frameLengths, keyLatencies } from './frames_and_keys.mjs';
import { gamepadRounds } from './gamepad_rounds.mjs';
import { clockStep, workerReady } from './page_probes.mjs';
import { measurePhone } from './phone.mjs';
import { GAMEPAD_WAYS, restOrder, restRounds, restUrls } from './rest_rounds.mjs';
import { measureVisits } from './slow_visits.mjs';
import { LIMIT, within } from './waits.mjs';

// After the blank page's load in a browser just started, before anything is measured.
const STARTED_SETTLE_MS = 15_000;

// Measures one engine into `figures` as it goes. Each wait is bounded by `within` or by the
// adapter's own limits, and named. server serves the game's watched copy, pages the floor and
// blank pages, other (with --against) the other build's watched copy.
export async function measureEngine(name, figures, { server, pages, other }, options) {
    const { rounds, seconds, presses, only } = options;
    const engine = await launchEngine(name);  // within limits of its own
    try {
        figures.version = engine.version;
        const flags = name === 'chromium' ? ` with ${CHROMIUM_FLAGS.join(' ')}` : '';
        console.log(`${name} ${engine.version}${flags}: ${rounds} rounds of ${seconds} s at rest on each page, ${presses} presses`);
        const tab = await within(LIMIT.step * 3, 'a new tab', engine.newTab());
        const urls = restUrls(server, pages, other);
        await within(LIMIT.pageLoad, 'the blank page to load', tab.goto(urls.blank));
        await sleep(STARTED_SETTLE_MS);
        const loadPage = (page) => within(LIMIT.pageLoad, `the ${page} page to load from ${urls[page]}`, tab.goto(urls[page]));
        if (only === 'gamepad-ways') {
            figures.ways = {};
            await restRounds(engine, ['floor', ...GAMEPAD_WAYS.map((way) => `floor, ${way}`)], loadPage, null, figures.ways, options);
            return;
        }

        await within(LIMIT.pageLoad, `the game's page to load from ${server.url}`, tab.goto(server.url));
        await firstFrame(tab, 'the first frame handed to the canvas');
        figures.firstFrameMs = await within(LIMIT.step, 'the first frame\'s time',
            tab.evaluate(() => window.plonkoFrames[0].at));  // since navigation began
        figures.clockStepMs = await within(LIMIT.step, 'the clock\'s step', tab.evaluate(clockStep));
        // The page's worker keeps the page's files once, right after the first visit's load: the
        // rest is measured after that.
        figures.workerReady = await within(LIMIT.pageLoad, 'the page\'s worker to keep its files', tab.evaluate(workerReady));
        const load = async (page) => {
            await loadPage(page);
            if (page === 'game' || page === 'against') await firstFrame(tab, 'the first frame handed to the canvas');
        };
        if (only === 'gamepad') {
            await gamepadRounds(engine, tab, load, figures, options);
            return;
        }
        if (other) {
            // Its worker, too, keeps its files at its first visit, before the rounds.
            await load('against');
            await within(LIMIT.pageLoad, 'the other build\'s worker to keep its files', tab.evaluate(workerReady));
        }
        figures.rest = {};
        await restRounds(engine, restOrder(options.against), load, () => tab.evaluate(() => window.plonkoFrames.length), figures.rest, options);

        await gamepadRounds(engine, tab, load, figures, options);

        // Paused, only the keys move the piece.
        await load('game');
        await within(LIMIT.step, 'the press of P to pause', tab.keyDown('KeyP').then(() => tab.keyUp('KeyP')));
        await sleep(300);
        figures.lengths = await frameLengths(tab, seconds);
        figures.presses = await keyLatencies(tab, presses);
        await within(LIMIT.step, 'the tab to close', tab.close());
        if (name === 'chromium') {
            await measurePhone(figures, server, pages, engine, options);
            await measureVisits(figures, server, engine.browser);
            await measureFirstVisitBytes(figures, engine.browser, options.folder);
        }
    } finally {
        await within(LIMIT.step * 4, 'the browser to close', engine.close());
    }
}
