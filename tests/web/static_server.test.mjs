// The static server that `scripts/play --web` runs and these tests use: it serves the files of its
// folder, .wasm as application/wasm, refuses a path that would leave the folder, however it is
// written (a link inside it included), answers only GET and HEAD, listens on 127.0.0.1 alone,
// and ends by the signal that stops it, so that whatever runs it sees that it was stopped. A file
// with compressed copies beside it goes as the copy a browser takes (never one older than the
// file), and whole to any other; a request that has what it would send already is answered 304.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { mkdtemp, mkdir, rm, symlink, utimes, writeFile } from 'node:fs/promises';
import { connect } from 'node:net';
import { request } from 'node:http';
import { networkInterfaces, tmpdir } from 'node:os';
import path from 'node:path';
import test from 'node:test';
import { brotliCompressSync, brotliDecompressSync, gunzipSync, gzipSync } from 'node:zlib';

import { startServer } from '../../scripts/lib/static_server.mjs';

const WASM = Buffer.from([0x00, 0x61, 0x73, 0x6d, 0x01, 0x00, 0x00, 0x00]);

// A folder to serve, inside one that holds a file the server must never give out, with links
// that lead out of the folder and one that stays inside it.
async function makeSite() {
    const outside = await mkdtemp(path.join(tmpdir(), 'plonko-serve-'));
    await writeFile(path.join(outside, 'secret.txt'), 'not to be served\n');
    const site = path.join(outside, 'site');
    await mkdir(path.join(site, 'sub'), { recursive: true });
    await writeFile(path.join(site, 'index.html'), '<!DOCTYPE html><title>here</title>\n');
    await writeFile(path.join(site, 'plonko.wasm'), WASM);
    await writeFile(path.join(site, 'plonko.webmanifest'), '{"name": "here"}\n');
    await symlink('../secret.txt', path.join(site, 'leak.txt'));
    await symlink('..', path.join(site, 'up'));
    await symlink('../plonko.wasm', path.join(site, 'sub', 'same.wasm'));
    return { outside, site };
}

// The path goes out as written: a URL would resolve its ".." before sending it.
function send(url, rawPath, method = 'GET', headers = {}) {
    const { hostname, port } = new URL(url);
    return new Promise((resolve, reject) => {
        request({ hostname, port, path: rawPath, method, headers }, (response) => {
            const chunks = [];
            response.on('data', (chunk) => chunks.push(chunk));
            response.on('end', () => resolve({ status: response.statusCode, headers: response.headers,
                body: Buffer.concat(chunks) }));
        }).on('error', reject).end();
    });
}

test('serves the folder\'s files and nothing outside it', async () => {
    const { outside, site } = await makeSite();
    const server = await startServer(site);
    try {
        const HTML = 'text/html; charset=utf-8';
        const CASES = [
            { path: '/', status: 200, type: HTML },
            { path: '/plonko.wasm', status: 200, type: 'application/wasm', body: WASM },
            { path: '/sub/same.wasm', status: 200, type: 'application/wasm', body: WASM },  // a link within
            { path: '/plonko.wasm', method: 'HEAD', status: 200, type: 'application/wasm', length: WASM.length, body: Buffer.alloc(0) },
            { path: '/plonko.webmanifest', status: 200, type: 'application/manifest+json' },
            { path: '/missing.js', status: 404 },
            { path: '/../secret.txt', status: 400 },
            { path: '/sub/../../secret.txt', status: 400 },
            { path: '/%2e%2e/secret.txt', status: 400 },
            { path: '/sub/%2E%2E/%2e%2e/secret.txt', status: 400 },
            { path: '/leak.txt', status: 400 },  // a link to a file outside
            { path: '/up/secret.txt', status: 400 },  // through a link to the folder above
            { path: '/index.html%00.wasm', status: 400 },
            { path: '/sub\\..\\..\\secret.txt', status: 400 },
            { path: '/sub%5c..%5c..%5csecret.txt', status: 400 },
            { path: '/%E0%A4%A', status: 400 },  // a broken escape
            ...['POST', 'PUT', 'DELETE', 'OPTIONS'].map((method) => ({ path: '/index.html', method, status: 405, allow: 'GET, HEAD' })),
        ];
        for (const expected of CASES) {
            const { method = 'GET' } = expected;
            const what = `${method} ${expected.path}`;
            const answer = await send(server.url, expected.path, method);
            assert.equal(answer.status, expected.status, what);
            if (expected.type) assert.equal(answer.headers['content-type'], expected.type, what);
            if (expected.length !== undefined) assert.equal(answer.headers['content-length'], String(expected.length), what);
            if (expected.body) assert.deepEqual(answer.body, expected.body, what);
            if (expected.allow) assert.equal(answer.headers.allow, expected.allow, what);
            assert.ok(!answer.body.includes('not to be served'), `${what} gave out the file outside`);
        }
    } finally {
        await server.stop();
        await rm(outside, { recursive: true, force: true });
    }
});

test('sends a file compressed where the request takes the encoding, whole where not', async () => {
    const { outside, site } = await makeSite();
    // The wasm with both copies beside it, the page with none, the manifest with a "copy" that
    // is a link out of the folder.
    await writeFile(path.join(site, 'plonko.wasm.gz'), gzipSync(WASM));
    await writeFile(path.join(site, 'plonko.wasm.br'), brotliCompressSync(WASM));
    await symlink('../secret.txt', path.join(site, 'plonko.webmanifest.gz'));
    // The script with a gzip copy of an earlier script, an hour older than it, and a brotli copy
    // of its own.
    const script = Buffer.from('console.log("this build");\n');
    await writeFile(path.join(site, 'plonko.js'), script);
    await writeFile(path.join(site, 'plonko.js.gz'), gzipSync(Buffer.from('console.log("the build before");\n')));
    await writeFile(path.join(site, 'plonko.js.br'), brotliCompressSync(script));
    const anHourAgo = new Date(Date.now() - 3_600_000);
    await utimes(path.join(site, 'plonko.js.gz'), anHourAgo, anHourAgo);
    const server = await startServer(site);
    try {
        const decode = { gzip: gunzipSync, br: brotliDecompressSync, none: (body) => body };
        const CASES = [
            { path: '/plonko.wasm', accepts: undefined, sent: 'none' },
            { path: '/plonko.wasm', accepts: 'gzip', sent: 'gzip' },
            { path: '/plonko.wasm', accepts: 'gzip, deflate, br', sent: 'br' },
            { path: '/plonko.wasm', accepts: 'br;q=0, gzip', sent: 'gzip' },
            { path: '/plonko.wasm', accepts: 'gzip;q=0', sent: 'none' },
            { path: '/plonko.wasm', accepts: 'GZIP;q=0.5, br;q=0.4', sent: 'gzip' },
            { path: '/plonko.wasm', accepts: '*', sent: 'br' },
            { path: '/plonko.wasm', accepts: '*;q=0', sent: 'none' },
            { path: '/plonko.wasm', accepts: 'identity', sent: 'none' },
            { path: '/plonko.wasm', accepts: 'deflate', sent: 'none' },
            { path: '/plonko.wasm', accepts: 'gzip', method: 'HEAD', sent: 'gzip' },
            { path: '/sub/same.wasm', accepts: 'gzip', sent: 'gzip' },  // the copies beside the file it links to
            { path: '/index.html', accepts: 'gzip, br', sent: 'none', varies: false },
            { path: '/plonko.webmanifest', accepts: 'gzip', sent: 'none', varies: false },  // its copy leads out
            { path: '/plonko.js', accepts: 'gzip', sent: 'none' },  // its gzip copy is of the script before
            { path: '/plonko.js', accepts: 'gzip, br', sent: 'br' },
        ];
        for (const { path: wanted, accepts, method = 'GET', sent, varies = true } of CASES) {
            const what = `${method} ${wanted} (Accept-Encoding: ${accepts})`;
            const answer = await send(server.url, wanted, method, accepts === undefined ? {} : { 'Accept-Encoding': accepts });
            assert.equal(answer.status, 200, what);
            assert.equal(answer.headers['content-encoding'], sent === 'none' ? undefined : sent, what);
            assert.equal(answer.headers.vary, varies ? 'Accept-Encoding' : undefined, what);
            if (wanted.endsWith('.js') && method === 'GET') assert.deepEqual(decode[sent](answer.body), script, what);
            if (wanted.endsWith('.wasm')) {
                assert.equal(answer.headers['content-type'], 'application/wasm', what);
                const length = Number(answer.headers['content-length']);
                if (method === 'HEAD') {
                    assert.equal(answer.body.length, 0, what);
                    assert.equal(length, gzipSync(WASM).length, what);
                } else {
                    assert.equal(length, answer.body.length, what);
                    assert.deepEqual(decode[sent](answer.body), WASM, what);
                }
            }
            assert.ok(!answer.body.includes('not to be served'), `${what} gave out the file outside`);
        }
        // A copy asked for by its own name is a file like any other.
        const copy = await send(server.url, '/plonko.wasm.gz', 'GET', { 'Accept-Encoding': 'gzip' });
        assert.equal(copy.headers['content-encoding'], undefined);
        assert.deepEqual(copy.body, gzipSync(WASM));
    } finally {
        await server.stop();
        await rm(outside, { recursive: true, force: true });
    }
});

test('answers 304 to a request that has what it would send, and only then', async () => {
    const { outside, site } = await makeSite();
    await writeFile(path.join(site, 'plonko.wasm.gz'), gzipSync(WASM));
    const server = await startServer(site);
    try {
        const get = (headers, method = 'GET') => send(server.url, '/plonko.wasm', method, headers);
        const gzipped = await get({ 'Accept-Encoding': 'gzip' });
        const whole = await get({});
        const tag = gzipped.headers.etag;
        assert.ok(tag && whole.headers.etag && tag !== whole.headers.etag, `the tags: ${tag}, ${whole.headers.etag}`);
        const CASES = [
            { what: 'the tag', headers: { 'Accept-Encoding': 'gzip', 'If-None-Match': tag }, status: 304 },
            { what: 'the tag, weak', headers: { 'Accept-Encoding': 'gzip', 'If-None-Match': `W/${tag}` }, status: 304 },
            { what: 'the tag among others', headers: { 'Accept-Encoding': 'gzip', 'If-None-Match': `"other", ${tag}` }, status: 304 },
            { what: 'the tag, HEAD', headers: { 'Accept-Encoding': 'gzip', 'If-None-Match': tag }, method: 'HEAD', status: 304 },
            { what: 'the compressed copy\'s tag, asking for it whole', headers: { 'If-None-Match': tag }, status: 200, body: WASM },
            { what: 'another tag', headers: { 'Accept-Encoding': 'gzip', 'If-None-Match': '"other"' }, status: 200, body: gzipSync(WASM) },
        ];
        for (const { what, headers, method, status, body } of CASES) {
            const answer = await get(headers, method);
            assert.equal(answer.status, status, what);
            if (status === 304) {
                assert.equal(answer.body.length, 0, what);
                assert.equal(answer.headers.etag, tag, what);
                assert.equal(answer.headers.vary, 'Accept-Encoding', what);
            }
            if (body) assert.deepEqual(answer.body, body, what);
        }
        // A new build's file has another tag: the old one gets it whole.
        const newer = Buffer.concat([WASM, Buffer.from([0, 1, 0])]);
        await writeFile(path.join(site, 'plonko.wasm'), newer);
        const changed = await get({ 'If-None-Match': whole.headers.etag });
        assert.equal(changed.status, 200);
        assert.deepEqual(changed.body, newer);
    } finally {
        await server.stop();
        await rm(outside, { recursive: true, force: true });
    }
});

// The local addresses of the sockets that listen on the port, as the kernel lists them
// ("0100007F" is 127.0.0.1, "00000000" every address, 32 zeros every IPv6 address).
function listeningAddresses(port) {
    const addresses = [];
    for (const table of ['/proc/net/tcp', '/proc/net/tcp6']) {
        for (const row of readFileSync(table, 'utf8').trim().split('\n').slice(1)) {
            const [, local, , state] = row.trim().split(/\s+/);
            const [address, hexPort] = local.split(':');
            if (state === '0A' && parseInt(hexPort, 16) === port) addresses.push(address);
        }
    }
    return addresses;
}

// Whether a connection to the address and port is taken.
function accepts(host, port) {
    return new Promise((resolve) => {
        const socket = connect({ host, port, timeout: 5_000 });
        socket.once('connect', () => { socket.destroy(); resolve(true); });
        socket.once('timeout', () => { socket.destroy(); resolve(false); });
        socket.once('error', () => resolve(false));
    });
}

test('listens on 127.0.0.1 alone', async () => {
    const { outside, site } = await makeSite();
    const server = await startServer(site);
    try {
        const port = Number(new URL(server.url).port);
        assert.deepEqual(listeningAddresses(port), ['0100007F']);
        // Another address of the loopback, and those of the machine's network, are refused.
        const others = Object.values(networkInterfaces()).flat().filter(({ internal }) => !internal).map(({ address }) => address);
        for (const host of ['127.0.0.2', ...others]) assert.equal(await accepts(host, port), false, host);
    } finally {
        await server.stop();
        await rm(outside, { recursive: true, force: true });
    }
});

test('ends by the signal that stops it', async () => {
    const { outside, site } = await makeSite();
    try {
        for (const signal of ['SIGINT', 'SIGTERM']) {
            const server = await startServer(site);
            assert.deepEqual(await server.stop(signal), { code: null, signal }, signal);
        }
    } finally {
        await rm(outside, { recursive: true, force: true });
    }
});
