// The page's side of the frame timer (frame_timer.cpp): the page's clock, which stands still
// while the page is hidden, and the wait until a time on it.
mergeInto(LibraryManager.library, {
  $PlonkoTime: {
    hiddenTotal: 0,     // milliseconds the page was hidden before the present stretch
    hiddenSince: null,  // when the page was hidden, while it is
    hop: null,          // the channel of the page's messages to itself
    // The browser's timers count whole milliseconds and fire a few tenths late: a timer is set
    // for the frame's end less this much, and what is left after it, a fraction of a
    // millisecond, is waited by giving the page's event loop a turn at a time.
    // (The browser lets a timer of 32 ms or more run up to 4 ms late, to share a wake-up with
    // its other work for the page; the game's page has that work whenever a frame is handed to
    // the canvas and painted. At rest, with only gravity's two frames a second drawn, the timer
    // fires about 0.15 ms after the frame's end; while every frame is drawn, about 0.5 ms on
    // average, which is why those frames run a little long (docs/costs.md). Two shorter timers
    // a frame would not be moved so, but would cost a second wake-up a frame.)
    TIMER_EARLY_BY: 0.4,
    now: function () {
      const at = performance.now();
      return at - PlonkoTime.hiddenTotal - (PlonkoTime.hiddenSince === null ? 0 : at - PlonkoTime.hiddenSince);
    },
    // A turn of the page's event loop: a message to the page itself, which comes back at once.
    // The timer set after it is not counted as nested in the timers before it (the browser
    // makes the short timers of a deep nest last 4 ms).
    turn: function () {
      return new Promise((resolve) => {
        PlonkoTime.hop.port1.onmessage = resolve;
        PlonkoTime.hop.port2.postMessage(0);
      });
    },
    sleep: function (milliseconds) {
      return new Promise((resolve) => setTimeout(resolve, milliseconds));
    },
    shownAgain: function () {
      return new Promise((resolve) => {
        const onChange = () => {
          if (document.hidden) return;
          document.removeEventListener('visibilitychange', onChange);
          resolve();
        };
        document.addEventListener('visibilitychange', onChange);
      });
    },
  },

  plonko_page_clock_start__deps: ['$PlonkoTime'],
  plonko_page_clock_start: function () {
    PlonkoTime.hop = new MessageChannel();
    PlonkoTime.hiddenSince = document.hidden ? performance.now() : null;
    document.addEventListener('visibilitychange', () => {
      const at = performance.now();
      if (document.hidden && PlonkoTime.hiddenSince === null) {
        PlonkoTime.hiddenSince = at;
      } else if (!document.hidden && PlonkoTime.hiddenSince !== null) {
        PlonkoTime.hiddenTotal += at - PlonkoTime.hiddenSince;
        PlonkoTime.hiddenSince = null;
      }
    });
  },

  plonko_page_clock_now__deps: ['$PlonkoTime'],
  plonko_page_clock_now: function () {
    return PlonkoTime.now();
  },

  // Returns to the program once the page's clock reads the deadline, in milliseconds; while
  // the page is hidden, the clock stands still and the wait waits for it to be shown. The
  // browser has at least one turn of its own in every wait, also after a frame that overran
  // its time: this wait is the only place where the game gives it control, and a page whose
  // frames all ran long would otherwise never paint, take a key or answer at all.
  plonko_wait_until__deps: ['$PlonkoTime'],
  plonko_wait_until: function (deadline) {
    return Asyncify.handleAsync(async () => {
      let turned = false;
      for (;;) {
        if (document.hidden) await PlonkoTime.shownAgain();
        const left = deadline - PlonkoTime.now();
        if (left <= 0) {
          if (!turned) await PlonkoTime.turn();
          return;
        }
        turned = true;
        if (left > PlonkoTime.TIMER_EARLY_BY) {
          await PlonkoTime.sleep(Math.ceil(left - PlonkoTime.TIMER_EARLY_BY));
        } else {
          await PlonkoTime.turn();
        }
      }
    });
  },
});
