/*
 * Makes uniquely named temporary folders that are removed with their contents, lets one serve as
 * the process's working directory for a while, and reads files whole.
 */
#include "scratch_folder.hpp"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace test_support {

ScratchFolder::ScratchFolder(const std::string& stem) {
    std::string pattern = (std::filesystem::temp_directory_path() / (stem + "-XXXXXX")).string();
    // Writes the final name over the X's in place, so pattern holds the real path afterwards.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error(std::string{"mkdtemp: "} + std::strerror(errno));
    path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

ScratchWorkingDirectory::ScratchWorkingDirectory() : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder_.path());
}

// This body runs before folder_ is destroyed, so the process has left the folder when it is
// removed.
ScratchWorkingDirectory::~ScratchWorkingDirectory() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
}

// A file that cannot be opened gives an empty string, just as an empty one does.
std::string file_contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace test_support
