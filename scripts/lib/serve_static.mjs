// Serves one folder over HTTP on 127.0.0.1 only, for playing and testing the web version:
//   node scripts/lib/serve_static.mjs FOLDER [PORT]
// PORT 0 (the default) takes any free port. Its first line, once it listens, is
// "serving http://127.0.0.1:PORT/". It ends on SIGTERM or SIGINT, by that signal.
// Only files inside the folder are served: a path that leaves it (through a symbolic link as
// well), holds a NUL or a backslash, or cannot be decoded is refused, and so is any method but
// GET and HEAD. A file with a compressed copy beside it (FILE.br, FILE.gz, as the web build
// writes them) is sent as that copy to a browser that takes its encoding, and whole to any other;
// a copy older than its file is of an earlier one, and is never sent.
// Each answer has a tag of what it sent, and a request that has it already is answered 304.
import { createReadStream, realpathSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import path from 'node:path';
import process from 'node:process';

// The types the page is made of; .wasm must be application/wasm for the browser to stream it,
// and the web app's manifest is application/manifest+json.
const TYPES = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.mjs': 'text/javascript; charset=utf-8',
    '.wasm': 'application/wasm',
    '.png': 'image/png',
    '.css': 'text/css; charset=utf-8',
    '.json': 'application/json',
    '.webmanifest': 'application/manifest+json',
    '.webm': 'video/webm',
};

function usage(message) {
    process.stderr.write(`serve_static: ${message}\nusage: node serve_static.mjs FOLDER [PORT]\n`);
    process.exit(2);
}

const [folderArgument, portArgument = '0'] = process.argv.slice(2);
if (!folderArgument) usage('no folder given');
if (!/^\d+$/.test(portArgument) || Number(portArgument) > 65535) usage(`not a port: ${portArgument}`);
let root;
try {
    root = realpathSync(folderArgument);
    if (!statSync(root).isDirectory()) usage(`not a folder: ${folderArgument}`);
} catch {
    usage(`no such folder: ${folderArgument}`);
}

// The file a request's path names inside the root, or null when the path is not one to serve.
function fileFor(requestUrl) {
    const rawPath = requestUrl.split(/[?#]/, 1)[0];
    let decoded;
    try {
        decoded = decodeURIComponent(rawPath);
    } catch {
        return null;  // a broken %-escape
    }
    if (!decoded.startsWith('/') || decoded.includes('\0') || decoded.includes('\\')) return null;
    // Any ".." segment is refused outright, rather than resolved and then checked.
    if (decoded.split('/').includes('..')) return null;
    const relative = decoded.endsWith('/') ? `${decoded}index.html` : decoded;
    const file = path.join(root, relative);
    let real;
    try {
        real = realpathSync(file);  // a link inside the folder must not lead out of it either
    } catch {
        return { missing: true };
    }
    if (!inside(real)) return null;
    return { file: real };
}

function inside(real) {
    return real === root || real.startsWith(root + path.sep);
}

// The compressed copies a file may have beside it, by the encoding that a browser asks for; where
// it takes both alike, the first, the smaller.
const ENCODINGS = [{ coding: 'br', extension: '.br' }, { coding: 'gzip', extension: '.gz' }];

// How much an Accept-Encoding header takes each coding: coding -> its q, 0 where the header
// refuses it or names neither it nor "*".
function weightsOf(header) {
    const weights = new Map();
    for (const part of (header ?? '').toLowerCase().split(',')) {
        const [name, ...parameters] = part.split(';').map((field) => field.trim());
        if (!name) continue;
        const q = parameters.find((parameter) => parameter.startsWith('q='));
        const weight = q === undefined ? 1 : Number(q.slice(2));
        weights.set(name, Number.isFinite(weight) ? weight : 0);
    }
    return (coding) => weights.get(coding) ?? weights.get('*') ?? 0;
}

// The file's compressed copies inside the folder, each with its size. The build writes them after
// the file: one older than it was left from an earlier file (a build stopped between the two,
// the file replaced by hand), and would send that file's content under this one's name.
function compressedCopies(file, fileStats) {
    const copies = [];
    for (const { coding, extension } of ENCODINGS) {
        try {
            const real = realpathSync(file + extension);
            const stats = statSync(real);
            if (inside(real) && stats.isFile() && stats.mtimeMs >= fileStats.mtimeMs) copies.push({ coding, file: real, stats });
        } catch {
            // none
        }
    }
    return copies;
}

// What to send for the file: the compressed copy the request takes most, else the file itself.
function representation(request, file, stats) {
    const copies = compressedCopies(file, stats);
    const takes = weightsOf(request.headers['accept-encoding']);
    let chosen = { file, stats };
    let weight = 0;
    for (const copy of copies) {
        const taken = takes(copy.coding);
        if (taken > weight) {
            chosen = copy;
            weight = taken;
        }
    }
    return { ...chosen, varies: copies.length > 0, tag: tagOf(chosen) };
}

// A tag that changes whenever what is sent does (its size, its time, its encoding): a browser that
// has it already (the worker asks for each file again just after the page has) is answered 304.
function tagOf({ stats, coding }) {
    return `"${stats.size.toString(16)}-${Math.floor(stats.mtimeMs).toString(16)}${coding ? `-${coding}` : ''}"`;
}

function hasTag(request, tag) {
    const wanted = request.headers['if-none-match'];
    if (wanted === undefined) return false;
    return wanted.trim() === '*' || wanted.split(',').some((one) => one.trim().replace(/^W\//, '') === tag);
}

function answer(response, status, text) {
    response.writeHead(status, { 'Content-Type': 'text/plain; charset=utf-8', 'Content-Length': Buffer.byteLength(text) });
    response.end(text);
}

const server = createServer((request, response) => {
    if (request.method !== 'GET' && request.method !== 'HEAD') {
        response.setHeader('Allow', 'GET, HEAD');
        answer(response, 405, 'method not allowed\n');
        return;
    }
    const found = fileFor(request.url ?? '/');
    if (found === null) {
        answer(response, 400, 'bad path\n');
        return;
    }
    let stats;
    try {
        stats = found.missing ? null : statSync(found.file);
    } catch {
        stats = null;
    }
    if (!stats || !stats.isFile()) {
        answer(response, 404, 'not found\n');
        return;
    }
    const sent = representation(request, found.file, stats);
    const headers = {
        'Cache-Control': 'no-cache',
        ETag: sent.tag,
        ...(sent.varies ? { Vary: 'Accept-Encoding' } : {}),
    };
    if (hasTag(request, sent.tag)) {
        response.writeHead(304, headers);
        response.end();
        return;
    }
    response.writeHead(200, {
        'Content-Type': TYPES[path.extname(found.file).toLowerCase()] ?? 'application/octet-stream',
        'Content-Length': sent.stats.size,
        ...(sent.coding ? { 'Content-Encoding': sent.coding } : {}),
        ...headers,
    });
    if (request.method === 'HEAD') {
        response.end();
        return;
    }
    createReadStream(sent.file)
        .on('error', () => response.destroy())
        .pipe(response);
});

server.on('error', (error) => {
    process.stderr.write(`serve_static: ${error.message}\n`);
    process.exit(1);
});
server.listen(Number(portArgument), '127.0.0.1', () => {
    process.stdout.write(`serving http://127.0.0.1:${server.address().port}/\n`);
});

// Once the server is closed, it ends by the signal itself, as if it had not caught it, so that a
// shell loop around it stops on Ctrl+C and whatever runs it sees that it was stopped.
for (const signal of ['SIGTERM', 'SIGINT']) {
    process.on(signal, function stop() {
        server.close();
        server.closeAllConnections();
        process.removeListener(signal, stop);
        process.kill(process.pid, signal);
    });
}
