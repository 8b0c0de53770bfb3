// The game's page as the benchmark serves it: a copy of the page folder whose frames can be seen.
//   watchedCopy  a copy of a page folder whose index.html runs the frame watcher first, its
//                worker told the new page's SHA-256, its compressed copies made again
//
// Frames are seen inside the page, through the canvas's putImageData, wrapped before the page's
// scripts run: the page is served from a copy of the folder whose index.html runs the wrapper
// first (WebKitGTK's driver has no way to run a script before a page's own).
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { cpSync, existsSync, mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { watchFrames } from '../../scripts/lib/frame_sweep.mjs';

// The build's step that compresses the page's files.
const COMPRESS_PAGE = path.join(path.dirname(fileURLToPath(import.meta.url)), '../../cmake/compress_page.mjs');

// The build's compressed copies of the files given, made again where the folder has them.
function compressAgain(folder, files) {
    const compressed = files.filter((file) => existsSync(path.join(folder, `${file}.gz`)));
    if (compressed.length > 0) execFileSync(process.execPath, [COMPRESS_PAGE, folder, ...compressed]);
}

// A copy of a page folder whose index.html runs watchFrames before the page's own scripts.
export function watchedCopy(folder) {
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
