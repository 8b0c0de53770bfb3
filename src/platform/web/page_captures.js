// The page's side of the captures (page_captures.cpp): the picture and the video are the
// browser's own encoders' work, and each file is handed over as a download.
mergeInto(LibraryManager.library, {
  $PlonkoCaptures: {
    nextScreenshot: 0,
    nextRecording: 0,
    recorder: null,  // the recording in progress
    buttons: null,   // what takes the buttons' handlers off again, while they are offered
    canvas: function () {
      return document.getElementById('screen');
    },
    numbered: function (stem, number, extension) {
      return stem + String(number).padStart(3, '0') + extension;
    },
    download: function (blob, name) {
      const link = document.createElement('a');
      link.href = URL.createObjectURL(blob);
      link.download = name;
      link.click();
      // The download has begun by the time the page runs its next tasks; the link is let go later.
      setTimeout(() => URL.revokeObjectURL(link.href), 10000);
    },
    screenshot: function () {
      const name = PlonkoCaptures.numbered('screenshot', PlonkoCaptures.nextScreenshot++, '.png');
      PlonkoCaptures.canvas().toBlob((blob) => {
        if (blob === null) {
          console.log('WARNING: screenshot not saved: the browser could not encode ' + name);
          return;
        }
        PlonkoCaptures.download(blob, name);
        console.log('INFO: screenshot saved: ' + name);
      }, 'image/png');
    },
    startRecording: function () {
      const type = 'video/webm';
      if (typeof MediaRecorder !== 'function' || !MediaRecorder.isTypeSupported(type)) {
        console.log('WARNING: recording not started: this browser cannot record the canvas as ' + type);
        return;
      }
      // The browser may still refuse, to capture the canvas or to record what it captures; the
      // game goes on without a recording (an error thrown here would end the game's loop).
      let recorder;
      try {
        recorder = new MediaRecorder(PlonkoCaptures.canvas().captureStream(30), { mimeType: type });
      } catch (error) {
        console.log('WARNING: recording not started: the browser refused to record the canvas (' +
                    (error && error.name ? error.name + ': ' + error.message : String(error)) + ')');
        return;
      }
      const name = PlonkoCaptures.numbered('screenrec', PlonkoCaptures.nextRecording++, '.webm');
      const chunks = [];
      recorder.ondataavailable = (event) => chunks.push(event.data);
      recorder.onstop = () => {
        PlonkoCaptures.download(new Blob(chunks, { type: type }), name);
        console.log('INFO: recording saved: ' + name);
      };
      recorder.start();
      PlonkoCaptures.drawAgain();
      PlonkoCaptures.recorder = recorder;
      PlonkoCaptures.pressed(true);
      addEventListener('beforeunload', PlonkoCaptures.askBeforeLeaving);
      console.log('INFO: recording started: ' + name);
    },
    // The canvas hands its stream a frame only when something is drawn on it, and the game draws
    // only a picture that changed: what it shows is drawn again as the recording starts, so that
    // the recording begins with it even while no new frame comes (the game paused, or its frames
    // late on a busy machine), instead of beginning late or holding no frame at all.
    drawAgain: function () {
      const canvas = PlonkoCaptures.canvas();
      const context = canvas.getContext('2d');  // the game's own, as it made it
      context.putImageData(context.getImageData(0, 0, canvas.width, canvas.height), 0, 0);
    },
    stopRecording: function () {
      if (PlonkoCaptures.recorder === null) return;
      PlonkoCaptures.recorder.stop();
      PlonkoCaptures.recorder = null;
      PlonkoCaptures.pressed(false);
      removeEventListener('beforeunload', PlonkoCaptures.askBeforeLeaving);
    },
    // A recording is saved only when it stops: leaving the page while one runs would lose it,
    // so the browser asks its own question first.
    askBeforeLeaving: function (event) {
      event.preventDefault();
      event.returnValue = '';  // what some browsers still look at instead
    },
    toggleRecording: function () {
      if (PlonkoCaptures.recorder === null) {
        PlonkoCaptures.startRecording();
      } else {
        PlonkoCaptures.stopRecording();
      }
    },
    // Once the game has ended, the buttons capture nothing more.
    withdrawButtons: function () {
      if (PlonkoCaptures.buttons === null) return;
      PlonkoCaptures.buttons.abort();
      PlonkoCaptures.buttons = null;
      for (const id of ['screenshot', 'record']) {
        const button = document.getElementById(id);
        if (button) button.disabled = true;
      }
    },
    // The "Record" button shows whether a recording is in progress.
    pressed: function (recording) {
      const button = document.getElementById('record');
      if (button) button.setAttribute('aria-pressed', recording ? 'true' : 'false');
    },
  },

  // Each button does its capture and hands the keyboard's focus back to the canvas, so that
  // Space does not press the button again.
  plonko_captures_offer_buttons__deps: ['$PlonkoCaptures'],
  plonko_captures_offer_buttons: function () {
    PlonkoCaptures.buttons = new AbortController();
    const offer = (id, capture) => {
      const button = document.getElementById(id);
      if (!button) return;
      button.disabled = false;
      button.addEventListener('click', () => {
        capture();
        PlonkoCaptures.canvas().focus({ preventScroll: true });
      }, { signal: PlonkoCaptures.buttons.signal });
    };
    offer('screenshot', PlonkoCaptures.screenshot);
    offer('record', PlonkoCaptures.toggleRecording);
  },

  plonko_capture_screenshot__deps: ['$PlonkoCaptures'],
  plonko_capture_screenshot: function () {
    PlonkoCaptures.screenshot();
  },

  plonko_capture_toggle_recording__deps: ['$PlonkoCaptures'],
  plonko_capture_toggle_recording: function () {
    PlonkoCaptures.toggleRecording();
  },

  plonko_capture_stop_recording__deps: ['$PlonkoCaptures'],
  plonko_capture_stop_recording: function () {
    PlonkoCaptures.stopRecording();
  },
});
