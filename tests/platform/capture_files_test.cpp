// The files behind F12 and Ctrl+F12, written from a plain pixel buffer: numbered names that
// never replace a file, a PNG that reads back pixel for pixel, a GIF whose frames and delays
// read back as drawn, and failures that are reported instead of crashing.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numeric>
#include <string>

#include "canvas_picture.hpp"
#include "gif_recording.hpp"
#include "image_files.hpp"
#include "numbered_file.hpp"
#include "pixel_buffer.hpp"
#include "scratch_folder.hpp"
#include "screenshot_png.hpp"

namespace {

using test_support::Rgb;

// The stream is a temporary, so it is flushed and closed at the end of the statement and the text
// is in the file before the caller goes on.
void write_file(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

// A small frame with the game's colours in known places.
void draw_sample(PixelBuffer& buffer, int offset) {
    // Clearing first makes the picture depend on offset alone, so a test can draw an earlier frame
    // again and compare it with the one that was recorded.
    canvas::clear(buffer.canvas, BLACK);
    canvas::draw_line(buffer.canvas, 0, 5, 40, 5, DARKGRAY);
    // The one part that moves, which makes consecutive frames differ. The largest offset used
    // here, 29, puts its last column at 36, inside a buffer 48 wide, and rows 10 to 17 never touch
    // the red square at rows 20 to 27.
    canvas::fill_rectangle(buffer.canvas, offset, 10, 8, 8, GREEN);
    canvas::fill_rectangle(buffer.canvas, 30, 20, 8, 8, RED);
    canvas::draw_text(buffer.canvas, "Paused", 2, 28, 10, WHITE);
}

TEST(NumberedFile, TakesTheNextFreeNumberAndNeverReplacesAFile) {
    test_support::ScratchWorkingDirectory directory;
    write_file("screenshot000.png", "an earlier picture");
    write_file("screenshot002.png", "another");
    int next = 0;
    const numbered_file::Created first = numbered_file::create_next("screenshot", ".png", next);
    ASSERT_GE(first.descriptor, 0);
    close(first.descriptor);
    EXPECT_EQ(first.name, "screenshot001.png");
    // The counter carries over between calls: 000 was taken, so the first call used 001 and left 2
    // behind. This call finds 002 taken, uses 003 and leaves 4.
    const numbered_file::Created second = numbered_file::create_next("screenshot", ".png", next);
    ASSERT_GE(second.descriptor, 0);
    close(second.descriptor);
    EXPECT_EQ(second.name, "screenshot003.png");
    EXPECT_EQ(next, 4);
    EXPECT_EQ(test_support::file_contents("screenshot000.png"), "an earlier picture");
    EXPECT_EQ(test_support::file_contents("screenshot002.png"), "another");
}

TEST(NumberedFile, ADirectoryThatTakesNoFilesIsReportedWithTheReason) {
    test_support::ScratchWorkingDirectory directory;
    std::filesystem::create_directory("gone");
    // The process stands inside the folder while it is removed, so creating any file by a relative
    // name fails with ENOENT. The removal has to go through the outer path, since "gone" would now
    // be looked up inside itself.
    std::filesystem::current_path("gone");
    std::filesystem::remove(directory.path() / "gone");
    int next = 0;
    const numbered_file::Created created = numbered_file::create_next("screenrec", ".gif", next);
    EXPECT_EQ(created.descriptor, -1);
    EXPECT_EQ(created.errno_value, ENOENT);
    EXPECT_EQ(created.name, "screenrec000.gif");
}

// A folder, as the file system would answer, in which every number of up to five digits is taken.
int all_five_digit_numbers_taken(const char* name) {
    // Six characters after the prefix tell the widths apart: "screenshot99999.png" gives "99999.",
    // whose dot marks the number as taken, while "screenshot100000.png" gives "100000" and counts
    // as free.
    const std::string digits = std::string(name).substr(std::string("screenshot").size(), 6);
    if (digits.find('.') != std::string::npos) {
        // EEXIST is what an exclusive open sets for a name in use. The search must see it to move
        // on to the next number instead of reporting a failure.
        errno = EEXIST;
        return -1;
    }
    return 1000;  // stands for the new file's descriptor
}

TEST(NumberedFile, WhenEveryNumberOfOneWidthIsTakenTheNextPressStillSaves) {
    int next = 0;
    // The opener is passed in, so no files are made: the search has to get past 99999 without
    // stopping, and 1000 was never opened and must not be closed.
    const numbered_file::Created created =
        numbered_file::create_next("screenshot", ".png", next, all_five_digit_numbers_taken);
    EXPECT_EQ(created.descriptor, 1000);
    EXPECT_EQ(created.name, "screenshot100000.png");
    EXPECT_EQ(next, 100001);
}

TEST(ScreenshotPng, ReadsBackPixelForPixel) {
    test_support::ScratchWorkingDirectory directory;
    PixelBuffer buffer(48, 40);
    draw_sample(buffer, 4);
    const int descriptor = open("shot.png", O_WRONLY | O_CREAT | O_EXCL, 0644);
    std::string error;
    ASSERT_TRUE(screenshot_png::write(descriptor, buffer.canvas, error)) << error;
    const auto picture = test_support::read_png("shot.png");
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(test_support::first_difference(*picture, picture_of(buffer.canvas)), "");
}

TEST(ScreenshotPng, AFullDeviceIsReportedNotIgnored) {
    PixelBuffer buffer(360, 410);
    draw_sample(buffer, 4);
    std::string error;
    // Opening /dev/full succeeds and writing to it fails with ENOSPC, so the failure reported here
    // comes from the writing and not from a bad descriptor.
    EXPECT_FALSE(screenshot_png::write(open("/dev/full", O_WRONLY), buffer.canvas, error));
    EXPECT_FALSE(error.empty());
}

TEST(GifRecording, FramesReadBackAsDrawnWithDelaysThatFollowTheFrameTimes) {
    test_support::ScratchWorkingDirectory directory;
    PixelBuffer buffer(48, 40);
    gif_recording::Recording recording;
    std::string error;
    ASSERT_TRUE(gif_recording::begin(recording, open("rec.gif", O_WRONLY | O_CREAT | O_EXCL, 0644), 48, 40, error))
        << error;
    for (int frame = 0; frame < 30; ++frame) {
        draw_sample(buffer, frame);
        ASSERT_TRUE(gif_recording::add_frame(recording, buffer.canvas, 1.0f / 30.0f, error)) << error;
    }
    const gif_recording::Ending ending = gif_recording::finish(recording);
    ASSERT_TRUE(ending.kept) << ending.failure;
    EXPECT_EQ(ending.failure, "");
    EXPECT_EQ(ending.frames, 30);

    const auto animation = test_support::read_gif("rec.gif");
    ASSERT_TRUE(animation.has_value());
    ASSERT_EQ(animation->frames.size(), 30u);
    // Nothing is drawn after the loop, so the buffer still holds the frame of offset 29, the last
    // one recorded.
    EXPECT_EQ(test_support::first_difference(animation->frames.back(), picture_of(buffer.canvas)), "")
        << "a frame of few colours keeps them exactly";
    // GIF delays are whole hundredths of a second and a thirtieth is 3.33 of them, so single
    // delays must alternate between 3 and 4. Twenty of 3 and ten of 4 make the 100 expected below;
    // always rounding down would give 90.
    for (const int delay : animation->delays) EXPECT_TRUE(delay == 3 || delay == 4) << delay;
    EXPECT_EQ(std::accumulate(animation->delays.begin(), animation->delays.end(), 0), 100)
        << "30 frames at 30 a second last one second";
}

TEST(GifRecording, DelaysCarryTheirRemainderAndFollowLongFrames) {
    gif_recording::Recording recording;
    // The expected delays follow the running total rounded to the nearest hundredth: 3.33, 6.67
    // and 10 become 3, 7 and 10, so the steps are 3, 4 and 3. After the half second the total is
    // 60; 60.4 still rounds to 60, a delay of 0, and 60.8 rounds to 61, a delay of 1.
    EXPECT_EQ(gif_recording::next_delay(recording, 1.0f / 30.0f), 3);
    EXPECT_EQ(gif_recording::next_delay(recording, 1.0f / 30.0f), 4);
    EXPECT_EQ(gif_recording::next_delay(recording, 1.0f / 30.0f), 3);
    EXPECT_EQ(gif_recording::next_delay(recording, 0.5f), 50);
    EXPECT_EQ(gif_recording::next_delay(recording, 0.004f), 0);
    EXPECT_EQ(gif_recording::next_delay(recording, 0.004f), 1);
}

TEST(GifRecording, AFrameOfManyColoursFallsBackToAColourCube) {
    test_support::ScratchWorkingDirectory directory;
    PixelBuffer buffer(32, 32);
    // One pixel for each pair of x and y gives 1024 different colours, more than the 256 a GIF
    // colour table can hold. The largest component is 31 * 8 = 248, so the casts lose nothing.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            canvas::fill_rectangle(buffer.canvas, x, y, 1, 1,
                                   Color{static_cast<unsigned char>(x * 8), static_cast<unsigned char>(y * 8), 200, 255});
    gif_recording::Recording recording;
    std::string error;
    ASSERT_TRUE(gif_recording::begin(recording, open("many.gif", O_WRONLY | O_CREAT | O_EXCL, 0644), 32, 32, error));
    ASSERT_TRUE(gif_recording::add_frame(recording, buffer.canvas, 0.1f, error)) << error;
    ASSERT_TRUE(gif_recording::finish(recording).kept);
    const auto animation = test_support::read_gif("many.gif");
    ASSERT_TRUE(animation.has_value());
    ASSERT_EQ(animation->frames.size(), 1u);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const Rgb shown = animation->frames[0].at(x, y);
            const Rgb drawn = rgb(buffer.at(x, y));
            // Six levels from 0 to 255 lie 51 apart, so the nearest is at most 25.5 away. A red of
            // 128, between 102 and 153, is 25 from the closer one.
            EXPECT_LE(std::abs(shown.r - drawn.r), 26);  // half a step of a six-level cube
            EXPECT_LE(std::abs(shown.g - drawn.g), 26);
            EXPECT_LE(std::abs(shown.b - drawn.b), 26);
        }
    }
}

TEST(GifRecording, AFullDeviceIsReportedAndTheFileStillReleased) {
    gif_recording::Recording recording;
    std::string error;
    EXPECT_FALSE(gif_recording::begin(recording, open("/dev/full", O_WRONLY), 360, 410, error));
    EXPECT_EQ(error, "No space left on device");
    // The failed start has already let go of the file, and finish must still accept such a
    // recording and answer that nothing was kept.
    EXPECT_EQ(recording.file, nullptr);
    EXPECT_FALSE(gif_recording::finish(recording).kept);
}

// The file-size limit stands in for a disk that fills up: writes past it fail with EFBIG (the
// signal the limit would send is ignored meanwhile).
struct FileSizeLimit {
    explicit FileSizeLimit(rlim_t bytes) {
        // This comes before the limit is lowered, because the signal's default action would end
        // the whole test program at the first write past it.
        previous_action = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous);
        rlimit limited = previous;
        // Only the soft limit changes. The hard one stays as it was, so the destructor can raise
        // the soft limit again without privileges.
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    ~FileSizeLimit() {
        // The limit goes back before the signal's action, so no write can meet the low limit with
        // the signal active.
        setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previous_action);
    }
    rlimit previous{};
    void (*previous_action)(int) = SIG_DFL;
};

TEST(GifRecording, ARecordingEndedEarlyKeepsTheFramesRecordedBefore) {
    // Large enough for more than one frame of the sample, which the test checks, and small enough
    // to be reached well within the 1000 frames it tries.
    constexpr rlim_t LIMIT = 6000;
    struct Case {
        const char* what;
        std::string failure;
        std::function<bool(gif_recording::Recording&, PixelBuffer&, std::string&)> next_frame;
    };
    const Case cases[] = {
        {"the disk fills", "File too large",
         [](gif_recording::Recording& recording, PixelBuffer& buffer, std::string& error) {
             // The limit applies to the whole process, so it is held just for this call and is
             // gone again when finish runs.
             const FileSizeLimit limit(LIMIT);
             return gif_recording::add_frame(recording, buffer.canvas, 0.1f, error);
         }},
        {"the window changes size", "the window changed size",
         [](gif_recording::Recording& recording, PixelBuffer& buffer, std::string& error) {
             // Frames 0 to 4 go in at the right size; the sixth call hands over a canvas one pixel
             // wider and has to fail, which leaves five frames.
             if (recording.frames < 5) return gif_recording::add_frame(recording, buffer.canvas, 0.1f, error);
             PixelBuffer larger(buffer.canvas.width + 1, buffer.canvas.height);
             return gif_recording::add_frame(recording, larger.canvas, 0.1f, error);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test_support::ScratchWorkingDirectory directory;
        PixelBuffer buffer(48, 40);
        gif_recording::Recording recording;
        std::string error;
        ASSERT_TRUE(gif_recording::begin(recording, open("rec.gif", O_WRONLY | O_CREAT | O_EXCL, 0644), 48, 40, error));
        int added = 0;
        for (int frame = 0; frame < 1000; ++frame) {
            draw_sample(buffer, frame % 30);
            if (!c.next_frame(recording, buffer, error)) break;
            ++added;
        }
        EXPECT_EQ(error, c.failure);
        ASSERT_GT(added, 1);
        draw_sample(buffer, 0);
        // This frame has the right size and no limit is in force, so it is refused only if the
        // recording remembers its failure. The error text was checked before this call because the
        // same string is passed in again.
        EXPECT_FALSE(gif_recording::add_frame(recording, buffer.canvas, 0.1f, error)) << "no frame after the failure";

        const gif_recording::Ending ending = gif_recording::finish(recording);
        EXPECT_TRUE(ending.kept);
        EXPECT_EQ(ending.frames, added);
        EXPECT_EQ(ending.failure, c.failure);
        const auto animation = test_support::read_gif("rec.gif");
        ASSERT_TRUE(animation.has_value()) << "not a complete GIF";
        ASSERT_EQ(animation->frames.size(), static_cast<std::size_t>(added));
        // The buffer has since been drawn over, so the last frame that went in is drawn again:
        // with five added, that is the frame of offset 4.
        draw_sample(buffer, (added - 1) % 30);
        EXPECT_EQ(test_support::first_difference(animation->frames.back(), picture_of(buffer.canvas)), "");
        EXPECT_LE(std::filesystem::file_size("rec.gif"), LIMIT);
    }
}

}  // namespace
