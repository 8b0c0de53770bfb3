// The page as a web app: after one visit it plays with no network at all, from what its worker
// keeps, and so does each of two copies of it in two folders of one host; a cache that went is
// filled again. A new build put on the host is offered while a game is open, never switched to
// under the player (a recording running goes on), and the next reload plays it whole: its page,
// script and program all of one build, and the old build's cache goes. Chromium's own check
// finds it installable, with icons of the sizes its manifest claims. These are Chromium's: going
// offline and the check are its DevTools protocol's. The page is served as the build made it,
// straight from the project's static server, compressed where it sends it so (the worker keeps
// only the build's own files, by their SHA-256), and its console is Chromium's driver's own.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { appendFileSync, cpSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import test from 'node:test';

import { ENGINE, GENEROUS_WAIT_MS, GamePage, TEST_OPTIONS, pageFolder, sharedEngine } from './lib/session.mjs';
import { launchWithProfile } from '../../scripts/lib/browser.mjs';
import { startServer } from '../../scripts/lib/static_server.mjs';

const shared = sharedEngine(test);
const CHROMIUMS = { ...TEST_OPTIONS, skip: TEST_OPTIONS.skip || (ENGINE !== 'chromium' && 'going offline and the install check are Chromium\'s DevTools protocol\'s') };
// A new build's arrival needs no network's absence: it is tested where the driver also gives a
// script to run before the page's own, and the leave-page question.
const UPDATES = { ...TEST_OPTIONS, skip: TEST_OPTIONS.skip || (!['chromium', 'firefox'].includes(ENGINE) && 'the driver runs no script before the page\'s own') };
// Once the player has stayed at Firefox's leave-page question through its driver, the page loads
// no page again, by any way (a page of a line shows it too): the offer during a recording is
// Chromium's.
const RECORDING_AT_THE_OFFER = { ...UPDATES, skip: UPDATES.skip || (ENGINE !== 'chromium' && 'after the leave-page question through Firefox\'s driver, the page reloads no more') };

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
    assert.ok(await game.waitFor(async () => (await navigator.serviceWorker.getRegistration())?.active?.state === 'activated'),
        `the page's worker never took its files; the console:\n${game.consoleText()}`);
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
        // The program came compressed, and the worker, which keeps the files by their SHA-256,
        // still takes them.
        const program = await game.evaluate(() => performance.getEntriesByType('resource')
            .filter(({ name }) => /plonko[.](js|wasm)$/.test(name))
            .map(({ name, encodedBodySize, decodedBodySize }) => ({ name, encodedBodySize, decodedBodySize })));
        assert.ok(program.length >= 2 && program.every(({ encodedBodySize, decodedBodySize }) => encodedBodySize < decodedBodySize),
            `the program came whole: ${JSON.stringify(program)}`);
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

// What the page loaded, build by build: the page itself, the script it ran and the program it
// instantiated each carry a mark of the second build (the script sets it as it runs, the wasm
// has it in a section of its own, which the program ignores). The program's is read as the
// page instantiates it, through a wrapper put in before the page's scripts.
function watchProgram() {
    for (const name of ['instantiateStreaming', 'instantiate']) {
        const original = WebAssembly[name];
        WebAssembly[name] = async function (...args) {
            const made = await original.apply(this, args);
            if (made.module) {
                const [mark] = WebAssembly.Module.customSections(made.module, 'build');
                window.plonkoTestProgram = mark ? new TextDecoder().decode(mark) : 'first';
            }
            return made;
        };
    }
}

async function buildsLoaded(game) {
    return game.evaluate(() => ({
        page: document.querySelector('meta[name="plonko-test-build"]') ? 'second' : 'first',
        script: window.plonkoTestScript ?? 'first',
        program: window.plonkoTestProgram ?? 'none',
    }));
}

// The page's own files, as the build's worker lists them.
function workerFiles(folder) {
    const source = readFileSync(path.join(folder, 'service_worker.js'), 'utf8');
    return [...source.matchAll(/^ {2}'([^']+)': '[0-9a-f]{64}',$/gm)].map(([, file]) => file);
}

// What the build does once the page's files are there: the worker written for them, and the
// compressed copies made again of the files that have them.
function finishBuild(folder, files) {
    execFileSync('cmake', [`-DFOLDER=${folder}`, `-DFILES=${files.join(',')}`,
        `-DTEMPLATE=${path.join(ROOT, 'src/platform/web/service_worker.js')}`, '-P', path.join(ROOT, 'cmake/web_app_worker.cmake')]);
    const compressed = readdirSync(folder).filter((name) => name.endsWith('.gz')).map((name) => name.slice(0, -'.gz'.length));
    execFileSync(process.execPath, [path.join(ROOT, 'cmake/compress_page.mjs'), folder, ...compressed]);
}

// The second build: every file of the first marked, and the worker and the compressed copies
// made anew for them, as the build makes them. A file left in the folder that is none of the
// build's (leftover.txt) is there too.
function buildAgain(folder) {
    const files = workerFiles(folder);
    const index = path.join(folder, 'index.html');
    writeFileSync(index, readFileSync(index, 'utf8').replace('<head>', '<head>\n<meta name="plonko-test-build" content="second">'));
    appendFileSync(path.join(folder, 'plonko.js'), '\nwindow.plonkoTestScript = \'second\';\n');
    const name = Buffer.from('build');
    const payload = Buffer.from('second');
    appendFileSync(path.join(folder, 'plonko.wasm'),
        Buffer.concat([Buffer.from([0, 1 + name.length + payload.length, name.length]), name, payload]));
    writeFileSync(path.join(folder, 'leftover.txt'), 'no file of the game\n');
    finishBuild(folder, files);
}

// A copy of the page folder to change, served by the project's server, and tabs of one context
// (the worker's registration is kept in it) that each load the folder's page, watched.
async function servedCopy(subfolders = ['']) {
    const root = mkdtempSync(path.join(tmpdir(), 'plonko-builds-'));
    for (const subfolder of subfolders) cpSync(pageFolder(), path.join(root, subfolder), { recursive: true });
    const server = await startServer(root);
    const first = await shared.engine.newTab();
    return {
        folder: (subfolder = '') => path.join(root, subfolder),
        url: (subfolder = '') => new URL(subfolder && `${subfolder}/`, server.url).href,
        context: first.context,
        server,
        async visit(subfolder = '') {
            const game = gameIn(await first.newWindowBeside());
            await (game.tab.page.addInitScript ?? game.tab.page.evaluateOnNewDocument).call(game.tab.page, watchProgram);
            await game.goto(this.url(subfolder));
            assert.ok(await game.waitForConsole((message) => message.text.startsWith('INFO: window "Plonko" open')),
                `no first frame; the console:\n${game.consoleText()}`);
            return game;
        },
        async close() {
            await first.close();
            await server.stop();
            rmSync(root, { recursive: true, force: true });
        },
    };
}

// The page reloaded as the player reloads it, until its first frame.
async function reload(game) {
    game.console.length = 0;
    await game.tab.page.reload();
    assert.ok(await game.waitForConsole((message) => message.text.startsWith('INFO: window "Plonko" open')),
        `no first frame after the reload; the console:\n${game.consoleText()}`);
}

// A visit of a page that its worker serves: the first visit's page is not, but the page after it.
async function servedByItsWorker(site) {
    const game = await site.visit();
    await workerReady(game);
    await reload(game);
    assert.ok(await game.evaluate(() => navigator.serviceWorker.controller !== null), 'no worker served the page');
    return game;
}

// The page's worker asked to look for a new build now (as the page does when it is shown again),
// until the page offers it.
async function offered(game) {
    await game.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
    await game.waitForVisible('#update');
}

test('a new build on the host plays, whole, from the reload after the page offers it', UPDATES, async () => {
    const site = await servedCopy();
    try {
        const game = await servedByItsWorker(site);
        const firstCaches = await cacheNames(game);
        assert.equal(firstCaches.length, 1, `the first build's caches: ${JSON.stringify(firstCaches)}`);
        assert.deepEqual(await buildsLoaded(game), { page: 'first', script: 'first', program: 'first' });

        // Caches named as the workers before named theirs, whatever their folder: this
        // folder's goes with the old build, another folder's stays.
        const OLD_NAMED = { here: 'plonko-00000000000000aa', elsewhere: 'plonko-00000000000000bb' };
        await game.evaluate(async ({ here, elsewhere }) => {
            await (await caches.open(here)).put('index.html', new Response('this folder\'s'));
            await (await caches.open(elsewhere)).put('/elsewhere/index.html', new Response('another folder\'s'));
        }, OLD_NAMED);
        const files = workerFiles(site.folder());
        buildAgain(site.folder());
        await offered(game);
        // Offered, not taken: the game goes on as it was, and Later takes the offer away.
        assert.equal((await game.element('#update')).text.trim(), 'A new version is ready. Reload Later');
        await playsAKey(game);
        await game.click('#later');
        assert.equal((await game.element('#update')).visible, false, 'Later left the offer');

        await reload(game);
        assert.deepEqual(await buildsLoaded(game), { page: 'second', script: 'second', program: 'second' });
        assert.equal((await game.element('#update')).visible, false, 'the new build offered itself');
        await playsAKey(game);
        // The old build's cache goes once the new one serves: the new build's is left, with the
        // build's files and nothing else of the folder, and another folder's.
        const left = await game.waitFor(async (old) => {
            const names = await caches.keys();
            return !old.some((name) => names.includes(name)) && names;
        }, [firstCaches[0], OLD_NAMED.here]);
        assert.ok(left, `the old caches are still there: ${JSON.stringify(await cacheNames(game))}`);
        const newCache = left.find((name) => name !== OLD_NAMED.elsewhere);
        assert.deepEqual(left.sort(), [newCache, OLD_NAMED.elsewhere].sort(), `the caches: ${JSON.stringify(left)}`);
        const kept = await game.evaluate(async (name) => (await (await caches.open(name)).keys()).map(({ url }) => url), newCache);
        assert.deepEqual(kept.map((url) => url.slice(site.url().length)).sort(), files.sort());
        assert.deepEqual(game.errors, []);
    } finally {
        await site.close();
    }
});

test('a recording running as a new build is offered is not lost to it', RECORDING_AT_THE_OFFER, async () => {
    const site = await servedCopy();
    try {
        const game = await servedByItsWorker(site);
        await game.click('#record');
        assert.ok(await game.waitForConsole((message) => message.text.startsWith('INFO: recording started')),
            `no recording; the console:\n${game.consoleText()}`);
        buildAgain(site.folder());
        await offered(game);

        // Reload during the recording asks the leave-page question first; the player stays, and
        // the recording goes on, in the build it began in.
        const question = new Promise((resolve) => {
            game.tab.page.once('dialog', async (dialog) => {
                await dialog.dismiss();
                resolve(dialog.type());
            });
            setTimeout(() => resolve('none'), GENEROUS_WAIT_MS).unref();
        });
        await game.click('#reload');
        assert.equal(await question, 'beforeunload', 'Reload asked no question during the recording');
        assert.equal((await game.element('#record')).attributes['aria-pressed'], 'true', 'the recording stopped');
        assert.deepEqual(await buildsLoaded(game), { page: 'first', script: 'first', program: 'first' });
        await game.click('#record');
        assert.ok(await game.waitForConsole((message) => message.text.startsWith('INFO: recording saved: screenrec000.webm')),
            `the recording was not saved; the console:\n${game.consoleText()}`);

        // With no recording, Reload loads the new build at once.
        game.console.length = 0;
        await game.click('#reload');
        assert.ok(await game.waitForConsole((message) => message.text.startsWith('INFO: window "Plonko" open')),
            `no first frame after Reload; the console:\n${game.consoleText()}`);
        assert.deepEqual(await buildsLoaded(game), { page: 'second', script: 'second', program: 'second' });
        assert.deepEqual(game.errors, []);
    } finally {
        await site.close();
    }
});

test('two copies of the game in two folders of one host each play offline', CHROMIUMS, async () => {
    const site = await servedCopy(['one', 'two']);
    try {
        // The second folder a build of its own, so that its worker and its cache are others.
        buildAgain(site.folder('two'));
        const one = await site.visit('one');
        await workerReady(one);
        const two = await site.visit('two');
        await workerReady(two);
        assert.deepEqual(await buildsLoaded(two), { page: 'second', script: 'second', program: 'second' });

        await site.context.setOffline(true);
        await site.server.stop();
        for (const [game, build] of [[one, 'first'], [two, 'second']]) {
            await reload(game);
            assert.ok(await game.evaluate(() => navigator.serviceWorker.controller !== null), 'no worker served the page');
            assert.deepEqual(await buildsLoaded(game), { page: build, script: build, program: build });
            await playsAKey(game);
        }
    } finally {
        await site.close();
    }
});

test('a cache that went is filled again from the network, and the game then plays offline', CHROMIUMS, async () => {
    const site = await servedCopy();
    try {
        const game = await site.visit();
        await workerReady(game);
        await game.evaluate(async () => Promise.all((await caches.keys()).map((name) => caches.delete(name))));
        await reload(game);
        const files = workerFiles(site.folder()).length;
        assert.ok(await game.waitFor(async (files) => {
            const names = await caches.keys();
            return names.length === 1 && (await (await caches.open(names[0])).keys()).length === files;
        }, files), `the cache was not filled again: ${JSON.stringify(await cacheNames(game))}`);

        await site.context.setOffline(true);
        await site.server.stop();
        await reload(game);
        await playsAKey(game);
    } finally {
        await site.close();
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
