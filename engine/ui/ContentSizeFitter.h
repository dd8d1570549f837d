#pragma once
// Sizes its rectangle to its content on each layout pass: the grid layout on the same object, else
// the text label, else the image's picture.
#include "engine/core/Component.h"

namespace engine {

class ContentSizeFitter : public Component {
  public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    /// Resizes now (the layout pass does it every frame).
    void Fit();
};

}  // namespace engine
