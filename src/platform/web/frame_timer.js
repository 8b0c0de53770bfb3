// The page's side of the frame timer (frame_timer.cpp): the page's clock, which stands still
// while the page is hidden and, once it is shown again, until the player goes on, and the wait
// until a time on it.
//   PlonkoTime.read()     the browser's clock less the time it stood, as the browser gives it
//   PlonkoTime.now()      the page's clock: that reading, read for the step it counts in
//   PlonkoTime.goOn()     the player's first tap, key or gamepad button after the page came
//                         back: the clock goes on, and the event is the page's alone
//   plonko_wait_until     the frame's wait: the timer armed as the frame began, then what is
//                         left of the wait, by a timer or by turns of the event loop
// What each engine does with it, and what it costs at rest, is in docs/costs.md.
mergeInto(LibraryManager.library, {
  $PlonkoTime: {
    hiddenTotal: 0,     // milliseconds the clock stood before the present stretch
    hiddenSince: null,  // when the page was hidden, while the clock stands
    // Hidden with the game running, the page waits for the player once it is shown again, under
    // the line #go-on: the player's eyes are still finding the game. A page first shown after it
    // loaded hidden has had no game in view, and goes on as soon as it shows.
    awaitingPlayer: false,
    goOnLine: null,
    // The frame's wait, while the clock stands: what goes on with it once the clock moves again.
    whenGoing: null,
    hop: null,          // the channel of the page's messages to itself
    // The step of the browser's clock, in milliseconds. Firefox ESR and WebKitGTK count whole
    // milliseconds (Firefox rounds a reading to either neighbour, at a point of its own within
    // each millisecond); Chromium counts tenths, which the clock takes as no step at all. It is
    // taken as whole until the clock first reads a fraction.
    step: 1,
    // The deadline the last wait ended at, and the page's first reading after it: the frame's
    // start, from which the next frame's length is known.
    reached: -Infinity,
    frameStart: null,
    // The reading at which the last wait saw its deadline reached, until the frame reads the
    // clock: the frame starts when its wait ends, not a few tenths of a millisecond later, once
    // the program has been wound back into its frame loop.
    woke: null,
    // The timer that the wait armed as the frame began, for the frame's end:
    // { at: the reading when it was set, ms, fired, timer, then: what the wait does once it fires }.
    armed: null,
    // A browser's timer counts whole milliseconds from the moment it is set, and fires a few
    // tenths of a millisecond late (0.2 to 0.4, in each of the three engines): so the timer for
    // a frame is set as the frame begins, for its length less this much, 33 ms for 1/30 s, and
    // wakes the page about when the frame ends. Set at the frame's wait instead, after the
    // frame's work, it would be rounded up to the next whole millisecond, and each frame made
    // longer by that fraction of a millisecond and the timer's own lateness (29.5 frames a
    // second in Chromium).
    TIMER_EARLY_BY: 0.4,

    read: function () {
      const at = performance.now();
      return at - PlonkoTime.hiddenTotal - (PlonkoTime.hiddenSince === null ? 0 : at - PlonkoTime.hiddenSince);
    },
    // Where the browser counts whole milliseconds, a reading is taken as the earliest time it
    // may stand for, a step before it, but no earlier than the deadline last reached: a wait
    // that ends on the first reading at or past its deadline has its next frame start at that
    // deadline. Without it, each frame would last a whole number of milliseconds by this clock,
    // and so 34 ms where 1/30 s is 33.33. The page's clock is then at most a step behind the
    // browser's, never ahead of it, and only goes forward.
    now: function () {
      const reading = PlonkoTime.woke ?? PlonkoTime.read();
      PlonkoTime.woke = null;
      if (Math.abs(reading - Math.round(reading)) > 1e-6) PlonkoTime.step = 0;
      const time = Math.max(reading - PlonkoTime.step, PlonkoTime.reached);
      if (PlonkoTime.frameStart === null) PlonkoTime.frameStart = time;
      return time;
    },
    // A turn of the page's event loop, then `then`: a message to the page itself, which comes back
    // at once. The timer set after it is not counted as nested in the timers before it (the
    // browser makes the short timers of a deep nest last 4 ms). In WebKitGTK such a message goes
    // through the browser's network process: one a frame costs about 5 % of a core, so the wait
    // turns only where the clock reads fractions, or where it must give the browser a turn at
    // all.
    turn: function (then) {
      PlonkoTime.hop.port1.onmessage = then;
      PlonkoTime.hop.port2.postMessage(0);
    },
    // The wait goes on by callbacks, not by promises: it runs 30 times a second also at rest, and
    // each promise would be one more allocation and one more microtask in every frame.
    sleep: function (milliseconds, then) {
      setTimeout(then, milliseconds);
    },
    arm: function (milliseconds) {
      const armed = { at: PlonkoTime.read(), ms: milliseconds, fired: false, timer: null, then: null };
      armed.timer = setTimeout(() => {
        armed.fired = true;
        const then = armed.then;
        armed.then = null;
        if (then !== null) then();
      }, milliseconds);
      PlonkoTime.armed = armed;
    },
    disarm: function () {
      if (PlonkoTime.armed !== null) clearTimeout(PlonkoTime.armed.timer);
      PlonkoTime.armed = null;
    },
    standing: function () {
      return document.hidden || PlonkoTime.awaitingPlayer;
    },
    // The clock moves again from where it stood, and the wait goes on.
    go: function () {
      if (PlonkoTime.hiddenSince !== null) {
        PlonkoTime.hiddenTotal += performance.now() - PlonkoTime.hiddenSince;
        PlonkoTime.hiddenSince = null;
      }
      const then = PlonkoTime.whenGoing;
      PlonkoTime.whenGoing = null;
      if (then !== null) then();
    },
    // Says whether the event, a key, a touch or a gamepad's button, went on: the caller then
    // keeps it from the game.
    goOn: function () {
      if (!PlonkoTime.awaitingPlayer || document.hidden) return false;
      PlonkoTime.awaitingPlayer = false;
      if (PlonkoTime.goOnLine !== null) PlonkoTime.goOnLine.hidden = true;
      PlonkoTime.go();
      return true;
    },
  },

  plonko_page_clock_start__deps: ['$PlonkoTime'],
  plonko_page_clock_start: function () {
    PlonkoTime.hop = new MessageChannel();
    PlonkoTime.hiddenSince = document.hidden ? performance.now() : null;
    PlonkoTime.goOnLine = document.getElementById('go-on');
    document.addEventListener('visibilitychange', () => {
      if (document.hidden) {
        if (PlonkoTime.hiddenSince === null) PlonkoTime.hiddenSince = performance.now();
        // A game that stopped on a fault has nothing to go on with.
        if (ABORT) return;
        PlonkoTime.awaitingPlayer = true;
        if (PlonkoTime.goOnLine !== null) PlonkoTime.goOnLine.hidden = false;
      } else if (!PlonkoTime.awaitingPlayer) {
        PlonkoTime.go();
      }
    });
    // A tap or a click on the game goes on too; the canvas takes no other.
    const stage = document.getElementById('stage');
    if (stage) stage.addEventListener('pointerdown', () => PlonkoTime.goOn());
  },

  plonko_page_clock_now__deps: ['$PlonkoTime'],
  plonko_page_clock_now: function () {
    return PlonkoTime.now();
  },

  // Returns to the program once the page's clock reads the deadline, in milliseconds; while
  // the page is hidden, and once shown again until the player goes on, the clock stands still
  // and the wait waits for it to move again. The browser has at least one turn of its own in
  // every wait, also after a frame that overran its time: this wait is the only place where the
  // game gives it control, and a page whose frames all ran long would otherwise never paint,
  // take a key or answer at all.
  // What is left after the armed timer, where the clock counts whole milliseconds, is waited
  // by a timer to the reading that reaches the deadline, a millisecond: turns of the event loop
  // would keep the browser busy all that time (two thirds of a millisecond a frame, on
  // average, in Firefox ESR). Where it counts fractions, a timer to just before the deadline
  // and then turns of the event loop wait it, seldom more than one.
  plonko_wait_until__deps: ['$PlonkoTime'],
  plonko_wait_until: function (deadline) {
    return Asyncify.handleSleep((wakeUp) => {
      const start = PlonkoTime.frameStart;
      let turned = false;
      const done = () => {
        PlonkoTime.reached = Math.max(PlonkoTime.reached, deadline);
        PlonkoTime.frameStart = null;
        // The next frame is most likely as long as this one was meant to be.
        if (start !== null && deadline > start) {
          PlonkoTime.arm(Math.max(0, Math.ceil(deadline - start - PlonkoTime.TIMER_EARLY_BY)));
        }
        wakeUp();
      };
      const look = () => {
        if (PlonkoTime.standing()) {
          PlonkoTime.disarm();
          PlonkoTime.whenGoing = look;
          return;
        }
        const reading = PlonkoTime.read();
        const left = deadline - reading;
        if (left <= 0) {
          if (turned) PlonkoTime.woke = reading;
          PlonkoTime.disarm();
          if (turned) done();
          else PlonkoTime.turn(done);
          return;
        }
        turned = true;
        // A timer set now: to the reading that reaches the deadline where the clock counts whole
        // milliseconds, else to just before it; none, but a turn, for the last fraction.
        const whole = PlonkoTime.step > 0;
        const ms = whole ? Math.ceil(left) : Math.ceil(left - PlonkoTime.TIMER_EARLY_BY);
        const armed = PlonkoTime.armed;
        if (armed !== null && !armed.fired && armed.at + armed.ms <= reading + ms) {
          armed.then = look;
        } else if (whole || left > PlonkoTime.TIMER_EARLY_BY) {
          // A timer set in a timer's own turn is nested in it, and the browser makes a short
          // nested timer last at least 4 ms: a turn of the event loop comes first.
          const nested = armed !== null && armed.fired;
          PlonkoTime.disarm();
          if (nested && ms < 4) PlonkoTime.turn(() => PlonkoTime.sleep(ms, look));
          else PlonkoTime.sleep(ms, look);
        } else {
          PlonkoTime.disarm();
          PlonkoTime.turn(look);
        }
      };
      look();
    });
  },
});
