// A hidden tab whose timers still run, as a browser's is, slowed down: a headless browser never
// hides a tab itself, so the page is made to seem hidden to its scripts.

// Run in the page before its own scripts: whether it is hidden, as its scripts see it, is a flag
// that seemHidden(hidden) sets, telling them as the browser would; it returns the page's clock.
export function pretendVisibility() {
    let hidden = false;
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => hidden });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (hidden ? 'hidden' : 'visible') });
    window.seemHidden = (nowHidden) => {
        hidden = nowHidden;
        document.dispatchEvent(new Event('visibilitychange'));
        return performance.now();
    };
}

// Run in the page before its own scripts, beside pretendVisibility: tapTheGame() is a touch on
// the canvas, as made in the page, which goes on with a game that waits for the player after
// the page was hidden.
export function tapsInThePage() {
    window.tapTheGame = () => document.getElementById('screen').dispatchEvent(
        new PointerEvent('pointerdown', { bubbles: true, cancelable: true, pointerType: 'touch', isPrimary: true }));
}
