#pragma once
// No window, no sound: frames of exactly 1/60 s, as fast as the machine allows. Input comes from
// code (the script driver pushes touches and keys into the front end's Input). With a front end
// attached, a screenshot draws the scene through an off-screen software renderer; nothing is
// drawn otherwise, so a run stays as fast and as repeatable as without one.
#include <string>

#include "engine/platform/App.h"

namespace engine {

class FrontEnd;

class HeadlessPlatform : public Platform {
  public:
    HeadlessPlatform() = default;
    explicit HeadlessPlatform(FrontEnd* front) : front_(front) {}

    /// No window, so no events: scripts deliver the application notifications to the scene.
    void PumpEvents(std::vector<AppEvent>& events, bool& quit) override {}
    float NextFrameSeconds() override { return 1.0f / 60.0f; }
    bool Deterministic() const override { return true; }
    /// Draws the scene off-screen at the front end's screen size and writes it as PNG.
    bool SaveScreenshot(const std::string& path, std::string& error) override;

  private:
    FrontEnd* front_ = nullptr;
};

}  // namespace engine
