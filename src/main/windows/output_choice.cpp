/*
 * Picks a stream's destination by precedence: a usable given handle wins even with a console
 * attached.
 */
#include "output_choice.hpp"

namespace output_choice {

Source source_for(bool given_handle_usable, bool parent_console_attached) {
    if (given_handle_usable) return Source::as_given;
    return parent_console_attached ? Source::parent_console : Source::dropped;
}

}  // namespace output_choice
