// The browsers that the browser tests and the web benchmark drive, each Debian's own and each
// through a small adapter over its driver in engines/ (chromium: playwright-core; firefox:
// puppeteer-core over WebDriver BiDi; webkit: selenium-webdriver with WebKitGTK's WebDriver):
//   ENGINES, launchEngine(name, options)  the Engine of engines/<name>.mjs, launched
//   engineMissing(name)                    why there is no adapter for it yet, or null
//   enginePrograms(name)                   the programs it starts, absolute paths
//   node scripts/lib/browser.mjs programs  every engine's programs, one a line, for the check
//                                          that each comes from a listed Debian package
// and, from Chromium's adapter, what the tests and the benchmark took from here before:
// chromiumPath, CHROMIUM_FLAGS, launchBrowser, launchWithProfile.
import { existsSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

export { CHROMIUM_FLAGS, chromiumPath, launchBrowser, launchWithProfile } from './engines/chromium.mjs';

export const ENGINES = ['chromium', 'firefox', 'webkit'];

const ENGINE_FOLDER = path.join(path.dirname(fileURLToPath(import.meta.url)), 'engines');

const adapterFile = (name) => path.join(ENGINE_FOLDER, `${name}.mjs`);

export function engineMissing(name) {
    if (!ENGINES.includes(name)) return `no engine "${name}": one of ${ENGINES.join(', ')}`;
    if (!existsSync(adapterFile(name))) return `no adapter for ${name} yet (scripts/lib/engines/${name}.mjs)`;
    return null;
}

// Each adapter is loaded only when asked for, so that one engine's driver is never loaded for another.
async function adapter(name) {
    const missing = engineMissing(name);
    if (missing) throw new Error(missing);
    return import(pathToFileURL(adapterFile(name)).href);
}

export async function launchEngine(name, options = {}) {
    return (await adapter(name)).launch(options);
}

// Without starting it, where its adapter tells; else from the Engine, started and closed again.
export async function enginePrograms(name) {
    const engine = await adapter(name);
    if (typeof engine.programs === 'function') return engine.programs();
    const launched = await engine.launch();
    try {
        return launched.programs();
    } finally {
        await launched.close();
    }
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
    if (process.argv[2] !== 'programs' || process.argv.length > 3) {
        process.stderr.write('usage: node scripts/lib/browser.mjs programs\n');
        process.exit(2);
    }
    const all = [];
    for (const name of ENGINES) {
        if (engineMissing(name)) {
            process.stderr.write(`browser.mjs: ${engineMissing(name)}\n`);
            process.exitCode = 1;
            continue;
        }
        all.push(...await enginePrograms(name));
    }
    process.stdout.write([...new Set(all)].map((line) => `${line}\n`).join(''));
}
