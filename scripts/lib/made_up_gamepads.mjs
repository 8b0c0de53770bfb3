// Gamepads that a browser test or the web benchmark holds in its hands: the page's Gamepad API
// replaced, before the page's own scripts run, by gamepads of the standard mapping whose buttons
// and axes the test sets, with the browser's gamepadconnected and gamepaddisconnected events.
// In the page:
//   plugGamepad(index), unplugGamepad(index)
//   setGamepad(index, { buttons: { 14: true }, axes: [x, y] })  (what is not named stays)
//   window.gamepadReads: how often the page asked for the gamepads
export function madeUpGamepads() {
    const BUTTON_COUNT = 17;
    const pads = [null, null, null, null];
    window.gamepadReads = 0;
    const announce = (type, pad) => {
        const event = new Event(type);
        Object.defineProperty(event, 'gamepad', { value: pad });
        window.dispatchEvent(event);
    };
    navigator.getGamepads = () => {
        window.gamepadReads += 1;
        return pads.map((pad) => pad && { ...pad, buttons: pad.buttons.map((b) => ({ ...b })), axes: [...pad.axes] });
    };
    window.plugGamepad = (index) => {
        pads[index] = {
            id: `made-up gamepad ${index}`, index, connected: true, mapping: 'standard', timestamp: performance.now(),
            buttons: Array.from({ length: BUTTON_COUNT }, () => ({ pressed: false, touched: false, value: 0 })),
            axes: [0, 0, 0, 0],
        };
        announce('gamepadconnected', pads[index]);
    };
    window.unplugGamepad = (index) => {
        const pad = pads[index];
        pads[index] = null;
        announce('gamepaddisconnected', { ...pad, connected: false });
    };
    window.setGamepad = (index, { buttons = {}, axes } = {}) => {
        const pad = pads[index];
        for (const [button, pressed] of Object.entries(buttons)) {
            pad.buttons[Number(button)] = { pressed, touched: pressed, value: pressed ? 1 : 0 };
        }
        if (axes) pad.axes = [axes[0], axes[1], 0, 0];
        pad.timestamp = performance.now();
    };
}
