// The page's side of the gamepads (web_gamepads.cpp): the Gamepad API's standard mapping, read
// once a frame while a gamepad is connected and not at all while none is.
mergeInto(LibraryManager.library, {
  // connected: how many gamepads the browser said are connected. BUTTONS: the standard
  // mapping's buttons in the order of web_gamepads.cpp (south, east, Start, the pad's up, down,
  // left, right); NUMBERS_PER_PAD: its index, then those, then the left stick's two axes in
  // thousandths. wentOn: gamepad index -> the buttons that went on (below), until they come up;
  // made when the page listens.
  $PlonkoPads: {
    connected: 0,
    BUTTONS: [0, 1, 9, 12, 13, 14, 15],
    NUMBERS_PER_PAD: 10,
    wentOn: null,
    watching: null,  // the timer of the next look at the gamepads while the game waits
    // The legend names the gamepad's buttons while one is connected.
    showLegend: function () {
      document.documentElement.classList.toggle('gamepad', PlonkoPads.connected > 0);
    },
    // The buttons pressed on each gamepad of the standard mapping: its index -> their numbers.
    pressedButtons: function () {
      const pressed = new Map();
      for (const pad of navigator.getGamepads()) {
        if (!pad || !pad.connected || pad.mapping !== 'standard') continue;
        const buttons = new Set();
        pad.buttons.forEach((button, number) => { if (button && button.pressed) buttons.add(number); });
        pressed.set(pad.index, buttons);
      }
      return pressed;
    },
    // Back from a hidden tab, while the game waits for the player (frame_timer.js), a gamepad's
    // button goes on as a key or a tap does: a player at a gamepad may have no other at hand.
    // The game's frames, which read the gamepads, stand meanwhile, so the gamepads are looked at
    // here, at the frames' pace, and only while one is connected. A button held since before
    // the wait began (those of `before`) does not go on, as a key held does not; one let go and
    // pressed again does, and so does any on a gamepad that arrives meanwhile. The buttons that
    // went on are kept from the game until they come up.
    watch: function (before) {
      const waiting = () => PlonkoPads.connected > 0 && PlonkoTime.awaitingPlayer && !document.hidden;
      if (PlonkoPads.watching !== null || !waiting()) return;
      const look = () => {
        PlonkoPads.watching = null;
        if (!waiting()) return;
        const now = PlonkoPads.pressedButtons();
        for (const index of now.keys()) {
          const held = before.get(index) ?? new Set();
          const fresh = Array.from(now.get(index)).filter((button) => !held.has(button));
          if (fresh.length === 0) continue;
          // Kept from the game before its clock goes on (as it does: the game waits, above): the
          // frame that the wait lets go may run within goOn() itself, and read the gamepads there.
          PlonkoPads.wentOn.set(index, new Set(fresh));
          PlonkoTime.goOn();
          return;
        }
        before = now;
        PlonkoPads.watching = setTimeout(look, PlonkoPads.WATCH_EVERY_MS);
      };
      PlonkoPads.watching = setTimeout(look, PlonkoPads.WATCH_EVERY_MS);
    },
    WATCH_EVERY_MS: 33,  // a frame of the game's
  },

  plonko_pads_listen__deps: ['$PlonkoPads', '$PlonkoTime'],
  plonko_pads_listen: function () {
    if (typeof navigator.getGamepads !== 'function') return;
    PlonkoPads.wentOn = new Map();
    addEventListener('gamepadconnected', () => {
      PlonkoPads.connected += 1;
      PlonkoPads.showLegend();
      PlonkoPads.watch(new Map());
    });
    addEventListener('gamepaddisconnected', (event) => {
      PlonkoPads.connected = Math.max(0, PlonkoPads.connected - 1);
      PlonkoPads.showLegend();
      if (event.gamepad) PlonkoPads.wentOn.delete(event.gamepad.index);
    });
    document.addEventListener('visibilitychange', () => {
      if (!document.hidden && PlonkoPads.connected > 0 && PlonkoTime.awaitingPlayer) {
        PlonkoPads.watch(PlonkoPads.pressedButtons());
      }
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
      const kept = PlonkoPads.wentOn.get(pad.index);
      for (const button of PlonkoPads.BUTTONS) {
        let pressed = Boolean(pad.buttons[button] && pad.buttons[button].pressed);
        if (kept && kept.has(button)) {
          if (!pressed) kept.delete(button);
          pressed = false;
        }
        numbers.push(pressed ? 1 : 0);
      }
      numbers.push(Math.round((pad.axes[0] || 0) * 1000), Math.round((pad.axes[1] || 0) * 1000));
      HEAP32.set(numbers, (pads >> 2) + count * PlonkoPads.NUMBERS_PER_PAD);
      count += 1;
    }
    return count;
  },
});
