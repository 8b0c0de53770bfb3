// A fresh empty working directory for a test that saves files, removed again afterwards.
#pragma once

#include <filesystem>
#include <string>

#include <stdlib.h>
#include <unistd.h>

class ScratchDirectory {
public:
    ScratchDirectory() {
        // mkdtemp writes the unique name over the six X characters, so the string has to be
        // modifiable.
        std::string pattern = (std::filesystem::temp_directory_path() / "plonko-layer-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
        // Saved before the switch, because the destructor returns here.
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(path_);
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;
    ~ScratchDirectory() {
        // Leaves the directory before removing it.
        std::filesystem::current_path(previous_);
        std::error_code ignored;
        // The error code overload keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(path_, ignored);
    }

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    std::filesystem::path previous_;
};
