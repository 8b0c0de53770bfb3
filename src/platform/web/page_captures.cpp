/*
 * Passes each capture call straight to the page's own functions and keeps no state here: nothing
 * comes back, not even whether a recording runs.
 */
#include "page_captures.hpp"

extern "C" {
void plonko_captures_offer_buttons();
void plonko_capture_screenshot();
void plonko_capture_toggle_recording();
void plonko_capture_stop_recording();
}

namespace page_captures {

void offer_buttons() { plonko_captures_offer_buttons(); }

void take_screenshot() { plonko_capture_screenshot(); }

void start_or_stop_recording() { plonko_capture_toggle_recording(); }

void stop_recording() { plonko_capture_stop_recording(); }

}  // namespace page_captures
