// The phone's first and second visit on a slow connection, in Chromium.
//   measureVisits  the first frame of a first visit, the worker made ready, and of a second
//                  visit, which the page's worker serves from what it keeps
//
// The slow connection: 1.6 Mbit/s down, 750 kbit/s up, 150 ms of latency.
import { PHONE } from './phone.mjs';
import { LIMIT, within } from './waits.mjs';

const SLOW_NETWORK = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8 };

// The first frame after navigation to the url in a new page of the context on the slow
// connection, in ms.
async function slowFirstFrame(context, url) {
    const page = await within(LIMIT.step, 'a new page', context.newPage());
    const session = await within(LIMIT.step, 'a DevTools session', context.newCDPSession(page));
    await within(LIMIT.step, 'the slow connection', session.send('Network.emulateNetworkConditions', SLOW_NETWORK));
    await within(LIMIT.pageLoad, 'the page to load on the slow connection', page.goto(url, { timeout: 0 }));
    await within(LIMIT.firstFrame, 'the first frame on the slow connection',
        page.waitForFunction(() => window.plonkoFrames.length > 0, null, { timeout: 0 }));
    return { page, ms: await page.evaluate(() => window.plonkoFrames[0].at) };
}

// A first visit on the slow connection, the worker made ready, then a second visit.
export async function measureVisits(figures, server, browser) {
    const context = await within(LIMIT.step, 'a phone\'s browser context', browser.newContext(PHONE));
    const first = await slowFirstFrame(context, server.url);
    figures.firstVisitMs = first.ms;
    await within(LIMIT.pageLoad, 'the page\'s worker to keep its files',
        first.page.evaluate(() => navigator.serviceWorker.ready.then(() => true)));
    await within(LIMIT.step, 'the page to close', first.page.close());
    const second = await slowFirstFrame(context, server.url);
    figures.secondVisitMs = second.ms;
    figures.secondVisitServed = await second.page.evaluate(() => navigator.serviceWorker.controller !== null);
    await within(LIMIT.step, 'the context to close', context.close());
}
