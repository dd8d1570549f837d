#pragma once
// Text standing in the world (prices over link points, timers over chests). `fontSize` is the
// height of a line in world units; `alignment` says which point of the text block sits at the
// object's position (MiddleCenter: the block's centre).
#include <string>

#include "engine/render/RenderItem.h"
#include "engine/render/TextCache.h"
#include "engine/render/TextLayoutCache.h"

namespace engine {

class WorldText : public RenderItem {
  public:
    std::string text;
    float fontSize = 0.4f;
    Color color;
    TextAlign alignment = TextAlign::MiddleCenter;
    bool richText = true;
    /// Lines wrap at this width in world units; 0: no wrapping.
    float wrapWidth = 0;

    void Draw(const WorldView& view) override;

  private:
    TextLayoutCache layout_;
};

/// Draws a laid-out text block with its top-left corner at `topLeft` (device pixels), each line
/// placed by `align` within `boxWidth`, scaled by `scale` (layout pixels to device pixels).
void DrawTextLayout(DrawDevice& device, TextCache& texts, const TextLayout& layout, Vec2 topLeft,
                    float boxWidth, TextAlign align, Color color, float scale = 1);

}  // namespace engine
