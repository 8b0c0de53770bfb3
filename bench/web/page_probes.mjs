// Readings run inside a page, each handed whole to the driver's evaluate.
//   workerReady  once the page's worker is ready: true; false where there is none or it never is
//   clockStep    the smallest step of the page's clock, in ms

// Once the page's worker is ready (true); false at once where the browser has none, or after
// 10 s where it never gets ready.
export async function workerReady() {
    if (!('serviceWorker' in navigator)) return false;
    return Promise.race([navigator.serviceWorker.ready.then(() => true),
        new Promise((resolve) => setTimeout(() => resolve(false), 10_000))]);
}

// The smallest step between two readings of the page's clock, over a few milliseconds.
export function clockStep() {
    let step = Infinity;
    const started = performance.now();
    for (let last = started, now = started; now - started < 5; now = performance.now()) {
        if (now > last) step = Math.min(step, now - last);
        last = now;
    }
    return Math.round(step * 1000) / 1000;
}
