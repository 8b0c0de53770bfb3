// The screen's buttons for a finger (the page's "Left", "Right", "Down", "Turn", "Drop" and
// "Pause"), in the keyboard's own terms: a touch on a button is noted among the page's key
// events as its key's would be (web_keys.hpp), so that the game sees only the keys it knows.
// Left, Right and Down act once at the touch and, held on, every frame, as a held key does;
// Turn, Drop and Pause go down with the touch and come up with it, so they act once. A finger
// that slides off a button, a touch the browser cancels and a hidden page let it go.
#pragma once

namespace touch_controls {

// Starts taking touches on the page's buttons; the page shows them where the main pointer is
// a finger.
void listen();

}  // namespace touch_controls
