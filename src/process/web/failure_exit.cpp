// In the browser the failure goes to the console's error stream, after the program's name, and
// the message takes the canvas's place on the page, where the player looks (the page's element
// #message).
#include "failure_exit.hpp"

#include <emscripten.h>

namespace {

EM_JS(void, show_failure, (const char* message), {
    const text = UTF8ToString(message);
    console.error('plonko: ' + text);
    const shown = document.getElementById('message');
    const canvas = document.getElementById('screen');
    if (shown) {
        shown.textContent = text;
        shown.hidden = false;
    }
    if (canvas) canvas.hidden = true;
});

}  // namespace

void print_failure(const char* message) { show_failure(message); }
