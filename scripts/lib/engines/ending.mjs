// The end of a browser a driver started: its driver's own close, within a bound, and then
// whatever is left of its processes killed, so that nothing of it outlives a failure.
import { setTimeout as sleep } from 'node:timers/promises';

import { treeOf } from './process_tree.mjs';

const CLOSE_LIMIT_MS = 30_000;

// close: the driver's own; root: the browser's first process (undefined where unknown).
export async function endBrowser(close, root) {
    const tree = root === undefined ? [] : treeOf(root);
    try {
        await Promise.race([close(), sleep(CLOSE_LIMIT_MS).then(() => {
            throw new Error(`the browser did not close within ${CLOSE_LIMIT_MS} ms`);
        })]);
    } finally {
        for (const pid of tree) {
            try {
                process.kill(pid, 'SIGKILL');
            } catch {
                // ended with the browser
            }
        }
    }
}
