// A file descriptor this process holds until it goes out of scope, and the two ways the helpers
// get one. Both are opened close-on-exec: a child keeps only what it is started with.
#pragma once

#include <unistd.h>

#include <string>
#include <utility>

namespace test_support {

class Descriptor {
public:
    explicit Descriptor(int value = -1) : value_(value) {}
    Descriptor(Descriptor&& other) noexcept : value_(other.release()) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        if (this != &other) {
            if (value_ >= 0) close(value_);
            value_ = other.release();
        }
        return *this;
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (value_ >= 0) close(value_);
    }

    int get() const { return value_; }
    int release() { return std::exchange(value_, -1); }

private:
    int value_;
};

// The file opened with the flags (created with mode 0644); throws std::system_error.
Descriptor open_file(const std::string& path, int flags);

// A pipe's reading and writing ends; throws std::system_error.
std::pair<Descriptor, Descriptor> open_pipe();

}  // namespace test_support
