#pragma once
// A text block's layout kept from one frame to the next: world texts and labels lay out again
// only when the text, its pixel size, its wrap width, rich-text reading or line spacing changes.
#include <string>

#include "engine/render/TextCache.h"

namespace engine {

class TextLayoutCache {
  public:
    /// The layout of `text` with these settings, from `texts` when any of them changed since the
    /// last call.
    const TextLayout& Get(TextCache& texts, const std::string& text, bool rich, int px, float wrapWidth,
                          float lineSpacing = 1) {
        if (px != px_ || text != text_ || wrapWidth != wrap_ || rich != rich_ || lineSpacing != spacing_) {
            layout_ = texts.Layout(text, rich, px, wrapWidth, lineSpacing);
            text_ = text;
            px_ = px;
            wrap_ = wrapWidth;
            rich_ = rich;
            spacing_ = lineSpacing;
        }
        return layout_;
    }

  private:
    TextLayout layout_;
    std::string text_;
    int px_ = -1;
    float wrap_ = -1;
    bool rich_ = true;
    float spacing_ = 1;
};

}  // namespace engine
