// Debian's Firefox ESR, headless, driven by puppeteer-core over WebDriver BiDi: an engine adapter
// of browser.mjs. Each tab is in a browser context of its own (its own storage); downloads go to
// a folder of the engine's own, gone with it.
// PLONKO_FIREFOX names the browser, if not Debian's /usr/bin/firefox-esr.
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';

import { drivenBrowser } from './driven_browser.mjs';
import { DriverTab } from './driver_tab.mjs';
import { loadDriver } from './drivers.mjs';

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

// What Firefox's tab does its own way (driver_tab.mjs).
const FIREFOX_WAYS = {
    loadLimitMs: LOAD_LIMIT_MS,
    // puppeteer names Space by its character over WebDriver BiDi; every other key of the
    // contract by its code.
    keyOf: (code) => (code === 'Space' ? ' ' : code),
    screenshot: async (page) => Buffer.from(await page.screenshot()),
    // In a window of its own, so that this one stays shown behind it (a tab beside it in the
    // same window would hide it).
    newPageBeside: (context) => context.newPage({ type: 'window' }),
    takeFocus: async () => {},
    async closeAsking(page, limitMs) {
        const question = new Promise((resolve) => page.once('dialog', resolve));
        const closing = page.close({ runBeforeUnload: true }).then(() => 'closed', () => null);
        let limit;
        const bound = new Promise((resolve) => { limit = setTimeout(resolve, limitMs, null); });
        const first = await Promise.race([question, closing, bound]);
        clearTimeout(limit);
        return first;
    },
};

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
                return new DriverTab(context, page, FIREFOX_WAYS);
            } catch (error) {
                await context.close().catch(() => {});
                throw error;
            }
        },
        ...drivenBrowser({ root, programs, close: () => browser.close(),
            afterClose: () => rmSync(downloads, { recursive: true, force: true }) }),
    };
}
