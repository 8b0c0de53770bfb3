/*
 * Passes pointer and length, as a string_view need not end in zero.
 */
#include "page_texts.hpp"

extern "C" {
void plonko_texts_tell(const char* lines, int length);
}

namespace page_texts {

void tell(std::string_view lines) { plonko_texts_tell(lines.data(), static_cast<int>(lines.size())); }

}  // namespace page_texts
