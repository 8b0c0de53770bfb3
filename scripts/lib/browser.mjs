// Debian's headless Chromium, driven by playwright-core, for the browser tests and the web
// benchmark alike. There is one copy of the driver: the one install_browser_test_driver
// (common.sh) puts into tests/web/node_modules from that folder's lock file; it is loaded from
// there, so that whatever drives the browser runs the same version.
// PLONKO_CHROMIUM names the browser, if not `chromium` on PATH.
import { accessSync, constants } from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const DRIVER_FOLDER = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../tests/web');

let chromium;
try {
    ({ chromium } = createRequire(path.join(DRIVER_FOLDER, 'package.json'))('playwright-core'));
} catch (error) {
    throw new Error(`playwright-core is not installed: run \`npm ci\` in tests/web (scripts/test does) (${error.message})`);
}

// Chromium as the machine has it: PLONKO_CHROMIUM, else `chromium` on PATH, else Debian's.
export function chromiumPath() {
    if (process.env.PLONKO_CHROMIUM) return process.env.PLONKO_CHROMIUM;
    for (const folder of (process.env.PATH ?? '').split(path.delimiter)) {
        const candidate = path.join(folder || '.', 'chromium');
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

export async function launchBrowser({ args = [], ignoreDefaultArgs = [] } = {}) {
    return chromium.launch({
        executablePath: chromiumPath(),
        args: [...CHROMIUM_FLAGS, ...args],
        ignoreDefaultArgs,
        timeout: 60_000,
    });
}

// The same Chromium with a profile of its own in the folder given, as a person's browser has one:
// its one context is not a private window's (which, for one, never installs a web app).
export async function launchWithProfile(profileFolder, { args = [], ...contextOptions } = {}) {
    return chromium.launchPersistentContext(profileFolder, {
        executablePath: chromiumPath(),
        args: [...CHROMIUM_FLAGS, ...args],
        timeout: 60_000,
        ...contextOptions,
    });
}
