// The page's side of the canvas (canvas_element.cpp): the element #screen and its 2D context.
mergeInto(LibraryManager.library, {
  // loading: the page's "Loading…", until the first frame takes its place.
  $PlonkoCanvas: { element: null, context: null, loading: null },

  // 1 with the canvas ready at the size asked for, 0 where the page has no canvas or the
  // browser gives it no 2D context.
  plonko_canvas_open__deps: ['$PlonkoCanvas'],
  plonko_canvas_open: function (width, height, title) {
    const element = document.getElementById('screen');
    if (!element || typeof element.getContext !== 'function') return 0;
    let context = null;
    // Opaque, and desynchronized: a frame handed over goes to the screen without waiting for the
    // page's own next paint, which spares the page's compositor a few frames of its own after
    // each one (about half a per cent of a core at rest, with gravity's two frames a second).
    try {
      context = element.getContext('2d', { alpha: false, desynchronized: true });
    } catch (error) {
      context = null;
    }
    if (!context) return 0;
    if (element.width !== width || element.height !== height) {
      element.width = width;
      element.height = height;
      dispatchEvent(new Event('resize'));  // the page fits the canvas's shown size to it
    }
    document.title = UTF8ToString(title);
    PlonkoCanvas.element = element;
    PlonkoCanvas.context = context;
    PlonkoCanvas.loading = document.getElementById('loading');
    return 1;
  },

  // The pixels are a view of the program's memory, made anew each time: the memory stays,
  // but a view is cheap and can never outlive it.
  plonko_canvas_show__deps: ['$PlonkoCanvas'],
  plonko_canvas_show: function (pixels, width, height) {
    const bytes = new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4);
    PlonkoCanvas.context.putImageData(new ImageData(bytes, width, height), 0, 0);
    if (PlonkoCanvas.loading !== null) {
      PlonkoCanvas.loading.hidden = true;
      PlonkoCanvas.loading = null;
    }
  },

  // The game ends with its canvas: the page's keys, its touch buttons and its capture buttons
  // are no longer the game's.
  plonko_canvas_close__deps: ['$PlonkoCanvas', '$PlonkoKeys', '$PlonkoTouch', '$PlonkoCaptures'],
  plonko_canvas_close: function () {
    PlonkoKeys.stopListening();
    PlonkoTouch.stopListening();
    PlonkoCaptures.withdrawButtons();
    PlonkoCanvas.element = null;
    PlonkoCanvas.context = null;
  },
});
