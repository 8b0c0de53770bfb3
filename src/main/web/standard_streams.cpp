// In the browser the standard streams are the console's: there is no descriptor to open and no
// pipe to break, and every line goes out whole (src/process/web/console_output.cpp).
#include "standard_streams.hpp"

void prepare_standard_streams() {}
