/*
 * Encodes recorded frames on a thread of its own, so that the caller of add copies pixels but does
 * not wait for the encoder. start launches the thread, add queues copies under the lock, and stop
 * lets the queue drain and then joins. A frame that fails to encode ends the thread, and add then
 * returns false.
 */
#include "recording_worker.hpp"

#include <objbase.h>

#include <algorithm>

namespace recording_worker {
namespace {

void copy_into(std::vector<std::uint32_t>& pixels, const canvas::Canvas& picture) {
    pixels.resize(static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height));
    for (int y = 0; y < picture.height; ++y) {
        const std::uint32_t* row = picture.pixels + static_cast<std::ptrdiff_t>(y) * picture.stride;
        std::copy(row, row + picture.width, pixels.begin() + static_cast<std::ptrdiff_t>(y) * picture.width);
    }
}

void encode(Worker& worker) {
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    std::unique_lock<std::mutex> held(worker.lock);
    while (true) {
        worker.wake.wait(held, [&worker] { return worker.stopping || !worker.waiting.empty(); });
        if (worker.waiting.empty()) break;  // stopping, and nothing left to encode
        Frame frame = std::move(worker.waiting.front());
        worker.waiting.pop_front();
        // Encoding runs unlocked, so that add can queue meanwhile; this frame has left the queue,
        // so add cannot overwrite it.
        held.unlock();
        canvas::Canvas picture = worker.shape;
        picture.pixels = frame.pixels.data();
        // copy_into packed the rows, so the source's stride no longer applies.
        picture.stride = picture.width;
        std::string error;
        const bool added = wic_images::add_frame(*worker.recording, picture, frame.seconds, error);
        held.lock();
        if (!added) {
            worker.failed = true;
            worker.waiting.clear();
            break;
        }
    }
    held.unlock();
    CoUninitialize();
}

}  // namespace

void start(Worker& worker, wic_images::Recording& recording, const canvas::Canvas& shape) {
    worker.recording = &recording;
    worker.shape = shape;
    worker.shape.pixels = nullptr;
    worker.waiting.clear();
    worker.stopping = false;
    worker.failed = false;
    // An earlier thread must have been joined by stop first: assigning over a joinable std::thread
    // ends the program.
    worker.thread = std::thread(encode, std::ref(worker));
}

bool add(Worker& worker, const canvas::Canvas& picture, float seconds) {
    {
        const std::lock_guard<std::mutex> held(worker.lock);
        if (worker.failed) return false;
        if (worker.waiting.size() >= QUEUE_LIMIT) {
            // With the queue full, the newest waiting frame takes the new picture and both
            // durations, so that the recording keeps its length: 0.02 and 0.03 seconds become
            // 0.05.
            Frame& newest = worker.waiting.back();
            copy_into(newest.pixels, picture);
            newest.seconds += seconds;
        } else {
            worker.waiting.emplace_back();
            copy_into(worker.waiting.back().pixels, picture);
            worker.waiting.back().seconds = seconds;
        }
    }
    worker.wake.notify_one();
    return true;
}

void stop(Worker& worker) {
    if (!worker.thread.joinable()) return;
    {
        const std::lock_guard<std::mutex> held(worker.lock);
        worker.stopping = true;
    }
    worker.wake.notify_one();
    worker.thread.join();
}

}  // namespace recording_worker
