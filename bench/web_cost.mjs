// What the web version costs in each of the three browsers, Debian's headless Chromium, Firefox ESR
// and WebKitGTK (scripts/lib/browser.mjs launches them), each in one run of its own: the share of
// one core of all the browser's processes at rest (nobody presses a key) with the game, with the
// floor page beside this file (rest_pages/floor.html: only what the game's frame loop must do at
// rest) and with a blank page, the three loaded in turn in the same tab, round after round, so
// that whatever else the machine does falls on all three alike; the game's cost at rest is its
// distance from the floor, the median over the rounds; then the game without a gamepad and with a
// made-up one connected, which the page reads once a frame, in turn, round after round. Then
// frames a second and the spread of
// frame lengths while the piece moves; how soon a key shows on the canvas; the time from
// navigation to the first frame; and, once, the gzipped size of the program. Then, in Chromium
// alone, the phone's page (touch, 390 x 844 at a device pixel ratio of 3, the touch buttons
// shown): its distance from the floor at rest, how soon a touch on a button shows on the canvas,
// how many columns a slow tap of 200 ms on a button moves the piece, and the first frame on a
// slow connection (1.6 Mbit/s, 150 ms of latency), at a first visit and at a second one, which
// the page's worker serves from what it keeps; and the bytes the project's server sends for a
// first visit (the page, its program, its worker and every file the worker then keeps), counted
// by a proxy in front of it, with the build's compressed copies beside the files and with the
// originals alone. Prints each figure beside its target.
//   node bench/web_cost.mjs PAGE_FOLDER [--engine chromium|firefox|webkit|all] [--seconds S] [--presses N] [--rounds R] [--against FOLDER] [--only gamepad|gamepad-ways]
//   (defaults: all, 10 s, 100, 5)
// bench/web_cost builds the page and runs this. --against takes the page folder of another build
// into each round too, beside the game, so that a change is measured against the build before it
// in the same run. --only gamepad measures only the game without and with a gamepad, round after
// round; --only gamepad-ways only the floor beside the floor with each way a page can wait for a
// gamepad (rest_pages/floor.html), none connected, round after round: what each costs the browser
// at rest, its busiest threads showing where.
//
// The floor and blank pages are served from a server of their own, on another origin than the
// game's, so that the game's worker never sees them.
//
// Frames are seen inside the page, through the canvas's putImageData, wrapped before the page's
// scripts run: the page is served from a copy of the folder whose index.html runs the wrapper
// first (WebKitGTK's driver has no way to run a script before a page's own). The layer hands the
// canvas a frame only when its picture changed, so while frames are timed the paused piece sweeps
// from wall to wall, one column a frame, under held keys that change twice a sweep. (A key tapped
// every few milliseconds would change every frame too, but it slows the page's timers and makes
// its frames longer.) Firefox ESR and WebKitGTK count the page's clock in whole milliseconds, so
// their frame lengths are whole numbers.
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { cpSync, existsSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { connect, createServer as createNetServer } from 'node:net';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { setTimeout as sleep } from 'node:timers/promises';
import { gzipSync } from 'node:zlib';

import { CHROMIUM_FLAGS, ENGINES, launchEngine } from '../scripts/lib/browser.mjs';
import { startServer } from '../scripts/lib/static_server.mjs';
import { watchFrames } from '../scripts/lib/frame_sweep.mjs';
import { madeUpGamepads } from '../tests/web/lib/made_up_gamepads.mjs';

const usage = 'usage: node bench/web_cost.mjs PAGE_FOLDER [--engine chromium|firefox|webkit|all] [--seconds S] [--presses N] [--rounds R] [--against FOLDER] [--only gamepad|gamepad-ways]';
const argv = process.argv.slice(2);
const folder = argv[0];
const option = (name, fallback) => {
    const at = argv.indexOf(name);
    return at < 0 ? fallback : argv[at + 1];
};
const seconds = Number(option('--seconds', 10));
const presses = Number(option('--presses', 100));
const rounds = Number(option('--rounds', 5));
const against = option('--against', null);
const engineChoice = option('--engine', 'all');
const engines = engineChoice === 'all' ? ENGINES : [engineChoice];
const only = option('--only', 'all');
if (!folder || !(seconds >= 10) || !(presses >= 10) || !(Number.isInteger(rounds) && rounds >= 1)
    || !engines.every((name) => ENGINES.includes(name)) || !['all', 'gamepad', 'gamepad-ways'].includes(only)) {
    console.error(`${usage}\n(at least 10 s at rest, 10 presses and 1 round)`);
    process.exit(2);
}

// The pages the game's rest is read against, beside this file.
const REST_PAGES = path.join(path.dirname(fileURLToPath(import.meta.url)), 'rest_pages');
// The build's step that compresses the page's files.
const COMPRESS_PAGE = path.join(path.dirname(fileURLToPath(import.meta.url)), '../cmake/compress_page.mjs');
// The game's distance from the floor at rest that it should keep within, in points of a core.
const FLOOR_TARGET_POINTS = 0.5;

const FRAME_MS = 1000 / 30;
// After a page loads, before its rest is measured: the game's page keeps the browser busier for
// the first 8 s or so (1 to 2 points more in Chromium); a browser just started, for longer.
const SETTLE_MS = 10_000;
const STARTED_SETTLE_MS = 15_000;
// After a script run in the page (a gamepad plugged in or out), before the rest is measured.
const GAMEPAD_SETTLE_MS = 3_000;
// The ways of waiting for a gamepad that the floor page takes (?gamepads=WAY).
const GAMEPAD_WAYS = ['listen', 'ask', 'listen-a-second', 'ask-listen-a-second'];

// --- the browser's share of a core, from /proc --------------------------------------------------

const TICKS_PER_SECOND = 100;  // Linux's USER_HZ

// CPU ticks used so far (utime + stime) and what kind of process it is, by pid: Chromium's
// --type, or "browser" for its first process; the other engines' by their process names.
function ticksOf(pids) {
    const seen = new Map();
    for (const pid of pids) {
        try {
            // The command may hold spaces and brackets: the fields start after its last ')'.
            const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
            const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
            const name = stat.slice(stat.indexOf('(') + 1, stat.lastIndexOf(')'));
            const type = readFileSync(`/proc/${pid}/cmdline`, 'utf8').split(/[\0 ]/).find((word) => word.startsWith('--type='));
            const kind = type ? type.slice('--type='.length) : name === 'chromium' ? 'browser' : name;
            seen.set(pid, { ticks: Number(fields[11]) + Number(fields[12]), kind });
        } catch {
            // it ended meanwhile
        }
    }
    return seen;
}

// CPU ticks used so far by each thread of the processes, by pid/tid, with the thread's name (its
// numbers made #, so that a pool's threads count as one) after its process's kind.
function threadTicksOf(processes) {
    const seen = new Map();
    for (const [pid, { kind }] of processes) {
        let threads = [];
        try {
            threads = readdirSync(`/proc/${pid}/task`);
        } catch {
            continue;  // it ended meanwhile
        }
        for (const tid of threads) {
            try {
                const stat = readFileSync(`/proc/${pid}/task/${tid}/stat`, 'utf8');
                const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
                const name = stat.slice(stat.indexOf('(') + 1, stat.lastIndexOf(')')).replace(/\d+/g, '#');
                seen.set(`${pid}/${tid}`, { ticks: Number(fields[11]) + Number(fields[12]), kind: `${kind}: ${name}` });
            } catch {
                // it ended meanwhile
            }
        }
    }
    return seen;
}

// Ticks used between two readings, summed by kind, as "kind share, ..." from the largest share,
// the first `most` of them.
function usedByKind(before, after, percentOf, most = Infinity) {
    const byKind = new Map();
    for (const [key, { ticks, kind }] of after) {
        byKind.set(kind, (byKind.get(kind) ?? 0) + ticks - (before.get(key)?.ticks ?? 0));
    }
    const kinds = [...byKind].filter(([, used]) => used > 0).sort((a, b) => b[1] - a[1]).slice(0, most)
        .map(([kind, used]) => `${kind} ${percentOf(used).toFixed(2)}`);
    return kinds.join(', ') || 'none';
}

// The browser's share of one core over the seconds at rest, in all, by kind of process and by
// its busiest threads: every process of the browser (Engine.processIds), those started
// meanwhile counted from their start.
async function shareOfACore(engine) {
    const before = ticksOf(engine.processIds());
    const threadsBefore = threadTicksOf(before);
    const started = performance.now();
    await sleep(seconds * 1000);
    const after = ticksOf(engine.processIds());
    const threadsAfter = threadTicksOf(after);
    const elapsedS = (performance.now() - started) / 1000;
    const percentOf = (ticks) => 100 * ticks / TICKS_PER_SECOND / elapsedS;
    let total = 0;
    for (const [pid, { ticks }] of after) total += ticks - (before.get(pid)?.ticks ?? 0);
    return {
        percent: percentOf(total),
        processes: after.size,
        kinds: usedByKind(before, after, percentOf),
        threads: usedByKind(threadsBefore, threadsAfter, percentOf, 6),
    };
}

// How long the benchmark waits for each thing it waits on, at the most; each is many times what
// it takes. A wait that runs out says what it waited for.
const LIMIT = {
    pageLoad: 30_000,
    firstFrame: 20_000,
    keyShown: 1_000,  // 30 frames
    step: 10_000,  // a key press, a page's answer, closing the browser
};

class Overrun extends Error {}

// The promise's value, or an Overrun that names what it waited for once limitMs has passed.
async function within(limitMs, what, promise) {
    let timer;
    const overrun = new Promise((_, reject) => {
        timer = setTimeout(() => reject(new Overrun(`waited ${limitMs} ms for ${what}, in vain`)), limitMs);
    });
    try {
        return await Promise.race([promise, overrun]);
    } finally {
        clearTimeout(timer);
    }
}

// Frame lengths in ms over the given seconds, the paused piece sweeping from wall to wall.
async function frameLengths(tab) {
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
async function keyLatencies(tab) {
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

// Once the page's worker is ready (true); false at once where the browser has none, or after
// 10 s where it never gets ready.
async function workerReady() {
    if (!('serviceWorker' in navigator)) return false;
    return Promise.race([navigator.serviceWorker.ready.then(() => true),
        new Promise((resolve) => setTimeout(() => resolve(false), 10_000))]);
}

// The smallest step between two readings of the page's clock, over a few milliseconds.
function clockStep() {
    let step = Infinity;
    const started = performance.now();
    for (let last = started, now = started; now - started < 5; now = performance.now()) {
        if (now > last) step = Math.min(step, now - last);
        last = now;
    }
    return Math.round(step * 1000) / 1000;
}

// The build's compressed copies of the files given, made again where the folder has them.
function compressAgain(folder, files) {
    const compressed = files.filter((file) => existsSync(path.join(folder, `${file}.gz`)));
    if (compressed.length > 0) execFileSync(process.execPath, [COMPRESS_PAGE, folder, ...compressed]);
}

// A copy of a page folder whose index.html runs watchFrames before the page's own scripts.
function watchedCopy(folder) {
    const copy = mkdtempSync(path.join(tmpdir(), 'plonko-web-cost-'));
    cpSync(folder, copy, { recursive: true });
    const page = path.join(copy, 'index.html');
    const html = readFileSync(page, 'utf8');
    if (!html.includes('</head>')) throw new Error(`${folder}/index.html has no </head> to put the frame watcher before`);
    const watched = html.replace('</head>', `<script>(${watchFrames})();</script>\n</head>`);
    writeFileSync(page, watched);
    // The page's worker keeps only files of its build, by their SHA-256: it is told the copy's.
    const worker = path.join(copy, 'service_worker.js');
    const sha256 = (text) => createHash('sha256').update(text).digest('hex');
    const workerSource = readFileSync(worker, 'utf8');
    if (!workerSource.includes(sha256(html))) throw new Error(`${folder}/service_worker.js does not list index.html's SHA-256`);
    writeFileSync(worker, workerSource.replace(sha256(html), sha256(watched)));
    // And its compressed copies are made again, of the page and the worker as they now are.
    compressAgain(copy, ['index.html', 'service_worker.js']);
    return copy;
}

// Until the page has handed the canvas its first frame.
async function firstFrame(tab, what) {
    const deadline = Date.now() + LIMIT.firstFrame;
    for (;;) {
        if (await tab.evaluate(() => (window.plonkoFrames ?? []).length > 0)) return;
        if (Date.now() >= deadline) throw new Overrun(`waited ${LIMIT.firstFrame} ms for ${what}, in vain`);
        await sleep(20);
    }
}

// --- the game beside its floor, at rest -----------------------------------------------------

// Each round loads the pages in this order, in the same tab, and measures each once it has
// settled: a drift of the machine's load within a round falls on them all alike. The other
// build's page, where there is one, follows the game's.
const REST_ORDER = against ? ['game', 'against', 'floor', 'blank'] : ['game', 'floor', 'blank'];

function restUrls(server, pages, other) {
    const urls = { game: server.url, against: other?.url, floor: `${pages.url}floor.html`, blank: `${pages.url}blank.html` };
    for (const way of GAMEPAD_WAYS) urls[`floor, ${way}`] = `${pages.url}floor.html?gamepads=${way}`;
    return urls;
}

// Each page's share of a core at rest in each round, into rest by page, in the order of the
// rounds (a run that stops early keeps the rounds it measured); for the game, also the frames it
// handed its canvas meanwhile. load(page) loads the page in the tab and waits until it runs;
// framesSoFar() tells how many frames the game's page has handed its canvas.
async function restRounds(engine, order, load, framesSoFar, rest) {
    for (const page of order) rest[page] = [];
    for (let round = 0; round < rounds; ++round) {
        for (const page of order) {
            await load(page);
            await sleep(SETTLE_MS);
            const game = page === 'game' || page === 'against';
            const framesBefore = game ? await within(LIMIT.step, 'the frames so far', framesSoFar()) : 0;
            const share = await shareOfACore(engine);
            if (game) share.frames = await within(LIMIT.step, 'the frames so far', framesSoFar()) - framesBefore;
            rest[page].push(share);
        }
    }
}

// The game's page at rest with no gamepad and with a made-up one connected (the tests' own, which
// the page then reads once a frame, nobody pressing it), in turn, round after round, into
// figures.gamepadRounds: { without, with } as shareOfACore's, and the reads of each stretch with
// one. The page's Gamepad API is replaced first, and each stretch follows a script run in the
// page by as long: Firefox ESR's share grows by a few points for a while after the driver has
// run a script in the page, whatever the script, and so it falls on both alike.
async function gamepadRounds(engine, tab, load, figures) {
    const runInPage = (what, source) => within(LIMIT.step, what, tab.evaluate((text) => { (0, eval)(text); }, source));
    const reads = () => within(LIMIT.step, 'the reads so far', tab.evaluate(() => window.gamepadReads));
    await load('game');
    await sleep(SETTLE_MS);
    await runInPage('the made-up gamepads put in place', `(${madeUpGamepads})();`);
    const rest = { without: [], with: [], reads: [] };
    figures.gamepadRounds = rest;
    for (let round = 0; round < rounds; ++round) {
        await sleep(GAMEPAD_SETTLE_MS);
        rest.without.push(await shareOfACore(engine));
        await runInPage('a made-up gamepad plugged in', 'window.plugGamepad(0);');
        await sleep(GAMEPAD_SETTLE_MS);
        const before = await reads();
        rest.with.push(await shareOfACore(engine));
        rest.reads.push(await reads() - before);
        await runInPage('the gamepad unplugged', 'window.unplugGamepad(0);');
    }
}

// --- the phone's page ---------------------------------------------------------------------------

const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
// A slow connection: 1.6 Mbit/s down, 750 kbit/s up, 150 ms of latency.
const SLOW_NETWORK = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8 };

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
async function touchLatencies(page, session) {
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
const SLOW_TAP_MS = 200;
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
async function measurePhone(figures, server, pages, engine) {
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
    await restRounds(engine, ['game', 'floor'], load, () => page.evaluate(() => window.plonkoFrames.length), figures.phone);
    await load('game');

    const session = await within(LIMIT.step, 'a DevTools session', context.newCDPSession(page));
    await touch(page, session, 'touchStart', 'Pause');
    await touch(page, session, 'touchEnd', 'Pause');
    await sleep(300);
    figures.touches = await touchLatencies(page, session);
    figures.slowTaps = await slowTaps(page, session);
    await within(LIMIT.step, 'the page to close', context.close());
}

// The first frame after navigation in a page on the slow connection, in ms.
async function slowFirstFrame(context) {
    const page = await within(LIMIT.step, 'a new page', context.newPage());
    const session = await within(LIMIT.step, 'a DevTools session', context.newCDPSession(page));
    await within(LIMIT.step, 'the slow connection', session.send('Network.emulateNetworkConditions', SLOW_NETWORK));
    await within(LIMIT.pageLoad, 'the page to load on the slow connection', page.goto(context.plonkoUrl, { timeout: 0 }));
    await within(LIMIT.firstFrame, 'the first frame on the slow connection',
        page.waitForFunction(() => window.plonkoFrames.length > 0, null, { timeout: 0 }));
    return { page, ms: await page.evaluate(() => window.plonkoFrames[0].at) };
}

// A first visit on the slow connection, the worker made ready, then a second visit.
async function measureVisits(figures, server, browser) {
    const context = await within(LIMIT.step, 'a phone\'s browser context', browser.newContext(PHONE));
    context.plonkoUrl = server.url;
    const first = await slowFirstFrame(context);
    figures.firstVisitMs = first.ms;
    await within(LIMIT.pageLoad, 'the page\'s worker to keep its files',
        first.page.evaluate(() => navigator.serviceWorker.ready.then(() => true)));
    await within(LIMIT.step, 'the page to close', first.page.close());
    const second = await slowFirstFrame(context);
    figures.secondVisitMs = second.ms;
    figures.secondVisitServed = await second.page.evaluate(() => navigator.serviceWorker.controller !== null);
    await within(LIMIT.step, 'the context to close', context.close());
}

// --- the bytes of a first visit -------------------------------------------------------------------

// A proxy in front of the server that counts the bytes the server sends through it, and tells the
// Accept-Encoding that the browser asked with.
async function countingProxy(serverUrl) {
    const { hostname, port } = new URL(serverUrl);
    const counted = { bytes: 0, accepts: new Set() };
    const open = new Set();
    const proxy = createNetServer((client) => {
        const upstream = connect({ host: hostname, port: Number(port) });
        for (const socket of [client, upstream]) {
            open.add(socket);
            socket.on('close', () => open.delete(socket));
        }
        client.on('data', (chunk) => {
            for (const [, accepts] of chunk.toString('latin1').matchAll(/^accept-encoding: *(.*?)\r$/gim)) counted.accepts.add(accepts);
        });
        upstream.on('data', (chunk) => { counted.bytes += chunk.length; });
        client.pipe(upstream).pipe(client);
        client.on('error', () => upstream.destroy());
        upstream.on('error', () => client.destroy());
    });
    await new Promise((resolve) => proxy.listen(0, '127.0.0.1', resolve));
    return {
        url: `http://127.0.0.1:${proxy.address().port}/`,
        counted,
        close: () => new Promise((resolve) => {
            proxy.close(resolve);
            for (const socket of open) socket.destroy();
        }),
    };
}

// The bytes the project's server sends for a first visit (the page, its program, the worker, and
// every file the worker then keeps), with the build's compressed copies beside the files and
// with the originals alone, as a host that serves only them.
async function measureFirstVisitBytes(figures, browser) {
    const whole = mkdtempSync(path.join(tmpdir(), 'plonko-web-cost-whole-'));
    cpSync(folder, whole, { recursive: true, filter: (file) => !/[.](gz|br)$/.test(file) });
    try {
        figures.firstVisitBytes = {};
        for (const [name, served] of [['compressed', folder], ['whole', whole]]) {
            const server = await startServer(served);
            const proxy = await countingProxy(server.url);
            const context = await within(LIMIT.step, 'a browser context', browser.newContext());
            try {
                const page = await within(LIMIT.step, 'a page', context.newPage());
                await within(LIMIT.pageLoad, `the page to load from ${proxy.url}`, page.goto(proxy.url));
                await within(LIMIT.pageLoad, 'the page\'s worker to keep its files', page.evaluate(workerReady));
                await sleep(1000);  // anything still on its way
                figures.firstVisitBytes[name] = { bytes: proxy.counted.bytes, accepts: [...proxy.counted.accepts].join(' | ') };
            } finally {
                await context.close();
                await proxy.close();
                await server.stop();
            }
        }
    } finally {
        rmSync(whole, { recursive: true, force: true });
    }
}

// --- figures ------------------------------------------------------------------------------------

const sorted = (values) => [...values].sort((a, b) => a - b);
const quantile = (values, q) => {
    const order = sorted(values);
    return order[Math.min(order.length - 1, Math.floor(q * order.length))];
};
const median = (values) => quantile(values, 0.5);

// A figure, its unit and its target; a number is shown with two decimals, a text as it is.
const fixed = (value) => (Number.isFinite(value) ? value.toFixed(2) : 'none');
function line(name, value, unit, target) {
    const shown = typeof value === 'string' ? value : fixed(value);
    console.log(`${name.padEnd(44)} ${shown.padStart(20)} ${unit.padEnd(3)} ${target}`);
}

function gzippedKB(file) {
    return gzipSync(readFileSync(path.join(folder, file)), { level: 9 }).length / 1000;
}

// Every figure measured so far, each beside its target; a run that stopped early prints those
// it has.
function latencyLines(name, { latencies, missed }) {
    line(`${name}: median`, median(latencies), 'ms', 'target at most 20 ms (about 17 at 30 frames a second)');
    line('  p90, max', `${fixed(quantile(latencies, 0.9))}, ${fixed(Math.max(...latencies))}`, 'ms', `(${latencies.length} presses)`);
    if (missed.length > 0) {
        const kinds = new Map();
        for (const press of missed) kinds.set(press, (kinds.get(press) ?? 0) + 1);
        const which = [...kinds].map(([press, times]) => `${times} x ${press}`).join('; ');
        line('  presses no frame showed', String(missed.length), '', `(within ${LIMIT.keyShown} ms: ${which})`);
    }
}

// The rest of each page: its median share of a core over the rounds, each round's, and the kinds
// of process of its median round; then the game's distance from the floor, round by round (each
// round's game beside the floor of the same round), and its median.
const PAGE_NAMES = { blank: 'a blank page', floor: 'the floor page', against: 'the other build', game: 'the game' };
const listed = (values) => values.map((value) => value.toFixed(2)).join(' ');
// The share of the median round, and its kinds of process and busiest threads.
function shareLines(name, shares) {
    const percents = shares.map(({ percent }) => percent);
    const middle = [...shares].sort((a, b) => a.percent - b.percent)[Math.floor(shares.length / 2)];
    line(name, median(percents), '%', `(rounds: ${listed(percents)})`);
    line('', `(${middle.processes} processes: ${middle.kinds})`, '', '');
    line('', `(busiest threads: ${middle.threads})`, '', '');
}
// Each round's share less the same round's other.
const paired = (shares, others) => shares.slice(0, Math.min(shares.length, others.length))
    .map(({ percent }, round) => percent - others[round].percent);

function restLines(what, rest, ready) {
    console.log(`${what} at rest, share of a core:`);
    for (const page of ['blank', 'floor', 'against', 'game']) {
        if (rest[page]?.length) shareLines(`  ${PAGE_NAMES[page]}`, rest[page]);
    }
    if (rest.game?.length) {
        const frames = rest.game.map(({ frames }) => frames / seconds);
        line('  frames the game handed its canvas a second', median(frames), '', `(the floor: 2; rounds: ${listed(frames)})`);
    }
    // Each round's game beside the same round's other page.
    const distances = (from) => paired(rest.game ?? [], rest[from] ?? []);
    const fromFloor = distances('floor');
    if (fromFloor.length === 0) return;
    line('  the game\'s distance from the floor', median(fromFloor), 'pts',
        `target at most ${FLOOR_TARGET_POINTS} (rounds: ${listed(fromFloor)})${ready ? '' : ' (the page\'s worker was not ready!)'}`);
    if (rest.against?.length) {
        const fromOther = distances('against');
        line('  the other build\'s distance from the floor', median(distances('floor').map((d, round) => d - fromOther[round])), 'pts', '');
        line('  the game less the other build', median(fromOther), 'pts', `(rounds: ${listed(fromOther)}; the other build: ${against})`);
    }
}

// The floor with each way of waiting for a gamepad, beside the floor of the same round.
function waysLines(ways) {
    console.log('the floor at rest, waiting for a gamepad in each way, none connected, share of a core:');
    shareLines('  the floor page', ways.floor);
    for (const way of GAMEPAD_WAYS) {
        if (!ways[`floor, ${way}`]?.length) continue;
        shareLines(`  the floor, ${way}`, ways[`floor, ${way}`]);
        const distances = paired(ways[`floor, ${way}`], ways.floor);
        line('    its distance from the floor', median(distances), 'pts', `(rounds: ${listed(distances)})`);
    }
}

// The game without a gamepad and with one, round after round.
function gamepadLines({ without, with: withOne, reads }) {
    console.log('the game at rest, without a gamepad and with a made-up one connected, in turn, share of a core:');
    shareLines('  without a gamepad', without);
    shareLines('  with a gamepad connected', withOne);
    const distances = paired(withOne, without);
    line('  with one less without', median(distances), 'pts', `target within 0.3 points (rounds: ${listed(distances)})`);
    line('  reads of the gamepads a second', median(reads) / seconds, '', '(one a frame: 30)');
}

function report(name, { version, clockStepMs, workerReady: ready, rest, ways, gamepadRounds: withGamepad, firstFrameMs, lengths, presses: pressed, phone: phoneRest, phoneWorkerReady, touches, slowTaps, firstVisitMs, secondVisitMs, secondVisitServed, firstVisitBytes }) {
    console.log('');
    console.log(`${name}${version ? ` ${version}` : ''}`);
    if (rest) restLines('the browser', rest, ready);
    if (ways) waysLines(ways);
    if (withGamepad?.with.length) gamepadLines(withGamepad);
    if (lengths) {
        const spanS = lengths.reduce((sum, length) => sum + length, 0) / 1000;
        line('frames a second', lengths.length / spanS, '', `target 29.7 to 30.3 (${lengths.length} frames)`);
        line('frame length: shortest', Math.min(...lengths), 'ms', 'target none shorter than 31.5 ms as shown');
        line('  p5, median, p95', [0.05, 0.5, 0.95].map((q) => fixed(quantile(lengths, q))).join(', '), 'ms', '');
        line('  longest', Math.max(...lengths), 'ms', '');
        // Where the clock counts whole milliseconds, a frame of 1/30 s may read 33 ms.
        const short = FRAME_MS - (clockStepMs ?? 0);
        line(`  shorter than 1/30 s less the clock's step`, String(lengths.filter((length) => length < short).length), '',
            `(the page's clock counts ${clockStepMs} ms)`);
    }
    if (pressed) latencyLines('key to canvas', pressed);
    if (firstFrameMs !== undefined) line('navigation to the first frame', firstFrameMs, 'ms', 'target at most 200 ms');
    if (phoneRest) restLines('the phone\'s page', phoneRest, phoneWorkerReady);
    if (touches) latencyLines('touch to canvas', touches);
    if (slowTaps?.length) {
        const columns = slowTaps.map((tap) => tap.columns);
        const counts = [...new Set(columns)].sort((a, b) => a - b).map((moved) => `${columns.filter((c) => c === moved).length} x ${moved}`);
        line(`slow taps (${SLOW_TAP_MS} ms): columns moved, median`, median(columns), '',
            `target 1 at every tap (${slowTaps.length} taps: ${counts.join(', ')}; lasted ${fixed(median(slowTaps.map((tap) => tap.lasted)))} ms, median)`);
    }
    if (firstVisitMs !== undefined) line('slow connection, first visit: first frame', firstVisitMs, 'ms', '(1.6 Mbit/s, 150 ms of latency)');
    if (secondVisitMs !== undefined) {
        line('  second visit, from the worker\'s cache', secondVisitMs, 'ms',
            `target at most 300 ms${secondVisitServed ? '' : ' (the worker served nothing!)'}`);
    }
    if (firstVisitBytes?.compressed && firstVisitBytes?.whole) {
        const { compressed, whole } = firstVisitBytes;
        line('first visit, bytes the project\'s server sent', compressed.bytes / 1000, 'KB',
            `(${(100 * compressed.bytes / whole.bytes).toFixed(0)} % of the ${(whole.bytes / 1000).toFixed(1)} KB of the originals alone; the browser asked for ${compressed.accepts})`);
    }
}

function reportSize() {
    const wasm = gzippedKB('plonko.wasm');
    const js = gzippedKB('plonko.js');
    const html = gzippedKB('index.html');
    console.log('');
    line('plonko.wasm + plonko.js, gzipped', wasm + js, 'KB', `target under 45 KB (wasm ${wasm.toFixed(1)}, js ${js.toFixed(1)}; index.html ${html.toFixed(1)})`);
}

// Measures one engine into `figures` as it goes. Each wait is bounded by `within` or by the
// adapter's own limits, and named.
async function measure(name, figures, server, pages, other) {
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
            await restRounds(engine, ['floor', ...GAMEPAD_WAYS.map((way) => `floor, ${way}`)], loadPage, null, figures.ways);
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
            await gamepadRounds(engine, tab, load, figures);
            return;
        }
        if (other) {
            // Its worker, too, keeps its files at its first visit, before the rounds.
            await load('against');
            await within(LIMIT.pageLoad, 'the other build\'s worker to keep its files', tab.evaluate(workerReady));
        }
        figures.rest = {};
        await restRounds(engine, REST_ORDER, load, () => tab.evaluate(() => window.plonkoFrames.length), figures.rest);

        await gamepadRounds(engine, tab, load, figures);

        // Paused, only the keys move the piece.
        await load('game');
        await within(LIMIT.step, 'the press of P to pause', tab.keyDown('KeyP').then(() => tab.keyUp('KeyP')));
        await sleep(300);
        figures.lengths = await frameLengths(tab);
        figures.presses = await keyLatencies(tab);
        await within(LIMIT.step, 'the tab to close', tab.close());
        if (name === 'chromium') {
            await measurePhone(figures, server, pages, engine);
            await measureVisits(figures, server, engine.browser);
            await measureFirstVisitBytes(figures, engine.browser);
        }
    } finally {
        await within(LIMIT.step * 4, 'the browser to close', engine.close());
    }
}

async function main() {
    let server;
    let pages;
    let other;
    let copy;
    let otherCopy;
    let failed = false;
    try {
        copy = watchedCopy(folder);
        server = await startServer(copy);  // within a limit of its own
        pages = await startServer(REST_PAGES);
        if (against) {
            otherCopy = watchedCopy(against);
            other = await startServer(otherCopy);  // an origin of its own, with a worker of its own
        }
        for (const name of engines) {
            const figures = {};
            try {
                await measure(name, figures, server, pages, other);
            } catch (error) {
                failed = true;
                figures.failure = error;
            }
            report(name, figures);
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
    if (only === 'all') reportSize();
    if (failed) process.exit(1);
}

await main();
