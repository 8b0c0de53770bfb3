// The static server that `scripts/play --web` runs and these tests use: it serves the files of its
// folder, .wasm as application/wasm, refuses a path that would leave the folder, however it is
// written, and ends by the signal that stops it, so that whatever runs it sees that it was stopped.
import assert from 'node:assert/strict';
import { mkdtemp, mkdir, rm, writeFile } from 'node:fs/promises';
import { request } from 'node:http';
import { tmpdir } from 'node:os';
import path from 'node:path';
import test from 'node:test';

import { startServer } from '../../scripts/lib/static_server.mjs';

const WASM = Buffer.from([0x00, 0x61, 0x73, 0x6d, 0x01, 0x00, 0x00, 0x00]);

// A folder to serve, inside one that holds a file the server must never give out.
async function makeSite() {
    const outside = await mkdtemp(path.join(tmpdir(), 'plonko-serve-'));
    await writeFile(path.join(outside, 'secret.txt'), 'not to be served\n');
    const site = path.join(outside, 'site');
    await mkdir(path.join(site, 'sub'), { recursive: true });
    await writeFile(path.join(site, 'index.html'), '<!DOCTYPE html><title>here</title>\n');
    await writeFile(path.join(site, 'plonko.wasm'), WASM);
    return { outside, site };
}

// The path goes out as written: a URL would resolve its ".." before sending it.
function get(url, rawPath) {
    const { hostname, port } = new URL(url);
    return new Promise((resolve, reject) => {
        request({ hostname, port, path: rawPath, method: 'GET' }, (response) => {
            const chunks = [];
            response.on('data', (chunk) => chunks.push(chunk));
            response.on('end', () => resolve({ status: response.statusCode, type: response.headers['content-type'],
                body: Buffer.concat(chunks) }));
        }).on('error', reject).end();
    });
}

test('serves the folder\'s files and nothing outside it', async () => {
    const { outside, site } = await makeSite();
    const server = await startServer(site);
    try {
        const CASES = [
            { path: '/', status: 200, type: 'text/html; charset=utf-8' },
            { path: '/plonko.wasm', status: 200, type: 'application/wasm', body: WASM },
            { path: '/missing.js', status: 404 },
            { path: '/../secret.txt', status: 400 },
            { path: '/sub/../../secret.txt', status: 400 },
            { path: '/%2e%2e/secret.txt', status: 400 },
            { path: '/sub/%2E%2E/%2e%2e/secret.txt', status: 400 },
        ];
        for (const expected of CASES) {
            const answer = await get(server.url, expected.path);
            assert.equal(answer.status, expected.status, expected.path);
            if (expected.type) assert.equal(answer.type, expected.type, expected.path);
            if (expected.body) assert.deepEqual(answer.body, expected.body, expected.path);
            assert.ok(!answer.body.includes('not to be served'), `${expected.path} gave out the file outside`);
        }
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
