// What the web version costs in each of the three browsers, Debian's headless Chromium, Firefox ESR
// and WebKitGTK (scripts/lib/browser.mjs launches them), each in one run of its own: the share of
// one core of all the browser's processes at rest (nobody presses a key) with the game, with the
// floor page beside this file (rest_pages/floor.html: only what the game's frame loop must do at
// rest) and with a blank page, the three loaded in turn in the same tab, round after round, so
// that whatever else the machine does falls on all three alike; the game's cost at rest is its
// distance from the floor, the median over the rounds; then the game without a gamepad and with a
// made-up one connected, which the page reads once a frame, in turn, round after round. Then
// frames a second and the spread of frame lengths while the piece moves; how soon a key shows on
// the canvas; the time from navigation to the first frame; and, once, the gzipped size of the
// program. Then, in Chromium alone, the phone's page (touch, 390 x 844 at a device pixel ratio of
// 3, the touch buttons shown): its distance from the floor at rest, how soon a touch on a button
// shows on the canvas, how many columns a slow tap of 200 ms on a button moves the piece, and the
// first frame on a slow connection (1.6 Mbit/s, 150 ms of latency), at a first visit and at a
// second one, which the page's worker serves from what it keeps; and the bytes the project's
// server sends for a first visit (the page, its program, its worker and every file the worker
// then keeps), counted by a proxy in front of it, with the build's compressed copies beside the
// files and with the originals alone. Prints each figure beside its target.
//   node bench/web_cost.mjs PAGE_FOLDER [--engine chromium|firefox|webkit|all] [--seconds S] [--presses N] [--rounds R] [--against FOLDER] [--only gamepad|gamepad-ways]
//   (defaults: all, 10 s, 100, 5)
// bench/web_cost builds the page and runs this. --against takes the page folder of another build
// into each round too, beside the game, so that a change is measured against the build before it
// in the same run. --only gamepad measures only the game without and with a gamepad, round after
// round; --only gamepad-ways only the floor beside the floor with each way a page can wait for a
// gamepad (rest_pages/floor.html), none connected, round after round: what each costs the browser
// at rest, its busiest threads showing where.
//
// This file serves the pages and runs each engine in turn; the parts are in web/, each file
// headed by what it holds:
//   options.mjs            the command line
//   waits.mjs              the bound on every wait, and the error of one that ran out
//   process_shares.mjs     the browser's share of a core, from /proc
//   watched_copy.mjs       the copy of the page folder whose frames can be seen
//   page_probes.mjs        readings run inside a page: the worker, the clock's step
//   frames_and_keys.mjs    the first frame, the frame lengths, how soon a key shows
//   rest_rounds.mjs        the pages at rest, round after round in one tab
//   gamepad_rounds.mjs     the game at rest without a gamepad and with one
//   phone.mjs              the phone's page: its rest, its touches, its slow taps
//   slow_visits.mjs        a first and a second visit on a slow connection
//   first_visit_bytes.mjs  the bytes of a first visit, with the compressed copies and without
//   measure_engine.mjs     one engine from its launch to its close
//   report_line.mjs        a figure's line, medians and quantiles
//   rest_report.mjs        the lines of the rounds at rest
//   report.mjs             the lines of one engine, and the program's size
import { rmSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { startServer } from '../scripts/lib/static_server.mjs';
import { measureEngine } from './web/measure_engine.mjs';
import { readOptions } from './web/options.mjs';
import { report, reportSize } from './web/report.mjs';
import { watchedCopy } from './web/watched_copy.mjs';

// The pages the game's rest is read against, beside this file.
const REST_PAGES = path.join(path.dirname(fileURLToPath(import.meta.url)), 'rest_pages');

async function main(options) {
    const { folder, against, engines, only } = options;
    let server;
    let pages;
    let other;
    let copy;
    let otherCopy;
    let failed = false;
    try {
        copy = watchedCopy(folder);
        server = await startServer(copy);  // within a limit of its own
        // The floor and blank pages from a server of their own, on another origin than the
        // game's, so that the game's worker never sees them.
        pages = await startServer(REST_PAGES);
        if (against) {
            otherCopy = watchedCopy(against);
            other = await startServer(otherCopy);  // an origin of its own, with a worker of its own
        }
        for (const name of engines) {
            const figures = {};
            try {
                await measureEngine(name, figures, { server, pages, other }, options);
            } catch (error) {
                failed = true;
                figures.failure = error;
            }
            report(name, figures, options);
            if (figures.failure) console.error(`\nweb_cost: ${name} stopped early, the figures above are all it measured: ${figures.failure.message}`);
        }
    } catch (error) {
        failed = true;
        console.error(`\nweb_cost: ${error.message}`);
    } finally {
        await server?.stop();
        await pages?.stop();
        await other?.stop();
        if (otherCopy) rmSync(otherCopy, { recursive: true, force: true });
        if (copy) rmSync(copy, { recursive: true, force: true });
    }
    // The program's size, where there was a page folder to read it from.
    if (only === 'all' && copy) reportSize(folder);
    if (failed) process.exit(1);
}

await main(readOptions(process.argv.slice(2)));
