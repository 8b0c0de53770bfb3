// A recording's encoding on a thread of its own, so that the game's frames keep their pace
// whatever the encoder takes for one (Wine's GIF encoder takes longer than a frame). The game
// hands each frame's pixels over and goes on; the thread encodes them in order. When it falls
// behind by QUEUE_LIMIT frames, the newest frame waiting takes the next one's picture and adds
// its length: the recording then shows fewer pictures, each as long as the game showed it, and
// its length stays the game's.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "canvas.hpp"
#include "wic_images.hpp"

namespace recording_worker {

inline constexpr std::size_t QUEUE_LIMIT = 4;

struct Frame {
    std::vector<std::uint32_t> pixels;  // width by height, one row after another
    float seconds = 0.0f;
};

struct Worker {
    std::thread thread;
    std::mutex lock;
    std::condition_variable wake;
    std::deque<Frame> waiting;  // under lock
    bool stopping = false;      // under lock
    bool failed = false;        // under lock: the encoder refused a frame, and takes no more
    wic_images::Recording* recording = nullptr;
    canvas::Canvas shape;  // the recording's width, height and pixel layout
};

// Starts encoding into the recording, begun already, frames shaped as the canvas.
void start(Worker& worker, wic_images::Recording& recording, const canvas::Canvas& shape);

// Hands the canvas over, shown for the given time; false once the encoder has failed.
bool add(Worker& worker, const canvas::Canvas& picture, float seconds);

// Encodes what is waiting, then ends the thread; the recording can then be finished.
void stop(Worker& worker);

}  // namespace recording_worker
