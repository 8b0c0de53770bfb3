// The page's side of the touch controls (touch_controls.cpp): the touches on each button are
// noted among the key events (web_keys.js) as its key going down and coming up, from a source
// of their own, so that a key held on the keyboard and a touch on its button never let go of
// each other's hold.
mergeInto(LibraryManager.library, {
  // buttons: data-control -> { keyCode, repeatEveryMs }; held: a Map of button element -> its
  // hold (below); listening: what takes the listeners off the page again, while they are on it.
  // (The library's objects are written out as source: what is not a number, a string or a
  // function is made when the page listens.)
  $PlonkoTouch: {
    buttons: {},
    held: null,
    listening: null,
    // A touch up to this long is a tap, which moves the piece once: a slow tap lasts about a
    // quarter of a second. The first repeat comes when it has lasted this long.
    REPEAT_FROM_MS: 280,
    TOUCH_SOURCE: 1,
    note: function (down, keyCode) {
      PlonkoKeys.note(down, keyCode, PlonkoTouch.TOUCH_SOURCE);
    },
    // A hold: the touches on the button (pointer ids), its key, whether the key is down, and
    // for a button that repeats, when the touch began by the page's clock and how many of its
    // repeats have come.
    press: function (event) {
      if (event.button !== 0) return;
      const element = event.currentTarget;
      // No focus, no mouse events made up after the touch, no long-press menu; and the touch is
      // not kept by the button, so that a finger sliding off it is seen leaving.
      event.preventDefault();
      if (element.hasPointerCapture(event.pointerId)) element.releasePointerCapture(event.pointerId);
      if (PlonkoTime.goOn()) return;  // back from a hidden tab, the first touch only goes on
      const known = PlonkoTouch.held.get(element);
      if (known) {
        known.pointers.add(event.pointerId);  // a second finger on it: the same key, held
        return;
      }
      const button = PlonkoTouch.buttons[element.dataset.control];
      const hold = { pointers: new Set([event.pointerId]), keyCode: button.keyCode, keyDown: false,
                     repeatEveryMs: button.repeatEveryMs, since: PlonkoTime.read(), repeats: 0 };
      PlonkoTouch.held.set(element, hold);
      element.classList.add('pressed');
      if (hold.repeatEveryMs > 0) {
        // Once at once, as a tap; its repeats are paced frame by frame (pace).
        PlonkoTouch.note(true, hold.keyCode);
        PlonkoTouch.note(false, hold.keyCode);
      } else {
        hold.keyDown = true;
        PlonkoTouch.note(true, hold.keyCode);
      }
    },
    // In a frame in which a repeat is due, the key goes down, and it comes up in the next frame
    // in which none is: the game moves the piece in every frame its key is down. However late a
    // frame comes, it holds at most one repeat.
    pace: function () {
      if (PlonkoTouch.held === null || PlonkoTouch.held.size === 0) return;
      const now = PlonkoTime.read();
      for (const hold of PlonkoTouch.held.values()) {
        if (hold.repeatEveryMs === 0) continue;
        const lasted = now - hold.since - PlonkoTouch.REPEAT_FROM_MS;
        const due = lasted < 0 ? 0 : Math.floor(lasted / hold.repeatEveryMs) + 1;
        const down = due > hold.repeats;
        hold.repeats = due;
        if (down !== hold.keyDown) PlonkoTouch.note(down, hold.keyCode);
        hold.keyDown = down;
      }
    },
    release: function (element, hold) {
      PlonkoTouch.held.delete(element);
      if (hold.keyDown) PlonkoTouch.note(false, hold.keyCode);
      element.classList.remove('pressed');
    },
    letGo: function (event) {
      const element = event.currentTarget;
      const hold = PlonkoTouch.held.get(element);
      if (!hold || !hold.pointers.delete(event.pointerId) || hold.pointers.size > 0) return;
      PlonkoTouch.release(element, hold);
    },
    letEveryButtonGo: function () {
      Array.from(PlonkoTouch.held.entries()).forEach((entry) => PlonkoTouch.release(entry[0], entry[1]));
    },
    // Once the game has stopped, nothing reads the key events any more: every button lets go
    // without a word to them, takes no more touches and shows that it takes none.
    stopListening: function () {
      if (PlonkoTouch.listening === null) return;
      PlonkoTouch.listening.abort();
      PlonkoTouch.listening = null;
      for (const element of PlonkoTouch.held.keys()) element.classList.remove('pressed');
      PlonkoTouch.held.clear();
      for (const element of document.querySelectorAll('button[data-control]')) element.disabled = true;
    },
  },

  plonko_touch_button__deps: ['$PlonkoTouch'],
  plonko_touch_button: function (control, keyCode, repeatEveryMs) {
    PlonkoTouch.buttons[UTF8ToString(control)] = { keyCode: keyCode, repeatEveryMs: repeatEveryMs };
  },

  plonko_touch_listen__deps: ['$PlonkoTouch', '$PlonkoKeys', '$PlonkoTime'],
  plonko_touch_listen: function () {
    PlonkoTouch.held = new Map();
    PlonkoTouch.listening = new AbortController();
    const until = { signal: PlonkoTouch.listening.signal };
    for (const element of document.querySelectorAll('button[data-control]')) {
      if (!Object.prototype.hasOwnProperty.call(PlonkoTouch.buttons, element.dataset.control)) continue;
      element.addEventListener('pointerdown', PlonkoTouch.press, until);
      for (const type of ['pointerup', 'pointercancel', 'pointerleave']) element.addEventListener(type, PlonkoTouch.letGo, until);
      element.addEventListener('contextmenu', (event) => event.preventDefault(), until);
      // A touch the page takes for itself: the browser does not wait for a gesture of its own
      // after it (it would hold the page's timers, and so the game's next frame, for 100 ms).
      element.addEventListener('touchstart', (event) => event.preventDefault(), { passive: false, signal: until.signal });
      element.disabled = false;
    }
    // As the keys: a page that loses the focus or is hidden never sees the finger come up.
    addEventListener('blur', PlonkoTouch.letEveryButtonGo, until);
    document.addEventListener('visibilitychange', () => {
      if (document.hidden) PlonkoTouch.letEveryButtonGo();
    }, until);
    // A program that aborts closes nothing: its buttons stop at once, the page's own word on the
    // abort after them.
    const pageOnAbort = Module['onAbort'];
    Module['onAbort'] = (what) => {
      PlonkoTouch.stopListening();
      if (pageOnAbort) pageOnAbort(what);
    };
  },

  plonko_touch_pace__deps: ['$PlonkoTouch', '$PlonkoTime'],
  plonko_touch_pace: function () {
    PlonkoTouch.pace();
  },
});
