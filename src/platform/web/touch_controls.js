// The page's side of the touch controls (touch_controls.cpp): the touches on each button are
// noted among the key events (web_keys.js) as its key going down and coming up, from a source
// of their own, so that a key held on the keyboard and a touch on its button never let go of
// each other's hold.
mergeInto(LibraryManager.library, {
  // buttons: data-control -> { keyCode, heldOnRepeats }; held: a Map of button element -> the
  // touches on it (pointer ids), whether its key is down, and the timer of its hold. (The
  // library's objects are written out as source: what is not a number, a string or a function
  // is made when the page listens.)
  $PlonkoTouch: {
    buttons: {},
    held: null,
    // A touch shorter than this moves the piece once: a tap is about 100 ms.
    HOLD_AFTER_MS: 150,
    TOUCH_SOURCE: 1,
    note: function (down, keyCode) {
      PlonkoKeys.note(down, keyCode, PlonkoTouch.TOUCH_SOURCE);
    },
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
      const hold = { pointers: new Set([event.pointerId]), keyCode: button.keyCode, keyDown: false, timer: null };
      PlonkoTouch.held.set(element, hold);
      element.classList.add('pressed');
      if (button.heldOnRepeats) {
        // Once at once, as a tap; every frame from the hold on, as a held key.
        PlonkoTouch.note(true, hold.keyCode);
        PlonkoTouch.note(false, hold.keyCode);
        hold.timer = setTimeout(() => {
          hold.timer = null;
          hold.keyDown = true;
          PlonkoTouch.note(true, hold.keyCode);
        }, PlonkoTouch.HOLD_AFTER_MS);
      } else {
        hold.keyDown = true;
        PlonkoTouch.note(true, hold.keyCode);
      }
    },
    release: function (element, hold) {
      PlonkoTouch.held.delete(element);
      if (hold.timer !== null) clearTimeout(hold.timer);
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
  },

  plonko_touch_button__deps: ['$PlonkoTouch'],
  plonko_touch_button: function (control, keyCode, heldOnRepeats) {
    PlonkoTouch.buttons[UTF8ToString(control)] = { keyCode: keyCode, heldOnRepeats: heldOnRepeats !== 0 };
  },

  plonko_touch_listen__deps: ['$PlonkoTouch', '$PlonkoKeys', '$PlonkoTime'],
  plonko_touch_listen: function () {
    PlonkoTouch.held = new Map();
    for (const element of document.querySelectorAll('button[data-control]')) {
      if (!Object.prototype.hasOwnProperty.call(PlonkoTouch.buttons, element.dataset.control)) continue;
      element.addEventListener('pointerdown', PlonkoTouch.press);
      for (const type of ['pointerup', 'pointercancel', 'pointerleave']) element.addEventListener(type, PlonkoTouch.letGo);
      element.addEventListener('contextmenu', (event) => event.preventDefault());
      // A touch the page takes for itself: the browser does not wait for a gesture of its own
      // after it (it would hold the page's timers, and so the game's next frame, for 100 ms).
      element.addEventListener('touchstart', (event) => event.preventDefault(), { passive: false });
      element.disabled = false;
    }
    // As the keys: a page that loses the focus or is hidden never sees the finger come up.
    addEventListener('blur', PlonkoTouch.letEveryButtonGo);
    document.addEventListener('visibilitychange', () => {
      if (document.hidden) PlonkoTouch.letEveryButtonGo();
    });
  },
});
