// The page's side of the gamepads (web_gamepads.cpp): the Gamepad API's standard mapping, read
// once a frame while a gamepad is connected and not at all while none is.
mergeInto(LibraryManager.library, {
  // connected: how many gamepads the browser said are connected. BUTTONS: the standard
  // mapping's buttons in the order of web_gamepads.cpp (south, east, Start, the pad's up, down,
  // left, right); NUMBERS_PER_PAD: its index, then those, then the left stick's two axes in
  // thousandths.
  $PlonkoPads: {
    connected: 0,
    BUTTONS: [0, 1, 9, 12, 13, 14, 15],
    NUMBERS_PER_PAD: 10,
    // The legend names the gamepad's buttons while one is connected.
    showLegend: function () {
      document.documentElement.classList.toggle('gamepad', PlonkoPads.connected > 0);
    },
  },

  plonko_pads_listen__deps: ['$PlonkoPads'],
  plonko_pads_listen: function () {
    if (typeof navigator.getGamepads !== 'function') return;
    addEventListener('gamepadconnected', () => {
      PlonkoPads.connected += 1;
      PlonkoPads.showLegend();
    });
    addEventListener('gamepaddisconnected', () => {
      PlonkoPads.connected = Math.max(0, PlonkoPads.connected - 1);
      PlonkoPads.showLegend();
    });
  },

  // Writes what each connected gamepad of the standard mapping is doing, up to capacity of them,
  // into the numbers at pads; returns how many; -1 while none is connected, when nothing is read.
  plonko_pads_read__deps: ['$PlonkoPads'],
  plonko_pads_read: function (pads, capacity) {
    if (PlonkoPads.connected === 0) return -1;
    let count = 0;
    for (const pad of navigator.getGamepads()) {
      if (count === capacity) break;
      if (!pad || !pad.connected || pad.mapping !== 'standard') continue;
      const numbers = [pad.index];
      for (const button of PlonkoPads.BUTTONS) numbers.push(pad.buttons[button] && pad.buttons[button].pressed ? 1 : 0);
      numbers.push(Math.round((pad.axes[0] || 0) * 1000), Math.round((pad.axes[1] || 0) * 1000));
      HEAP32.set(numbers, (pads >> 2) + count * PlonkoPads.NUMBERS_PER_PAD);
      count += 1;
    }
    return count;
  },
});
