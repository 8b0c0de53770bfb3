// The bytes of a first visit, in Chromium, counted between the browser and the project's server.
//   measureFirstVisitBytes  the bytes the server sends for a first visit (the page, its program,
//                           the worker, and every file the worker then keeps), with the build's
//                           compressed copies beside the files and with the originals alone
//   (its own helpers: the proxy that counts them)
import { cpSync, mkdtempSync, rmSync } from 'node:fs';
import { connect, createServer as createNetServer } from 'node:net';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';

import { startServer } from '../../scripts/lib/static_server.mjs';
import { workerReady } from './page_probes.mjs';
import { LIMIT, within } from './waits.mjs';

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

// The bytes the project's server sends for a first visit to the page folder (the page, its
// program, the worker, and every file the worker then keeps), with the build's compressed copies
// beside the files and with the originals alone, as a host that serves only them.
export async function measureFirstVisitBytes(figures, browser, folder) {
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
