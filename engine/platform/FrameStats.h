#pragma once
// What a window run's frames cost, for one log line at the end: frames drawn and their rate, the
// work of a frame (update and drawing, without the wait for the next one) as a mean and its 95th
// percentile, the process's CPU time per frame (every thread), and how long after the start of
// the process the first frame was on screen.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class FrameStats {
  public:
    /// One frame was drawn; its work took `workSeconds`.
    void FrameDrawn(double workSeconds);
    /// Seconds from the process start to the first frame drawn (0 before it).
    double FirstFrameSeconds() const { return firstFrame_; }
    int64_t Frames() const { return frames_; }
    /// "window frames: 600 in 10.0 s (60.0 a second); work per frame 4.1 ms (95 % under 5.3 ms);
    /// CPU per frame 4.6 ms; first frame drawn 180 ms after the start".
    std::string Summary() const;

  private:
    int64_t frames_ = 0;
    double firstFrame_ = 0;
    double firstClock_ = 0, firstCpu_ = 0;  // at the first frame: the rate and CPU count from there
    double lastClock_ = 0, lastCpu_ = 0;
    double workSum_ = 0;
    std::vector<float> work_;  // milliseconds, a bounded sample for the percentile
};

}  // namespace engine
