// Debian's headless Chromium, driven by playwright-core: the engine adapter of browser.mjs, and
// Chromium's own ways beside it (a profile of its own, the DevTools protocol) for what only
// Chromium offers: emulated touch, going offline, the check that the page installs.
// PLONKO_CHROMIUM names the browser, if not `chromium` on PATH.
import { accessSync, constants } from 'node:fs';
import path from 'node:path';

import { loadDriver } from './drivers.mjs';
import { endBrowser } from './ending.mjs';
import { childrenOf, pidsOf, treeOf } from './process_tree.mjs';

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

// A page of the browser as the contract has it. Besides: `page` and `context`, playwright's
// own, for Chromium's own tests; newWindowBeside, bringToFront and closeAsking, for the browser's
// focus and its leave-page question.
class ChromiumTab {
    constructor(context, page, { ownsContext = true } = {}) {
        this.context = context;
        this.page = page;
        this.ownsContext = ownsContext;
    }

    async goto(url) {
        await this.page.goto(url, { waitUntil: 'load', timeout: LOAD_LIMIT_MS });
    }

    async evaluate(fn, arg) {
        return this.page.evaluate(fn, arg);
    }

    async keyDown(code) {
        await this.page.keyboard.down(code);
    }

    async keyUp(code) {
        await this.page.keyboard.up(code);
    }

    async click(selector) {
        await this.page.click(selector);
    }

    async screenshot() {
        return this.page.screenshot({ scale: 'device' });
    }

    async title() {
        return this.page.title();
    }

    // Another page in this one's context, which takes the focus when brought to the front while
    // this one stays shown (headless, no page hides another).
    async newWindowBeside() {
        return new ChromiumTab(this.context, await this.context.newPage(), { ownsContext: false });
    }

    // The browser's focus to this tab, from the others of its context. Playwright tells every
    // page it has the focus, whichever is in front; that is undone for them all first.
    async bringToFront() {
        for (const page of this.context.pages()) {
            if (realFocus.has(page)) continue;
            const session = await this.context.newCDPSession(page);
            await session.send('Emulation.setFocusEmulationEnabled', { enabled: false });
            realFocus.add(page);
        }
        await this.page.bringToFront();
    }

    // Closes the tab as a player does, the page's leave-page question let through: 'closed'
    // once it has gone without one, or the question { type, stay() }, where stay() answers
    // that the player stays; null if neither came within the bound.
    async closeAsking(limitMs) {
        const question = this.page.waitForEvent('dialog', { timeout: limitMs }).catch(() => null);
        const closed = this.page.waitForEvent('close', { timeout: limitMs }).then(() => 'closed', () => null);
        await this.page.close({ runBeforeUnload: true });
        const first = await Promise.race([question, closed]);
        if (first === 'closed') {
            if (this.ownsContext) await this.context.close();
            return 'closed';
        }
        return first && { type: first.type(), stay: () => first.dismiss() };
    }

    async close() {
        if (this.ownsContext) await this.context.close();
        else await this.page.close();
    }
}

// The pages whose focus is the browser's own, not playwright's emulation.
const realFocus = new WeakSet();

// Options as launchBrowser's.
export async function launch(options = {}) {
    const before = new Set(childrenOf(process.pid));
    const browser = await launchBrowser(options);
    // playwright starts the browser as a child of this process; the one new child is it.
    const [root] = childrenOf(process.pid).filter((pid) => !before.has(pid));
    let closed = false;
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
            return new ChromiumTab(context, await context.newPage());
        },
        processIds() {
            return root === undefined ? [] : pidsOf(treeOf(root));
        },
        programs() {
            return programs();
        },
        async close() {
            if (closed) return;
            closed = true;
            await endBrowser(() => browser.close(), root);
        },
    };
}

export function programs() {
    return [chromiumPath()];
}
