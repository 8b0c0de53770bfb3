// The capture files' numbered names on Windows, in a working folder whose name is not ASCII:
// the next free number is taken, a file already there is never replaced, and the files are
// where the system's wide-character calls find them.
#include <gtest/gtest.h>

#include <windows.h>

#include <io.h>

#include <string>

#include "numbered_file.hpp"

namespace {

// Runs the test inside a new folder under the system's temporary one, since create_next is given a
// bare name and so writes to the working folder. The process id in the folder's name keeps runs at
// the same time apart.
class InAFolderNamedInManyScripts : public ::testing::Test {
protected:
    void SetUp() override {
        wchar_t temporary[MAX_PATH];
        ASSERT_GT(GetTempPathW(MAX_PATH, temporary), 0u);
        // GetTempPathW's result ends with a backslash, so none is added.
        folder_ = std::wstring{temporary} + L"plonko-d\u00E9p\u00F4t-\u65E5\u672C-" + std::to_wstring(GetCurrentProcessId());
        ASSERT_TRUE(CreateDirectoryW(folder_.c_str(), nullptr)) << GetLastError();
        GetCurrentDirectoryW(MAX_PATH, previous_);
        ASSERT_TRUE(SetCurrentDirectoryW(folder_.c_str()));
    }
    void TearDown() override {
        // The working folder is left first, because Windows does not remove a folder that a
        // process is working in. RemoveDirectoryW takes only an empty one, so the files go before
        // it; a name that was never created merely fails to delete.
        SetCurrentDirectoryW(previous_);
        for (const wchar_t* name : {L"screenshot000.png", L"screenshot001.png", L"screenshot002.png"}) {
            DeleteFileW((folder_ + L"\\" + name).c_str());
        }
        RemoveDirectoryW(folder_.c_str());
    }
    bool exists(const wchar_t* name) const {
        return GetFileAttributesW((folder_ + L"\\" + name).c_str()) != INVALID_FILE_ATTRIBUTES;
    }
    std::wstring folder_;
    wchar_t previous_[MAX_PATH]{};
};

TEST_F(InAFolderNamedInManyScripts, TakesTheNextFreeNumberAndNeverReplacesAFile) {
    const HANDLE there = CreateFileW((folder_ + L"\\screenshot000.png").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                     0, nullptr);
    ASSERT_NE(there, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(there, "kept", 4, &written, nullptr);
    CloseHandle(there);

    // Number 0 is taken, so the search moves on to 1 and leaves next at 2, where the second call
    // begins.
    int next = 0;
    const numbered_file::Created first = numbered_file::create_next("screenshot", ".png", next);
    ASSERT_GE(first.descriptor, 0) << first.errno_value;
    _close(first.descriptor);
    EXPECT_EQ(first.name, "screenshot001.png");
    EXPECT_EQ(next, 2);
    EXPECT_TRUE(exists(L"screenshot001.png"));

    const numbered_file::Created second = numbered_file::create_next("screenshot", ".png", next);
    ASSERT_GE(second.descriptor, 0) << second.errno_value;
    _close(second.descriptor);
    EXPECT_EQ(second.name, "screenshot002.png");

    // Four bytes is the length of "kept": a file emptied or created anew would show another size.
    WIN32_FILE_ATTRIBUTE_DATA kept{};
    ASSERT_TRUE(GetFileAttributesExW((folder_ + L"\\screenshot000.png").c_str(), GetFileExInfoStandard, &kept));
    EXPECT_EQ(kept.nFileSizeLow, 4u) << "the file already there was replaced";
}

}  // namespace
