// The frames the game's page hands its canvas, watched inside the page, for the web benchmark and
// the browser tests of the frames' pace alike. watchFrames runs in the page before its own
// scripts; then, in the page: plonkoFrames, each frame as { at, left, right }, and
// plonkoStartSweep() and plonkoStopSweep(), the paused piece kept sweeping or let stand.

// Runs in the page before its scripts. Records, for each putImageData, the page's clock and the
// leftmost and rightmost columns of the falling piece's colour on the playfield. While
// plonkoSweep is set, it keeps the paused piece sweeping from wall to wall, Right held until the
// piece is at the right wall, then Left until it is at the left: every frame then changes.
export function watchFrames() {
    const frames = [];
    window.plonkoFrames = frames;
    window.plonkoSweep = false;
    let held = null;
    const send = (type, code) =>
        document.getElementById('screen').dispatchEvent(new KeyboardEvent(type, { code, key: code, bubbles: true }));
    // The key changes once the frame is handed over, before the next frame reads the keys.
    const hold = (code) => {
        const before = held;
        held = code;
        queueMicrotask(() => {
            if (before) send('keyup', before);
            if (code) send('keydown', code);
        });
    };
    // Away from the wall the piece may stand at, so that the first frame changes too.
    window.plonkoStartSweep = () => {
        window.plonkoSweep = true;
        hold(frames.at(-1)?.right === 9 ? 'ArrowLeft' : 'ArrowRight');
    };
    window.plonkoStopSweep = () => {
        window.plonkoSweep = false;
        hold(null);
    };
    const put = CanvasRenderingContext2D.prototype.putImageData;
    CanvasRenderingContext2D.prototype.putImageData = function (image, ...rest) {
        const at = performance.now();
        const { data, width } = image;
        let left = -1;
        let right = -1;
        for (let column = 0; column < 10; ++column) {
            for (let row = 0; row < 20; ++row) {
                const i = ((row * 20 + 10) * width + column * 20 + 10) * 4;
                if (data[i] === 0 && data[i + 1] === 228 && data[i + 2] === 48) {
                    if (left < 0) left = column;
                    right = column;
                }
            }
        }
        frames.push({ at, left, right });
        if (window.plonkoSweep) {
            if (held === 'ArrowRight' && right === 9) hold('ArrowLeft');
            else if (held === 'ArrowLeft' && left === 0) hold('ArrowRight');
        } else if (held) {
            hold(null);
        }
        return put.call(this, image, ...rest);
    };
}
