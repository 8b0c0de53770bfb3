#include "page_captures.hpp"

extern "C" {
void plonko_captures_offer_buttons();
void plonko_capture_screenshot();
void plonko_capture_toggle_recording();
void plonko_capture_stop_recording();
}

namespace page_captures {

void offer_buttons() { plonko_captures_offer_buttons(); }

void handle_capture_keys(const keyboard::Keyboard& keys) {
    switch (keyboard::capture_asked(keys)) {
        case keyboard::CaptureAsked::screenshot: plonko_capture_screenshot(); break;
        case keyboard::CaptureAsked::recording: plonko_capture_toggle_recording(); break;
        case keyboard::CaptureAsked::nothing: break;
    }
}

void stop_recording() { plonko_capture_stop_recording(); }

}  // namespace page_captures
