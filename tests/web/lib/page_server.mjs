// The page as the browser tests serve it, the same way to every engine: the page folder through
// the project's static server (scripts/lib/static_server.mjs), and in front of it a server of
// each visit's own, on a port of its own, so an origin of its own (nothing the page stores, its
// worker and its files among them, is seen by another visit). A visit's server
//  - puts the visit's scripts first in index.html's head, before the page's own: the capture of
//    the console, of uncaught errors and of the page's downloads, which they send back to it,
//    then the test's own (pretendVisibility, drivenClock, ...);
//  - answers the paths the test answers itself (a missing or damaged plonko.wasm, a page titled
//    otherwise, a program held back, a page sent in two parts);
//  - hands every other request to the static server as it came, but for its Accept-Encoding and
//    If-None-Match: what the visit's server sends, it sends whole and anew.
import { request as httpRequest, createServer } from 'node:http';
import { setTimeout as sleep } from 'node:timers/promises';

import { startServer } from '../../../scripts/lib/static_server.mjs';
import { captureConsoleAndDownloads } from './page_capture.mjs';

// Where the capture sends what it caught; the page has no file of these names.
const SINK = '/.plonko-test/';

const isPage = (pathname) => pathname === '/' || pathname === '/index.html';

// A script of the page's head that runs the function with the argument.
function scriptOf({ fn, arg }) {
    const source = `(${fn.toString()})(${JSON.stringify(arg) ?? 'undefined'});`;
    return `<script>${source.replace(/<\/script/gi, '<\\/script')}</script>`;
}

function without(headers, names) {
    return Object.fromEntries(Object.entries(headers).filter(([header]) => !names.includes(header.toLowerCase())));
}

// The whole of a request's body.
async function bodyOf(stream) {
    const chunks = [];
    for await (const chunk of stream) chunks.push(chunk);
    return Buffer.concat(chunks);
}

// One visit: the page at `url`, what its console said, its uncaught errors, and the files it
// handed over as downloads.
class Visit {
    constructor(staticUrl, { scripts, answers, letDownloadsThrough }) {
        this.staticUrl = new URL(staticUrl);
        this.scripts = [{ fn: captureConsoleAndDownloads, arg: { sink: SINK, letDownloadsThrough } }, ...scripts];
        this.answers = answers;
        this.console = [];  // { type, text }, in the order the page wrote them
        this.errors = [];  // each uncaught exception or rejection, as text
        this.downloads = [];  // { name, bytes }
        this.server = createServer((request, response) => {
            this.answer(request, response).catch((error) => {
                // Told among the page's errors too, where the test looks for what went wrong.
                this.errors.push(`the tests' page server failed on ${request.url}: ${error.stack}`);
                if (!response.headersSent) response.writeHead(500, { 'Content-Type': 'text/plain' });
                response.end(`the tests' page server failed: ${error.stack}\n`);
            });
        });
    }

    async listen() {
        await new Promise((resolve, reject) => {
            this.server.once('error', reject);
            this.server.listen(0, '127.0.0.1', resolve);
        });
        this.url = `http://127.0.0.1:${this.server.address().port}/`;
    }

    // The static server's answer to the request as it came: { status, headers, body }.
    forward(request, requestBody) {
        return new Promise((resolve, reject) => {
            const upstream = httpRequest({
                host: this.staticUrl.hostname, port: this.staticUrl.port, method: request.method, path: request.url,
                // Asked for whole and anew: the visit's server rewrites what it sends, and sends
                // it whole.
                headers: { ...without(request.headers, ['accept-encoding', 'if-none-match']), host: this.staticUrl.host },
            }, async (response) => {
                try {
                    resolve({ status: response.statusCode, headers: response.headers, body: await bodyOf(response) });
                } catch (error) {
                    reject(error);
                }
            });
            upstream.on('error', reject);
            upstream.end(requestBody);
        });
    }

    async answer(request, response) {
        const pathname = new URL(request.url, this.url).pathname;
        const requestBody = await bodyOf(request);
        if (request.method === 'POST' && pathname.startsWith(SINK)) {
            this.take(pathname.slice(SINK.length), new URL(request.url, this.url).searchParams, requestBody);
            response.writeHead(204);
            response.end();
            return;
        }
        const own = this.answers[pathname] ?? (isPage(pathname) ? this.answers['/index.html'] ?? this.answers['/'] : undefined);
        const forward = () => this.forward(request, requestBody);
        let { status, headers, body, split } = own ? await own(forward) : await forward();
        body = Buffer.from(body ?? '');
        headers = { ...headers };
        if (isPage(pathname) && status === 200) {
            const page = body.toString('utf8');
            if (!page.includes('<head>')) throw new Error('the page has no <head> to put the tests\' scripts in');
            body = Buffer.from(page.replace('<head>', `<head>\n${this.scripts.map(scriptOf).join('\n')}`));
        }
        for (const name of Object.keys(headers)) {
            if (['content-length', 'transfer-encoding', 'connection', 'keep-alive'].includes(name.toLowerCase())) delete headers[name];
        }
        headers['content-length'] = body.length;
        response.writeHead(status, headers);
        if (split && request.method !== 'HEAD') {
            // Sent in two parts, the second a while after the first, as a slow network may.
            const at = split.at(body);
            response.write(body.subarray(0, at));
            await sleep(split.pauseMs);
            response.end(body.subarray(at));
            return;
        }
        response.end(request.method === 'HEAD' ? undefined : body);
    }

    // What the capture sent: a batch of the console's lines and errors, or a download.
    take(kind, parameters, body) {
        if (kind === 'console') {
            for (const entry of JSON.parse(body.toString('utf8'))) {
                if (entry.error !== undefined) this.errors.push(entry.error);
                else this.console.push({ type: entry.type, text: entry.text });
            }
        } else if (kind === 'download') {
            this.downloads.push({ name: parameters.get('name'), bytes: body });
        }
    }

    async close() {
        this.server.closeAllConnections();
        await new Promise((resolve) => this.server.close(resolve));
    }
}

// The static server for the folder; visit(options) then gives each visit its server.
// Options of a visit: scripts, [{ fn, arg }] run in that order before the page's own; answers,
// { '/path': async (forward) => ({ status, headers, body, split }) } where forward() is the
// static server's own answer, and split, where given, { at(body), pauseMs }: the body sent up to
// the byte that at(body) names (of the body as sent, the tests' scripts in it), the rest pauseMs
// later; letDownloadsThrough, whether the browser also gets each download as
// its own, or the page's hand-over is caught before it.
export async function startPageServer(folder) {
    const server = await startServer(folder);
    const visits = new Set();
    return {
        url: server.url,
        async visit({ scripts = [], answers = {}, letDownloadsThrough = false } = {}) {
            const visit = new Visit(server.url, { scripts, answers, letDownloadsThrough });
            await visit.listen();
            visits.add(visit);
            const close = visit.close.bind(visit);
            visit.close = async () => {
                visits.delete(visit);
                await close();
            };
            return visit;
        },
        async stop() {
            await Promise.all([...visits].map((visit) => visit.close()));
            return server.stop();
        },
    };
}
