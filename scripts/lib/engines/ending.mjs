// The end of a browser a driver started: its driver's own close, within a bound, and then
// whatever is left of its processes killed, so that nothing of it outlives a failure.
import { stillRunning, treeOf } from './process_tree.mjs';

const CLOSE_LIMIT_MS = 30_000;

// close: the driver's own; root: the browser's first process (undefined where unknown).
export async function endBrowser(close, root) {
    const tree = root === undefined ? [] : treeOf(root);
    let limit;
    try {
        await Promise.race([close(), new Promise((resolve, reject) => {
            limit = setTimeout(() => reject(new Error(`the browser did not close within ${CLOSE_LIMIT_MS} ms`)), CLOSE_LIMIT_MS);
        })]);
    } finally {
        clearTimeout(limit);
        for (const seen of tree.filter(stillRunning)) {
            try {
                process.kill(seen.pid, 'SIGKILL');
            } catch {
                // ended with the browser
            }
        }
    }
}
