// Debian's headless Chromium, driven by playwright-core: the engine adapter of browser.mjs, and
// Chromium's own ways beside it (a profile of its own, the DevTools protocol) for what only
// Chromium offers: emulated touch, going offline, the check that the page installs.
// PLONKO_CHROMIUM names the browser, if not `chromium` on PATH.
import { accessSync, constants } from 'node:fs';
import path from 'node:path';

import { drivenBrowser } from './driven_browser.mjs';
import { DriverTab } from './driver_tab.mjs';
import { loadDriver } from './drivers.mjs';
import { childrenOf } from './process_tree.mjs';

const { chromium } = loadDriver('playwright-core');

const LOAD_LIMIT_MS = 60_000;

// Chromium as the machine has it: PLONKO_CHROMIUM, else `chromium` on PATH, else Debian's.
export function chromiumPath() {
    if (process.env.PLONKO_CHROMIUM) return path.resolve(process.env.PLONKO_CHROMIUM);
    for (const folder of (process.env.PATH ?? '').split(path.delimiter)) {
        const candidate = path.resolve(folder || '.', 'chromium');
        try {
            accessSync(candidate, constants.X_OK);
            return candidate;
        } catch {
            // not in this folder
        }
    }
    return '/usr/bin/chromium';
}

// Headless, with nothing of its own going to the network (on a closed network the background
// connections are refused and slow it down), and never a browser download of playwright's.
export const CHROMIUM_FLAGS = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync'];

// The same Chromium with a profile of its own in the folder given, as a person's browser has one:
// its one context is not a private window's (which, for one, never installs a web app).
export async function launchWithProfile(profileFolder, { args = [], ...contextOptions } = {}) {
    return chromium.launchPersistentContext(profileFolder, {
        executablePath: chromiumPath(),
        args: [...CHROMIUM_FLAGS, ...args],
        timeout: LOAD_LIMIT_MS,
        ...contextOptions,
    });
}

// Options: args (more flags), ignoreDefaultArgs (playwright's flags left out), and
// backForwardCache: whether the browser keeps a page left for another, to show it again on
// Back (playwright turns that off).
export async function launchBrowser({ args = [], ignoreDefaultArgs = [], backForwardCache = false } = {}) {
    return chromium.launch({
        executablePath: chromiumPath(),
        args: [...CHROMIUM_FLAGS, ...args],
        ignoreDefaultArgs: backForwardCache ? [...ignoreDefaultArgs, '--disable-back-forward-cache'] : ignoreDefaultArgs,
        timeout: LOAD_LIMIT_MS,
    });
}

// The pages whose focus is the browser's own, not playwright's emulation.
const realFocus = new WeakSet();

// What Chromium's tab does its own way (driver_tab.mjs).
const CHROMIUM_WAYS = {
    loadLimitMs: LOAD_LIMIT_MS,
    keyOf: (code) => code,
    screenshot: (page) => page.screenshot({ scale: 'device' }),
    // Headless, no page hides another: a page of the context takes the focus when brought to
    // the front while this one stays shown.
    newPageBeside: (context) => context.newPage(),
    // Playwright tells every page it has the focus, whichever is in front; that is undone for
    // them all first.
    async takeFocus(tab) {
        for (const page of tab.context.pages()) {
            if (realFocus.has(page)) continue;
            const session = await tab.context.newCDPSession(page);
            await session.send('Emulation.setFocusEmulationEnabled', { enabled: false });
            realFocus.add(page);
        }
    },
    // Playwright's close does not wait for a page that may ask: its end is an event.
    async closeAsking(page, limitMs) {
        const question = page.waitForEvent('dialog', { timeout: limitMs }).catch(() => null);
        const closed = page.waitForEvent('close', { timeout: limitMs }).then(() => 'closed', () => null);
        await page.close({ runBeforeUnload: true });
        return Promise.race([question, closed]);
    },
};

// Options as launchBrowser's.
export async function launch(options = {}) {
    const before = new Set(childrenOf(process.pid));
    const browser = await launchBrowser(options);
    // playwright starts the browser as a child of this process; the one new child is it.
    const [root] = childrenOf(process.pid).filter((pid) => !before.has(pid));
    return {
        name: 'chromium',
        version: browser.version(),
        can: {
            deviceScaleFactor: true,  // any, fractions too
            ownStorage: true,  // a context of its own for each tab
            focus: true,  // bringToFront moves the browser's focus between tabs
            ownDownloads: true,  // saved where playwright keeps them, each seen as the browser's own download
        },
        browser,  // playwright's, for Chromium's own tests
        // More options: contextOptions, playwright's own for the tab's context (a phone's
        // hasTouch and isMobile, javaScriptEnabled, ...).
        async newTab({ viewport = { width: 1280, height: 900 }, deviceScaleFactor = 1, contextOptions = {} } = {}) {
            const context = await browser.newContext({ acceptDownloads: true, viewport, deviceScaleFactor, ...contextOptions });
            return new DriverTab(context, await context.newPage(), CHROMIUM_WAYS);
        },
        ...drivenBrowser({ root, programs, close: () => browser.close() }),
    };
}

export function programs() {
    return [chromiumPath()];
}
