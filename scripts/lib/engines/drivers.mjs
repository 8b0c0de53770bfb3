// The browsers' drivers (playwright-core, puppeteer-core, selenium-webdriver) as
// install_browser_test_driver (common.sh) puts them into tests/web/node_modules from that
// folder's lock file: one copy, loaded from there, so that the browser tests and the web
// benchmark drive each browser with the same version.
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const DRIVER_FOLDER = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../../tests/web');

const requireFromDriverFolder = createRequire(path.join(DRIVER_FOLDER, 'package.json'));

export function loadDriver(name) {
    try {
        return requireFromDriverFolder(name);
    } catch (error) {
        throw new Error(`${name} is not installed: run \`npm ci\` in tests/web (scripts/test does) (${error.message})`);
    }
}
