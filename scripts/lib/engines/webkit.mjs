// WebKitGTK for the browser tests and the web benchmark: Debian's WebKitWebDriver driving its
// MiniBrowser on a virtual X server of our own, through selenium-webdriver (classic WebDriver:
// this driver has no WebDriver BiDi).
//   launch()            the X server and a watchdog; the Engine
//   newTab()            a driver and a browser of the tab's own, at the viewport and scale asked
//   Tab                 goto, evaluate, keys by KeyboardEvent.code, click, screenshot, title
//   processIds()        every process of the tabs' browsers, found in /proc
//   the watchdog        kills what we started when this Node process ends without close()
// One browser per tab: the windows of one browser share its storage, and one driver holds only
// one session, so a tab is its own WebKitWebDriver with its own MiniBrowser, whose automation
// mode keeps everything (local storage, service workers, the HTTP cache) in memory.
// GDK_SCALE sets the scale, so only whole numbers: GDK_DPI_SCALE zooms the page instead.
import { execFile, spawn } from 'node:child_process';
import { mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import http from 'node:http';
import { createRequire } from 'node:module';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const DRIVER_FOLDER = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../../tests/web');

let selenium;
try {
    selenium = createRequire(path.join(DRIVER_FOLDER, 'package.json'))('selenium-webdriver');
} catch (error) {
    throw new Error(`selenium-webdriver is not installed: run \`npm ci\` in tests/web (scripts/test does) (${error.message})`);
}
const { Builder, By, Key } = selenium;

export const XVFB = '/usr/bin/Xvfb';
export const WEBKIT_WEBDRIVER = '/usr/bin/WebKitWebDriver';
export const MINIBROWSER = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';

// Room for a page of 1920x1080 at scale 2; a larger window reaches past the screen and its page
// is drawn and shown whole all the same, as WebKit draws it by itself.
const SCREEN = '3840x2400x24';
const START_LIMIT_MS = 20_000;
const STOP_LIMIT_MS = 10_000;
const PAGE_LOAD_LIMIT_MS = 60_000;
// The time one script of evaluate() may take: far more than any should, as the other engines
// have no limit.
const SCRIPT_LIMIT_MS = 600_000;

// The key values of the WebDriver's key actions that stand for these keys of a US keyboard.
const KEY_OF_CODE = {
    ArrowLeft: Key.ARROW_LEFT,
    ArrowRight: Key.ARROW_RIGHT,
    ArrowUp: Key.ARROW_UP,
    ArrowDown: Key.ARROW_DOWN,
    Space: ' ',
    Enter: Key.ENTER,
    KeyP: 'p',
    KeyA: 'a',
    Escape: Key.ESCAPE,
    F5: Key.F5,
    F12: Key.F12,
    Tab: Key.TAB,
    ControlLeft: Key.CONTROL,
};

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function withLimit(promise, ms, what) {
    let timer;
    const limit = new Promise((resolve, reject) => {
        timer = setTimeout(() => reject(new Error(`${what} took longer than ${ms / 1000} s`)), ms);
    });
    return Promise.race([promise, limit]).finally(() => clearTimeout(timer));
}

// The watchdog is a Node process of its own that holds the read end of a pipe from us and a list
// of process groups; when the pipe closes, because we ended however we ended, it kills them and
// removes the folder named on its command line.
const WATCHDOG_SOURCE = `
const groups = new Set();
let rest = '';
process.stdin.setEncoding('utf8');
process.stdin.on('data', (chunk) => {
    const lines = (rest + chunk).split('\\n');
    rest = lines.pop();
    for (const line of lines) {
        const group = Number(line);
        if (group > 0) groups.add(group);
        else if (group < 0) groups.delete(-group);
    }
});
process.stdin.on('end', () => {
    for (const group of groups) {
        try { process.kill(-group, 'SIGKILL'); } catch {}
    }
    setTimeout(() => {
        try { require('node:fs').rmSync(process.argv[1], { recursive: true, force: true }); } catch {}
        process.exit(0);
    }, 200);
});
`;

function startWatchdog(folder) {
    const watchdog = spawn(process.execPath, ['-e', WATCHDOG_SOURCE, folder],
        { detached: true, stdio: ['pipe', 'ignore', 'ignore'] });
    watchdog.unref();
    watchdog.stdin.on('error', () => {});
    watchdog.stdin.unref();
    return {
        watch(group) { watchdog.stdin.write(`${group}\n`); },
        forget(group) { watchdog.stdin.write(`-${group}\n`); },
        stop() { watchdog.stdin.end(); },
    };
}

// A child in a process group of its own (so that what it starts goes with it), told to the
// watchdog; stop() kills the whole group and resolves when the child has ended.
function spawnGroup(program, args, { env, stdio, watchdog }) {
    const child = spawn(program, args, { env, stdio, detached: true });
    let output = '';
    child.stderr?.on('data', (chunk) => { output = (output + chunk).slice(-4000); });
    const ended = new Promise((resolve) => {
        child.once('exit', (code, signal) => resolve({ code, signal }));
        child.once('error', (error) => resolve({ error }));
    });
    if (child.pid) watchdog.watch(child.pid);
    return {
        child,
        ended,
        output: () => output,
        // Resolves once no process of the group is left (those whose parent has ended too).
        async stop() {
            if (!child.pid) return ended;
            try {
                process.kill(-child.pid, 'SIGKILL');
            } catch {
                // the group is gone already
            }
            const how = await ended;
            const started = Date.now();
            while (processTable().some((p) => p.group === child.pid) && Date.now() - started < STOP_LIMIT_MS) {
                await sleep(20);
            }
            watchdog.forget(child.pid);
            return how;
        },
    };
}

async function startXvfb(watchdog) {
    // -displayfd: Xvfb takes a free display number itself and writes it to fd 3 once it is ready.
    const xvfb = spawnGroup(XVFB, ['-displayfd', '3', '-nolisten', 'tcp', '-screen', '0', SCREEN],
        { env: process.env, stdio: ['ignore', 'ignore', 'pipe', 'pipe'], watchdog });
    try {
        const display = await withLimit(new Promise((resolve, reject) => {
            let said = '';
            xvfb.child.stdio[3].on('data', (chunk) => {
                said += chunk;
                if (said.includes('\n')) resolve(`:${said.trim()}`);
            });
            xvfb.ended.then((how) => reject(new Error(`Xvfb ended (${JSON.stringify(how)}): ${xvfb.output()}`)));
        }), START_LIMIT_MS, 'Xvfb to start');
        return { ...xvfb, display };
    } catch (error) {
        await xvfb.stop();
        throw error;
    }
}

// What MiniBrowser says it is, e.g. "WebKitGTK 2.50.6"; it needs a display to say it.
function browserVersion(env) {
    return new Promise((resolve, reject) => {
        execFile(MINIBROWSER, ['--version'], { env, timeout: START_LIMIT_MS }, (error, stdout, stderr) => {
            if (error) reject(new Error(`${MINIBROWSER} --version: ${error.message} ${stderr}`));
            else resolve(stdout.trim());
        });
    });
}

function freePort() {
    return new Promise((resolve, reject) => {
        const server = net.createServer();
        server.once('error', reject);
        server.listen(0, '127.0.0.1', () => {
            const { port } = server.address();
            server.close(() => resolve(port));
        });
    });
}

function driverStatus(url) {
    return new Promise((resolve) => {
        const request = http.get(`${url}/status`, (response) => {
            response.resume();
            response.on('end', () => resolve(response.statusCode === 200));
        });
        request.on('error', () => resolve(false));
        request.setTimeout(2000, () => request.destroy());
    });
}

// WebKitWebDriver on a free port, answering; the port is free when we look and may be taken
// before the driver binds it, so a driver that ends at once is started again on another.
async function startDriver(env, watchdog) {
    for (let attempt = 1; ; attempt++) {
        const port = await freePort();
        const driver = spawnGroup(WEBKIT_WEBDRIVER, [`--port=${port}`, '--host=127.0.0.1'],
            { env, stdio: ['ignore', 'ignore', 'pipe'], watchdog });
        const url = `http://127.0.0.1:${port}`;
        let ended = false;
        driver.ended.then(() => { ended = true; });
        const started = Date.now();
        while (!ended && Date.now() - started < START_LIMIT_MS) {
            if (await driverStatus(url)) return { ...driver, url };
            await sleep(20);
        }
        await driver.stop();
        if (!ended || attempt >= 3) {
            throw new Error(`WebKitWebDriver did not answer on ${url} (${ended ? 'it ended' : 'in time'}): ${driver.output()}`);
        }
    }
}

// Every living process, with its parent and its process group, from /proc. A process killed is
// a zombie until it is reaped (those whose parent has ended, by init, after a second or two): it
// is left out, having ended.
function processTable() {
    const table = [];
    for (const entry of readdirSync('/proc')) {
        if (!/^\d+$/.test(entry)) continue;
        try {
            const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
            // The command name may hold spaces and parentheses: the fields start after the last ')'.
            const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
            if (fields[0] !== 'Z') table.push({ pid: Number(entry), ppid: Number(fields[1]), group: Number(fields[2]) });
        } catch {
            // it ended while we looked
        }
    }
    return table;
}

// The browser of a driver: every process in the driver's group (MiniBrowser and what it starts,
// also those whose parent has ended) and every descendant of those, less the driver itself.
function browserProcesses(table, driverPid) {
    const found = new Set(table.filter((p) => p.group === driverPid && p.pid !== driverPid).map((p) => p.pid));
    for (const p of table) if (p.ppid === driverPid) found.add(p.pid);
    for (let grew = true; grew;) {
        grew = false;
        for (const p of table) {
            if (found.has(p.ppid) && !found.has(p.pid)) {
                found.add(p.pid);
                grew = true;
            }
        }
    }
    return [...found];
}

function checkScale(deviceScaleFactor) {
    if (!Number.isInteger(deviceScaleFactor) || deviceScaleFactor < 1) {
        throw new Error(`WebKitGTK scales pages by whole numbers only (GDK_SCALE), not by ${deviceScaleFactor}`);
    }
}

// The window's size for the page's inner size asked: the browser's own bar takes the rest, so
// the window is set, the page measured and the window corrected until the page has its size.
// A window kept larger than asked is at its least.
async function setViewport(session, { width, height }) {
    const inner = () => session.executeScript('return [window.innerWidth, window.innerHeight]');
    let window = { width, height };
    for (let attempt = 0; attempt < 5; attempt++) {
        await session.manage().window().setRect(window);
        const [innerWidth, innerHeight] = await inner();
        if (innerWidth === width && innerHeight === height) return;
        const set = await session.manage().window().getRect();
        if (set.width > window.width || set.height > window.height) {
            throw new Error(`WebKitGTK cannot show a page of ${width}x${height}: MiniBrowser's window is at ` +
                `least ${set.width}x${set.height}, with a page of ${innerWidth}x${innerHeight} in it`);
        }
        window = { width: window.width + width - innerWidth, height: window.height + height - innerHeight };
    }
    throw new Error(`the page stays ${(await inner()).join('x')}, not ${width}x${height}`);
}

// fn(arg) in the page, fn given by its source: its result (once settled, if it is a promise) or
// the error it threw, or an error if the page is left before then (the driver would wait for the
// script's answer for ever; beforeunload is the last moment it still takes one). The source is
// part of the script, not eval()ed, so that a page whose content security policy forbids eval()
// is evaluated in all the same.
function evaluateScript(source) {
    return `
const answer = arguments[arguments.length - 1];
const describe = (error) => ({ message: String(error && error.message !== undefined ? error.message : error),
    stack: String(error && error.stack || '') });
const left = (event) => {
    // A leave-page event the page makes itself (untrusted) leaves nothing.
    if (event.isTrusted) answer({ error: { message: 'the page was left before the function returned', stack: '' } });
};
addEventListener('beforeunload', left);
const done = (outcome) => {
    removeEventListener('beforeunload', left);
    answer(outcome);
};
try {
    const fn = (${source}\n);
    Promise.resolve(fn(arguments[0])).then(
        (value) => done({ value: value === undefined ? null : value }),
        (error) => done({ error: describe(error) }));
} catch (error) {
    done({ error: describe(error) });
}`;
}

class WebKitTab {
    constructor(driver, session, onClose) {
        this.driver = driver;
        this.session = session;
        this.onClose = onClose;
        this.closing = null;
    }

    // The driver waits for the load event (page load strategy "normal") up to its page load
    // limit; the bound here is for a driver that does not answer at all. While a page that ran
    // out of time goes on loading, the driver has every command of the tab wait for it first, a
    // new goto too, and there is no command that would stop it: such a tab is only for closing.
    async goto(url) {
        try {
            await withLimit(this.session.get(url), PAGE_LOAD_LIMIT_MS + 5_000, `loading ${url}`);
        } catch (error) {
            if (error.name !== 'TimeoutError') throw error;
            throw new Error(`${url} did not load within ${PAGE_LOAD_LIMIT_MS / 1000} s ` +
                '(the tab waits for it still: close it)', { cause: error });
        }
    }

    async evaluate(fn, arg) {
        const source = typeof fn === 'function' ? fn.toString() : String(fn);
        // Asynchronous, so that a promise's value is waited for as the other engines do.
        const outcome = await this.session.executeAsyncScript(evaluateScript(source), arg === undefined ? null : arg);
        if (outcome && outcome.error) {
            const error = new Error(`in the page: ${outcome.error.message}`);
            error.pageStack = outcome.error.stack;
            throw error;
        }
        return outcome.value;
    }

    keyAction(code, down) {
        const key = KEY_OF_CODE[code];
        if (key === undefined) throw new Error(`no key for KeyboardEvent.code ${code}`);
        // The driver keeps which keys are down between calls, as the keyboard of the session.
        const actions = this.session.actions({ async: true });
        return (down ? actions.keyDown(key) : actions.keyUp(key)).perform();
    }

    async keyDown(code) { await this.keyAction(code, true); }

    async keyUp(code) { await this.keyAction(code, false); }

    async click(selector) {
        const element = await this.session.findElement(By.css(selector));
        await this.session.executeScript(
            "arguments[0].scrollIntoView({ block: 'nearest', inline: 'nearest' })", element);
        // A move to the element starts at its centre.
        await this.session.actions({ async: true }).move({ origin: element }).press().release().perform();
    }

    async screenshot() {
        return Buffer.from(await this.session.takeScreenshot(), 'base64');
    }

    async title() {
        return this.session.getTitle();
    }

    browserPids(table) {
        return this.closing ? [] : browserProcesses(table, this.driver.child.pid);
    }

    close() {
        this.closing ??= (async () => {
            try {
                await withLimit(this.session.quit(), 10_000, 'ending the session');
            } catch {
                // killed below all the same
            }
            await this.driver.stop();
            this.onClose(this);
        })();
        return this.closing;
    }
}

// MiniBrowser's own bar (buttons and the address) would keep its window at least 447 pixels
// wide, wider than a phone's page; drawn in nothing, through a style sheet of GTK's that only
// the browser's bar is drawn with, it leaves room for pages from 290 pixels on.
const BAR_STYLE = `button, entry, box {
    min-width: 0; min-height: 0; padding: 0; margin: 0; border-width: 0; font-size: 1px;
}
`;

function writeBarStyle(configFolder) {
    mkdirSync(path.join(configFolder, 'gtk-3.0'), { recursive: true });
    writeFileSync(path.join(configFolder, 'gtk-3.0', 'gtk.css'), BAR_STYLE);
}

function startSession(driver) {
    return new Builder()
        // Never a driver of selenium's own finding, nor a server named by the environment.
        .disableEnvironmentOverrides()
        .usingServer(driver.url)
        .withCapabilities({
            browserName: 'MiniBrowser',
            'webkitgtk:browserOptions': { binary: MINIBROWSER, args: ['--automation'] },
        })
        .build();
}

export async function launch(options = {}) {
    const folder = mkdtempSync(path.join(os.tmpdir(), 'plonko-webkit-'));
    const watchdog = startWatchdog(folder);
    const tabs = new Set();
    let xvfb = null;
    let closing = null;
    const close = () => {
        closing ??= (async () => {
            await Promise.allSettled([...tabs].map((tab) => tab.close()));
            await xvfb?.stop();
            watchdog.stop();
            rmSync(folder, { recursive: true, force: true });
        })();
        return closing;
    };

    let env;
    let version;
    try {
        const configFolder = path.join(folder, 'config');
        writeBarStyle(configFolder);
        xvfb = await startXvfb(watchdog);
        env = { ...process.env, DISPLAY: xvfb.display, XDG_CONFIG_HOME: configFolder,
            // No accessibility bus to look for.
            NO_AT_BRIDGE: '1' };
        // GDK_DPI_SCALE would zoom the page; no other display than ours.
        delete env.GDK_DPI_SCALE;
        delete env.WAYLAND_DISPLAY;
        version = await browserVersion(env);
    } catch (error) {
        await close();
        throw error;
    }

    return {
        name: 'webkit',
        version,
        // keyRepeat: a second keyDown of a held key gives no event at all, where a keyboard
        // repeats it with repeat set. touch: the driver's touch pointer gives mouse events, and
        // the page's pointer is never coarse.
        can: { deviceScaleFactor: 'whole', ownStorage: true, keyRepeat: false, touch: false },

        async newTab({ viewport = { width: 1280, height: 900 }, deviceScaleFactor = 1 } = {}) {
            if (closing) throw new Error('the engine is closed');
            checkScale(deviceScaleFactor);
            const driver = await startDriver({ ...env, GDK_SCALE: String(deviceScaleFactor) }, watchdog);
            let session;
            try {
                session = await withLimit(startSession(driver), START_LIMIT_MS * 3, 'MiniBrowser to start');
                await session.manage().setTimeouts({ pageLoad: PAGE_LOAD_LIMIT_MS, script: SCRIPT_LIMIT_MS });
                await setViewport(session, viewport);
            } catch (error) {
                await driver.stop();
                throw error;
            }
            const tab = new WebKitTab(driver, session, (closed) => tabs.delete(closed));
            tabs.add(tab);
            return tab;
        },

        processIds() {
            const table = processTable();
            return [...tabs].flatMap((tab) => tab.browserPids(table));
        },

        // The watchdog runs on this Node.
        programs() {
            return [XVFB, WEBKIT_WEBDRIVER, MINIBROWSER, process.execPath];
        },

        close,
    };
}
