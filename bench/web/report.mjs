// The report of one engine's figures, each beside its target, and of the program's size.
//   report      every figure measured in one engine; a run that stopped early prints those it has
//   reportSize  the gzipped size of the program and of the page
//   (its own helpers: the lines of the latencies of key presses or touches)
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { gzipSync } from 'node:zlib';

import { FRAME_MS } from './frames_and_keys.mjs';
import { SLOW_TAP_MS } from './phone.mjs';
import { fixed, line, median, quantile } from './report_line.mjs';
import { gamepadLines, restLines, waysLines } from './rest_report.mjs';
import { LIMIT } from './waits.mjs';

// The latencies' median, p90 and longest, and the presses that no frame showed, by kind.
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

// Every figure measured so far, each beside its target; a run that stopped early prints those
// it has.
export function report(name, { version, clockStepMs, workerReady: ready, rest, ways, gamepadRounds: withGamepad, firstFrameMs, lengths, presses: pressed, phone: phoneRest, phoneWorkerReady, touches, slowTaps, firstVisitMs, secondVisitMs, secondVisitServed, firstVisitBytes }, options) {
    console.log('');
    console.log(`${name}${version ? ` ${version}` : ''}`);
    if (rest) restLines('the browser', rest, ready, options);
    if (ways) waysLines(ways);
    if (withGamepad?.with.length) gamepadLines(withGamepad, options.seconds);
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
    if (phoneRest) restLines('the phone\'s page', phoneRest, phoneWorkerReady, options);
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

// A file of the page folder gzipped at the highest level, in KB.
function gzippedKB(folder, file) {
    return gzipSync(readFileSync(path.join(folder, file)), { level: 9 }).length / 1000;
}

export function reportSize(folder) {
    const wasm = gzippedKB(folder, 'plonko.wasm');
    const js = gzippedKB(folder, 'plonko.js');
    const html = gzippedKB(folder, 'index.html');
    console.log('');
    line('plonko.wasm + plonko.js, gzipped', wasm + js, 'KB', `target under 45 KB (wasm ${wasm.toFixed(1)}, js ${js.toFixed(1)}; index.html ${html.toFixed(1)})`);
}
