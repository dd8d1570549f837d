#pragma once
// No window, no sound: frames of exactly 1/60 s, as fast as the machine allows.
#include <deque>

#include "engine/core/App.h"

namespace engine {

class HeadlessPlatform : public Platform {
public:
    void PumpEvents(std::vector<AppEvent>& events, bool& quit) override {
        while (!queued_.empty()) {
            events.push_back(queued_.front());
            queued_.pop_front();
        }
        quit = quit || closeRequested_;
    }
    float NextFrameSeconds() override { return 1.0f / 60.0f; }
    bool Deterministic() const override { return true; }

    /// Delivers an application notification at the start of the next frame (scripts, tests).
    void Queue(AppEvent e) { queued_.push_back(e); }
    void RequestClose() { closeRequested_ = true; }

private:
    std::deque<AppEvent> queued_;
    bool closeRequested_ = false;
};

}  // namespace engine
