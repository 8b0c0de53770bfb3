// The desktop's exclusive creation of a capture file (core/numbered_file.hpp).
#include <fcntl.h>

#include "numbered_file.hpp"

namespace numbered_file {

int create_exclusive(const char* name) { return open(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644); }

}  // namespace numbered_file
