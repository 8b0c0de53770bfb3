// The screen's buttons for a finger (the page's "Left", "Right", "Down", "Turn", "Drop" and
// "Pause"), in the keyboard's own terms: a touch on a button is noted among the page's key
// events as its key's would be (web_keys.hpp), so that the game sees only the keys it knows.
// Left, Right and Down act once at the touch, and a touch of up to about a quarter of a second
// is a tap that moves the piece exactly once; held on, they repeat at a pace a finger can stop
// (Left and Right about 10 times a second, Down about 20), each repeat the key held down for
// one frame. The keyboard's keys keep acting every frame they are held: a finger lifts later
// than a key comes up. Turn, Drop and Pause go down with the touch and come up with it, so
// they act once. A finger that slides off a button, a touch the browser cancels, a hidden page
// and a game that stopped on a fault let it go.
#pragma once

namespace touch_controls {

// Starts taking touches on the page's buttons; the page shows them where the main pointer is
// a finger.
void listen();

// Once a frame, before the frame's key events are taken: the held buttons whose repeat is due
// hold their keys down for this frame, and the others let them go.
void pace_holds();

}  // namespace touch_controls
