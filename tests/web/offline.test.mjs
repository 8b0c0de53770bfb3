// The page as a web app: after one visit it plays with no network at all, from what its worker
// keeps; a new build put on the host replaces the old one whole at a later visit, never a file
// of one build with a file of the other, and the old build's files go; and Chromium's own check finds it installable, with
// icons of the sizes its manifest claims. These are Chromium's: going offline and the check
// are its DevTools protocol's. The page is served as the build made it, straight from the
// static server (the worker keeps only the build's own files), and its console is Chromium's
// driver's own.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { appendFileSync, cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import test from 'node:test';

import { ENGINE, GENEROUS_WAIT_MS, GamePage, TEST_OPTIONS, pageFolder, sharedEngine } from './lib/session.mjs';
import { launchWithProfile } from '../../scripts/lib/browser.mjs';
import { startServer } from '../../scripts/lib/static_server.mjs';

const shared = sharedEngine(test);
const CHROMIUMS = { ...TEST_OPTIONS, skip: TEST_OPTIONS.skip || (ENGINE !== 'chromium' && 'going offline and the install check are Chromium\'s DevTools protocol\'s') };

// A game in a Chromium tab, with what its console says as Chromium's driver tells it.
function gameIn(tab) {
    const told = { console: [], errors: [], downloads: [], close: async () => {} };
    tab.page.on('console', (message) => told.console.push({ type: message.type(), text: message.text() }));
    tab.page.on('pageerror', (error) => told.errors.push(String(error)));
    return new GamePage(shared.engine, tab, told);
}
const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');

// Until the page's worker is active, its files kept.
async function workerReady(game) {
    await game.evaluate(() => navigator.serviceWorker.ready.then(() => true));
}

function cacheNames(game) {
    return game.evaluate(() => caches.keys());
}

async function playsAKey(game) {
    assert.ok(await game.waitForPiece(), `no piece showed: ${await game.showing()}`);
    await game.togglePause(true);
    const piece = GamePage.unturnedPiece(await game.frame());
    // Within a frame: the keyboard's tap may last two frames on a busy machine, and a held
    // arrow moves the piece in each.
    await game.tapWithinFrame('ArrowRight');
    assert.ok(await game.pieceShows(piece.moved(1, 0).cells()), `Right did not move the piece: ${await game.showing()}`);
}

test('after one visit the game plays with no network at all', CHROMIUMS, async () => {
    const server = await startServer(pageFolder());
    const game = gameIn(await shared.engine.newTab());
    try {
        await game.goto(server.url);
        assert.ok(await game.waitForConsole((message) => message.text.startsWith('INFO: window "Plonko" open')),
            `no first frame; the console:\n${game.consoleText()}`);
        await workerReady(game);
        // No network: the browser offline, and the host gone as well.
        await game.tab.context.setOffline(true);
        await server.stop();
        game.console.length = 0;
        await game.tab.page.reload();
        assert.ok(await game.waitForConsole((message) => message.text.startsWith('INFO: window "Plonko" open')),
            `no first frame offline; the console:\n${game.consoleText()}`);
        assert.ok(await game.evaluate(() => navigator.serviceWorker.controller !== null), 'no worker served the page');
        await playsAKey(game);
    } finally {
        await game.close();
        await server.stop();
    }
});

// Which build each of the page's files is, as the page gets them: the page itself, its
// JavaScript and its wasm each carry a mark of the second build (the wasm in a section of its
// own, which the program ignores).
async function buildsSeen(game) {
    return game.evaluate(async () => {
        const text = async (file) => (await fetch(file)).text();
        const bytes = new Uint8Array(await (await fetch('plonko.wasm')).arrayBuffer());
        return {
            page: document.querySelector('meta[name="plonko-test-build"]') ? 'second' : 'first',
            script: (await text('plonko.js')).endsWith('// second build\n') ? 'second' : 'first',
            program: String.fromCharCode(...bytes.slice(-6)) === 'second' ? 'second' : 'first',
        };
    });
}

// The second build: every file of the first marked, and the worker written anew for them, as
// the build writes it.
function buildAgain(folder) {
    const index = path.join(folder, 'index.html');
    writeFileSync(index, readFileSync(index, 'utf8').replace('<head>', '<head>\n<meta name="plonko-test-build" content="second">'));
    appendFileSync(path.join(folder, 'plonko.js'), '\n// second build\n');
    const name = Buffer.from('build');
    const payload = Buffer.from('second');
    appendFileSync(path.join(folder, 'plonko.wasm'),
        Buffer.concat([Buffer.from([0, 1 + name.length + payload.length, name.length]), name, payload]));
    execFileSync('cmake', [`-DFOLDER=${folder}`, `-DTEMPLATE=${path.join(ROOT, 'src/platform/web/service_worker.js')}`,
        '-P', path.join(ROOT, 'cmake/web_app_worker.cmake')]);
}

test('a new build on the host replaces the old one whole at a later visit', CHROMIUMS, async () => {
    const folder = mkdtempSync(path.join(tmpdir(), 'plonko-builds-'));
    cpSync(pageFolder(), folder, { recursive: true });
    const server = await startServer(folder);
    // Every visit a tab of one context, which the worker's registration is kept in.
    const first = await shared.engine.newTab();
    const visit = async () => {
        const game = gameIn(await first.newWindowBeside());
        await game.goto(server.url);
        assert.ok(await game.waitForConsole((message) => message.text.startsWith('INFO: window "Plonko" open')),
            `no first frame; the console:\n${game.consoleText()}`);
        return game;
    };
    try {
        let game = await visit();
        await workerReady(game);
        const firstCaches = await cacheNames(game);
        assert.equal(firstCaches.length, 1, `the first build's caches: ${JSON.stringify(firstCaches)}`);
        await game.tab.close();

        buildAgain(folder);
        // The visit after the new build is still the old one's, whole, while the new worker
        // keeps the new files.
        game = await visit();
        assert.ok(await game.evaluate(async () => {
            const registration = await navigator.serviceWorker.getRegistration();
            await registration.update();
            return new Promise((resolve) => {
                const check = () => (registration.waiting ? resolve(true) : setTimeout(check, 50));
                check();
            });
        }), 'the new build\'s worker never got ready');
        assert.deepEqual(await buildsSeen(game), { page: 'first', script: 'first', program: 'first' });
        await game.tab.close();

        // Once no page of the old build is open, the new worker takes over; a visit or two later
        // (it may take a moment), the page is the new build's, whole.
        const deadline = Date.now() + GENEROUS_WAIT_MS;
        for (;;) {
            game = await visit();
            const seen = await buildsSeen(game);
            const builds = new Set(Object.values(seen));
            assert.equal(builds.size, 1, `files of two builds in one visit: ${JSON.stringify(seen)}`);
            if (builds.has('second')) break;
            assert.ok(Date.now() < deadline, 'the new build never replaced the old one');
            await game.tab.close();
        }
        await playsAKey(game);
        // The old build's files go once the new one serves: one cache is left, the new build's.
        const left = await game.waitFor(async (old) => {
            const names = await caches.keys();
            return !names.includes(old) && names;
        }, firstCaches[0]);
        assert.ok(left, `the first build's cache is still there: ${JSON.stringify(await cacheNames(game))}`);
        assert.equal(left.length, 1, `the caches: ${JSON.stringify(left)}`);
        assert.deepEqual(game.errors, []);
    } finally {
        await first.close();
        await server.stop();
        rmSync(folder, { recursive: true, force: true });
    }
});

test('Chromium finds the page installable; the icons are the sizes the manifest says', CHROMIUMS, async () => {
    // A private window's page is never installable: a browser with a profile of its own.
    const profile = mkdtempSync(path.join(tmpdir(), 'plonko-profile-'));
    const context = await launchWithProfile(profile);
    const server = await startServer(pageFolder());
    try {
        const page = context.pages()[0] ?? await context.newPage();
        await page.goto(server.url);
        await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
        const session = await context.newCDPSession(page);
        const { installabilityErrors } = await session.send('Page.getInstallabilityErrors');
        assert.deepEqual(installabilityErrors, []);

        const found = await page.evaluate(async () => {
            const manifestLink = document.querySelector('link[rel="manifest"]');
            const answer = await fetch(manifestLink.href);
            const manifest = await answer.json();
            const sizeOf = async (href) => {
                const image = await createImageBitmap(await (await fetch(href)).blob());
                return `${image.width}x${image.height}`;
            };
            return {
                type: answer.headers.get('content-type'),
                manifest,
                icons: await Promise.all(manifest.icons.map(async (icon) =>
                    ({ claimed: icon.sizes, loaded: await sizeOf(new URL(icon.src, manifestLink.href)) }))),
                pageIcons: await Promise.all(['icon', 'apple-touch-icon'].map((rel) =>
                    sizeOf(document.querySelector(`link[rel="${rel}"]`).href))),
                description: document.querySelector('meta[name="description"]')?.content ?? '',
                theme: document.querySelector('meta[name="theme-color"]')?.content,
            };
        });
        assert.equal(found.type, 'application/manifest+json');
        assert.equal(found.manifest.name, 'Plonko');
        assert.equal(found.manifest.display, 'standalone');
        assert.deepEqual(found.icons.map(({ claimed }) => claimed).sort(), ['192x192', '512x512']);
        for (const { claimed, loaded } of found.icons) assert.equal(loaded, claimed);
        assert.deepEqual(found.pageIcons, ['192x192', '192x192']);
        assert.ok(found.description.length > 0, 'no description');
        assert.equal(found.theme, found.manifest.theme_color);
    } finally {
        await context.close();
        await server.stop();
        rmSync(profile, { recursive: true, force: true });
    }
});
