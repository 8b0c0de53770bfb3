// The captures in the browser: F12 or the page's "Screenshot" button downloads the canvas as
// screenshot000.png, screenshot001.png, ... through the browser's own PNG encoder; Ctrl+F12 or
// the "Record" button starts and stops a recording of the canvas, through the browser's own
// video encoder, downloaded as screenrec000.webm, ... when it stops. The numbers count within
// the page's visit. A capture that the browser cannot make says so in a warning and the game
// goes on.
#pragma once

namespace page_captures {

// Lets the page's buttons take captures of the canvas.
void offer_buttons();

// Downloads the canvas as the next screenshot file.
void take_screenshot();

// Starts a recording of the canvas, or stops the one in progress and downloads it.
void start_or_stop_recording();

// Stops the recording in progress, if there is one, and downloads it.
void stop_recording();

}  // namespace page_captures
