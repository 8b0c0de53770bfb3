// What the browser tests see of a page the same way in every engine, caught in the page itself
// (page_server.mjs puts this first in its head): the console's lines, the uncaught errors, and
// the files the page hands over as downloads.

// Run in the page before any of its scripts. Each console line and uncaught error goes to the
// visit's server at sink + 'console', in the order they came (one request at a time, each with
// all that came meanwhile); each download's bytes go to sink + 'download?name=NAME'. The types
// of the lines are those the browsers' own drivers give: log, info, warning, error, debug.
// letDownloadsThrough: whether the browser then gets the download too, or never sees it.
export function captureConsoleAndDownloads({ sink, letDownloadsThrough }) {
    const post = window.fetch.bind(window);  // the page's own, whatever a test makes of fetch
    const waiting = [];
    let sending = false;
    const sendWaiting = () => {
        if (sending || waiting.length === 0) return;
        sending = true;
        const batch = waiting.splice(0);
        post(`${sink}console`, { method: 'POST', body: JSON.stringify(batch) })
            .catch(() => {})  // the visit is over
            .finally(() => {
                sending = false;
                sendWaiting();
            });
    };
    const note = (entry) => {
        waiting.push(entry);
        sendWaiting();
    };

    const TYPES = { log: 'log', info: 'info', warn: 'warning', error: 'error', debug: 'debug' };
    for (const [method, type] of Object.entries(TYPES)) {
        const write = console[method];
        console[method] = function (...args) {
            note({ type, text: args.map(String).join(' ') });
            return write.apply(this, args);
        };
    }
    addEventListener('error', (event) => note({ error: event.error !== undefined ? String(event.error) : event.message }));
    addEventListener('unhandledrejection', (event) => note({ error: String(event.reason) }));

    // The page hands a file over by a click on a link to it that it never puts in the document.
    const click = HTMLAnchorElement.prototype.click;
    HTMLAnchorElement.prototype.click = function () {
        if (this.hasAttribute('download') && this.href) {
            const name = this.download;
            post(this.href)
                .then((answer) => answer.blob())
                .then((bytes) => post(`${sink}download?name=${encodeURIComponent(name)}`, { method: 'POST', body: bytes }))
                .catch((error) => note({ error: `the tests could not read the download ${name}: ${error}` }));
            if (!letDownloadsThrough) return undefined;
        }
        return click.call(this);
    };
}
