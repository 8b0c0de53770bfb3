// Debian's Firefox ESR, headless, driven by puppeteer-core over WebDriver BiDi: an engine adapter
// of browser.mjs. Each tab is in a browser context of its own (its own storage); downloads go to
// a folder of the engine's own, gone with it.
// PLONKO_FIREFOX names the browser, if not Debian's /usr/bin/firefox-esr.
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';

import { loadDriver } from './drivers.mjs';
import { endBrowser } from './ending.mjs';
import { pidsOf, treeOf } from './process_tree.mjs';

const puppeteer = loadDriver('puppeteer-core');

const LOAD_LIMIT_MS = 60_000;

export function firefoxPath() {
    return path.resolve(process.env.PLONKO_FIREFOX ?? '/usr/bin/firefox-esr');
}

export function programs() {
    return [firefoxPath()];
}

// Besides puppeteer's own preferences for a browser under test (no updates, no reports, no
// first-run pages): nothing of its own to the network, and downloads saved without a question.
function preferences(downloads) {
    return {
        'browser.download.dir': downloads,
        'browser.download.folderList': 2,
        'browser.download.useDownloadDir': true,
        'browser.download.always_ask_before_handling_new_types': false,
        'browser.download.alwaysOpenPanel': false,
        'network.captive-portal-service.enabled': false,
        'network.connectivity-service.enabled': false,
        'browser.region.network.url': '',
        'browser.topsites.contile.enabled': false,
        'extensions.systemAddon.update.enabled': false,
        'media.gmp-manager.updateEnabled': false,
    };
}

// puppeteer names Space by its character over WebDriver BiDi; every other key of the contract
// by its code.
const keyOf = (code) => (code === 'Space' ? ' ' : code);

// A page of the browser as the contract has it. Besides: newWindowBeside, bringToFront and
// closeAsking, for the browser's focus and its leave-page question.
class FirefoxTab {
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
        await this.page.keyboard.down(keyOf(code));
    }

    async keyUp(code) {
        await this.page.keyboard.up(keyOf(code));
    }

    async click(selector) {
        await this.page.click(selector);
    }

    async screenshot() {
        return Buffer.from(await this.page.screenshot());
    }

    async title() {
        return this.page.title();
    }

    // Another page in this one's browser context, in a window of its own, so that this one
    // stays shown behind it (a tab beside it in the same window would hide it).
    async newWindowBeside() {
        return new FirefoxTab(this.context, await this.context.newPage({ type: 'window' }), { ownsContext: false });
    }

    // The tab in front, the browser's focus with it.
    async bringToFront() {
        await this.page.bringToFront();
    }

    // Closes the tab as a player does, the page's leave-page question let through: 'closed'
    // once it has gone without one, or the question { type, stay() }, where stay() answers
    // that the player stays; null if neither came within the bound.
    async closeAsking(limitMs) {
        const question = new Promise((resolve) => this.page.once('dialog', resolve));
        const closing = this.page.close({ runBeforeUnload: true }).then(() => 'closed', () => null);
        let limit;
        const bound = new Promise((resolve) => { limit = setTimeout(resolve, limitMs, null); });
        const first = await Promise.race([question, closing, bound]);
        clearTimeout(limit);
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

export async function launch() {
    const downloads = mkdtempSync(path.join(tmpdir(), 'plonko-firefox-downloads-'));
    let browser;
    try {
        browser = await puppeteer.launch({
            browser: 'firefox',
            protocol: 'webDriverBiDi',
            executablePath: firefoxPath(),
            headless: true,
            timeout: LOAD_LIMIT_MS,
            protocolTimeout: LOAD_LIMIT_MS,
            extraPrefsFirefox: preferences(downloads),
        });
    } catch (error) {
        rmSync(downloads, { recursive: true, force: true });
        throw error;
    }
    const root = browser.process()?.pid;
    let closed = false;
    return {
        name: 'firefox',
        version: await browser.version(),
        can: {
            deviceScaleFactor: true,  // any, fractions too
            ownStorage: true,  // a browser context (a user context of WebDriver BiDi) for each tab
            focus: true,
            ownDownloads: true,  // saved in the engine's own folder
        },
        browser,  // puppeteer's
        async newTab({ viewport = { width: 1280, height: 900 }, deviceScaleFactor = 1 } = {}) {
            const context = await browser.createBrowserContext();
            try {
                const page = await context.newPage();
                await page.setViewport({ ...viewport, deviceScaleFactor });
                return new FirefoxTab(context, page);
            } catch (error) {
                await context.close().catch(() => {});
                throw error;
            }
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
            try {
                await endBrowser(() => browser.close(), root);
            } finally {
                rmSync(downloads, { recursive: true, force: true });
            }
        },
    };
}
