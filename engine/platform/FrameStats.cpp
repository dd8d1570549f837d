/*
 * Gathers time and CPU figures as frames are drawn and turns them into one line of text.
 * FrameDrawn keeps running sums and the latest clock readings; Summary only reads them, so it can
 * be called at any point of a run.
 */
#include "engine/platform/FrameStats.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace engine {

namespace {
// Set while the program loads, before main: close enough to the process start.
const std::chrono::steady_clock::time_point kProcessStart = std::chrono::steady_clock::now();

double SinceStart() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - kProcessStart).count();
}
double CpuSeconds() {
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

// Bounds the memory of a long run: at 60 frames a second the percentile covers about the first 28
// minutes, while the mean goes on counting every later frame.
constexpr size_t kSampleLimit = 100000;
}  // namespace

void FrameStats::FrameDrawn(double workSeconds) {
    const double now = SinceStart();
    if (frames_ == 0) {
        firstFrame_ = now;
        firstClock_ = now;
        firstCpu_ = CpuSeconds();
    } else {
        // The first frame carries the loading; the figures count from the frame after it.
        workSum_ += workSeconds;
        if (work_.size() < kSampleLimit) work_.push_back(static_cast<float>(workSeconds * 1000));
    }
    lastClock_ = now;
    lastCpu_ = CpuSeconds();
    ++frames_;
}

std::string FrameStats::Summary() const {
    char line[320];
    if (frames_ < 2) {
        std::snprintf(line, sizeof line, "window frames: %lld", static_cast<long long>(frames_));
        return line;
    }
    // Two drawn frames make one interval, so rates divide by one less than the frames drawn.
    const int64_t counted = frames_ - 1;
    const double span = std::max(1e-9, lastClock_ - firstClock_);
    std::vector<float> sorted = work_;
    // 599 samples give index 569; a single sample gives index 0.
    const size_t at = std::min(sorted.size() - 1, sorted.size() * 95 / 100);
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<long>(at), sorted.end());
    std::snprintf(line, sizeof line,
                  "window frames: %lld in %.1f s (%.1f a second); work per frame %.2f ms (95 %% under "
                  "%.2f ms); CPU per frame %.2f ms; first frame drawn %.0f ms after the start",
                  static_cast<long long>(counted), span, counted / span, workSum_ / counted * 1000,
                  sorted[at], (lastCpu_ - firstCpu_) / counted * 1000, firstFrame_ * 1000);
    return line;
}

}  // namespace engine
