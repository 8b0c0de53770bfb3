// Standard output caught in a file for the span of a test step, to read the layer's log lines.
#pragma once

#include <cstdio>
#include <string>

#include <unistd.h>

class CapturedStdout {
public:
    CapturedStdout() {
        std::fflush(stdout);
        saved_ = dup(STDOUT_FILENO);
        file_ = std::tmpfile();
        dup2(fileno(file_), STDOUT_FILENO);
    }
    CapturedStdout(const CapturedStdout&) = delete;
    CapturedStdout& operator=(const CapturedStdout&) = delete;
    ~CapturedStdout() {
        finish();
        std::fclose(file_);
    }

    // Everything written so far; standard output goes back to where it was.
    std::string finish() {
        if (saved_ >= 0) {
            std::fflush(stdout);
            dup2(saved_, STDOUT_FILENO);
            close(saved_);
            saved_ = -1;
        }
        std::string text;
        std::rewind(file_);
        char chunk[4096];
        std::size_t got = 0;
        while ((got = std::fread(chunk, 1, sizeof chunk, file_)) > 0) text.append(chunk, got);
        return text;
    }

private:
    int saved_ = -1;
    std::FILE* file_ = nullptr;
};
