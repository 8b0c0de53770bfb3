// The page's side of the keys (web_keys.cpp): the events of the named keys, noted as they come
// and taken by the layer once a frame, in order.
mergeInto(LibraryManager.library, {
  // names: KeyboardEvent.code -> [the layer's key code, kept from the page]; noted: five
  // numbers an event (kind, key code, repeat, Ctrl held, source), the kinds and the sources as
  // in web_keys.cpp, from the keyboard here and from the touch buttons and the gamepads too.
  // listening: what takes the listeners off the page again, while they are on it.
  $PlonkoKeys: {
    names: {},
    noted: [],
    listening: null,
    KEYBOARD_SOURCE: 0,
    // A key of the source going down or up.
    note: function (down, keyCode, source) {
      PlonkoKeys.noted.push(down ? 1 : 0, keyCode, 0, 0, source);
    },
    // Every key the source holds let go, and no other source's.
    letSourceGo: function (source) {
      PlonkoKeys.noted.push(2, 0, 0, 0, source);
    },
    // Once the game has ended, the keys are the page's again: they scroll it and reach the
    // browser as on any page.
    stopListening: function () {
      if (PlonkoKeys.listening === null) return;
      PlonkoKeys.listening.abort();
      PlonkoKeys.listening = null;
      PlonkoKeys.noted = [];
    },
  },

  plonko_keys_name__deps: ['$PlonkoKeys'],
  plonko_keys_name: function (code, keyCode, keptFromPage) {
    PlonkoKeys.names[UTF8ToString(code)] = [keyCode, keptFromPage !== 0];
  },

  // On the window, so that a key reaches the game wherever the focus is on the page; the
  // arrows and Space never scroll it, and F12 stays the game's, for as long as the game runs.
  plonko_keys_listen__deps: ['$PlonkoKeys', '$PlonkoTime'],
  plonko_keys_listen: function () {
    const note = (event, down) => {
      // A program that aborted closes nothing: its keys go back to the page at the first one.
      if (ABORT) {
        PlonkoKeys.stopListening();
        return;
      }
      if (!Object.prototype.hasOwnProperty.call(PlonkoKeys.names, event.code)) return;
      const name = PlonkoKeys.names[event.code];
      if (name[1]) event.preventDefault();
      PlonkoKeys.noted.push(down ? 1 : 0, name[0], event.repeat ? 1 : 0, event.ctrlKey ? 1 : 0, PlonkoKeys.KEYBOARD_SOURCE);
    };
    // Back from a hidden tab, the first key only goes on (frame_timer.js): it, its repeats and
    // its coming up are the page's, before anything else on it sees them, and the game never
    // learns of that key. Only a key the player presses goes on: the system's repeats of one
    // held since before the page was hidden (Ctrl still held from the keys that brought the tab
    // back, where the system repeats it) would go on before the player's eyes are on the game.
    const wentOn = new Set();  // the codes of the keys that went on, until they come up
    const goOn = (event) => {
      if (event.type === 'keydown') {
        if (!wentOn.has(event.code)) {
          if (event.repeat || !PlonkoTime.goOn()) return;
          wentOn.add(event.code);
        }
      } else if (!wentOn.delete(event.code)) {
        return;
      }
      event.stopImmediatePropagation();
      if (Object.prototype.hasOwnProperty.call(PlonkoKeys.names, event.code) && PlonkoKeys.names[event.code][1]) {
        event.preventDefault();
      }
    };
    const letEveryKeyGo = () => {
      wentOn.clear();
      PlonkoKeys.letSourceGo(PlonkoKeys.KEYBOARD_SOURCE);
    };
    PlonkoKeys.listening = new AbortController();
    const until = { signal: PlonkoKeys.listening.signal };
    const first = { signal: PlonkoKeys.listening.signal, capture: true };
    addEventListener('keydown', goOn, first);
    addEventListener('keyup', goOn, first);
    addEventListener('keydown', (event) => note(event, true), until);
    addEventListener('keyup', (event) => note(event, false), until);
    addEventListener('blur', letEveryKeyGo, until);
    document.addEventListener('visibilitychange', () => {
      if (document.hidden) letEveryKeyGo();
    }, until);
  },

  // Moves up to capacity of the noted events, oldest first, into the numbers at events;
  // returns how many.
  plonko_keys_take__deps: ['$PlonkoKeys'],
  plonko_keys_take: function (events, capacity) {
    const count = Math.min(capacity, PlonkoKeys.noted.length / 5);
    HEAP32.set(PlonkoKeys.noted.splice(0, count * 5), events >> 2);
    return count;
  },
});
