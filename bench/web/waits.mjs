// The bounds on every wait of the benchmark.
//   LIMIT    how long each kind of wait may last at the most
//   Overrun  the error of a wait that ran out, its message naming what it waited for
//   within   a promise's value, or an Overrun once its limit has passed

// How long the benchmark waits for each thing it waits on, at the most; each is many times what
// it takes. A wait that runs out says what it waited for.
export const LIMIT = {
    pageLoad: 30_000,
    firstFrame: 20_000,
    keyShown: 1_000,  // 30 frames
    step: 10_000,  // a key press, a page's answer, closing the browser
};

export class Overrun extends Error {}

// The promise's value, or an Overrun that names what it waited for once limitMs has passed.
export async function within(limitMs, what, promise) {
    let timer;
    const overrun = new Promise((_, reject) => {
        timer = setTimeout(() => reject(new Overrun(`waited ${limitMs} ms for ${what}, in vain`)), limitMs);
    });
    try {
        return await Promise.race([promise, overrun]);
    } finally {
        clearTimeout(timer);
    }
}
