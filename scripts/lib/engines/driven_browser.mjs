// The part of an Engine that Chromium's and Firefox's adapters share: a browser their driver
// started, known by its first process (root, undefined where unknown), with its processes, its
// programs and its end, once: the driver's own close and then what is left killed (ending.mjs),
// and after it afterClose, for what the adapter keeps beside the browser.
import { endBrowser } from './ending.mjs';
import { pidsOf, treeOf } from './process_tree.mjs';

export function drivenBrowser({ root, programs, close, afterClose = () => {} }) {
    let closed = false;
    return {
        processIds() {
            return root === undefined ? [] : pidsOf(treeOf(root));
        },
        programs,
        async close() {
            if (closed) return;
            closed = true;
            try {
                await endBrowser(close, root);
            } finally {
                afterClose();
            }
        },
    };
}
