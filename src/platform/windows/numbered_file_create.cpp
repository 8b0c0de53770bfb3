// Windows' exclusive creation of a capture file (core/numbered_file.hpp), through the C
// library's wide-character open: the name is relative, and the system resolves it against a
// working folder whose path may be in any script.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <string>

#include "numbered_file.hpp"

namespace numbered_file {

int create_exclusive(const char* name) {
    std::wstring wide_name;
    for (const char* at = name; *at != '\0'; ++at) wide_name.push_back(static_cast<unsigned char>(*at));  // ASCII names
    return _wopen(wide_name.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
}

}  // namespace numbered_file
