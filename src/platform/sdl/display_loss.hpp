// A display that goes away under the game: the X server or the Wayland compositor dies, or
// another program destroys the game's window. Xlib's own handlers would end the process on the
// spot, with status 1, its own text, and a recording cut off without its end; on Wayland the
// system library would crash or spin. The layer's handlers leave cleanly instead: a recording in
// progress is finished into a valid file, standard error says what happened in the program's own
// words, and the program ends with its failure status, 101. The window is not closed (there is
// nothing left to close it on), so no "window closed" line is written.
//
// The system library keeps no handler of its own for a lost connection, and it chains its
// protocol error handler to the one in place when it opens the display; so these go in before
// it opens the display and come out after it has closed it. On Wayland the handler is the
// library's own wait on the compositor, which the program defines in front of the Wayland
// client library's: one that fails while the handlers are in place leaves as above.
#pragma once

struct SDL_Window;
namespace window_captures {
struct Captures;
}

namespace display_loss {

// What the handlers find when Xlib calls them, handed in at install: the window and the
// captures, where the layer keeps them. The handlers that were in place before, put back by
// remove: Xlib's own, as a rule. Kept as plain function pointers so that no Xlib type shows here.
struct Watch {
    bool installed = false;
    bool window_opening = false;                    // from install until the window is open
    SDL_Window* const* window = nullptr;            // made after install, so asked where it is kept
    window_captures::Captures* captures = nullptr;  // a recording there is finished on the way out
    void (*previous_error_handler)() = nullptr;
    void (*previous_io_error_handler)() = nullptr;
};

// Installs the handlers, for a window that is about to open and kept at window; harmless when
// they are in place already. A display lost while the window opens is a window that could not
// be created: the warning that says why waits for the reader of standard output, standard
// error gets the message of a missing window, and the program ends with 101 at once.
void install(Watch& watch, SDL_Window* const& window, window_captures::Captures& captures);

// The window is open: from now on a lost display ends the game as described above.
void window_opened(Watch& watch);

// A Wayland compositor gives no such call: the library turns a broken connection into a quit
// request. Asked at every close request; leaves as above when the connection is gone.
void leave_if_connection_lost(SDL_Window* window);

// Puts the previous handlers back; harmless when nothing is installed.
void remove(Watch& watch);

}  // namespace display_loss
