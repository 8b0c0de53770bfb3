// Fresh empty folders for tests that write files, removed with everything in them afterwards.
#pragma once

#include <filesystem>
#include <string>

namespace test_support {

// A new empty folder under the system's temporary folder, named after the given stem.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& stem = "plonko-test");
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder();

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// A scratch folder that is the working directory for as long as it lives.
class ScratchWorkingDirectory {
public:
    ScratchWorkingDirectory();
    ScratchWorkingDirectory(const ScratchWorkingDirectory&) = delete;
    ScratchWorkingDirectory& operator=(const ScratchWorkingDirectory&) = delete;
    ~ScratchWorkingDirectory();

    const std::filesystem::path& path() const { return folder_.path(); }

private:
    ScratchFolder folder_;
    std::filesystem::path previous_;
};

// The whole content of a file; empty when it cannot be read.
std::string file_contents(const std::filesystem::path& path);

}  // namespace test_support
