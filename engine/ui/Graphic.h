#pragma once
// The base of widgets that draw (Image, Text). A graphic with `raycastTarget` catches pointers:
// it is what the event system hits, and what the pointer-over-widget test looks for.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/DrawDevice.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class PictureCache;
class TextCache;

struct UiDrawContext {
    DrawDevice* device = nullptr;
    PictureCache* pictures = nullptr;
    TextCache* texts = nullptr;
    /// Device pixels per local unit of the widget (canvas scale times the widget's own scale).
    float scale = 1;
    /// The widget's rectangle in device pixels (top-left origin).
    PixelRect rect;
    /// How much larger texts are drawn (the canvas's textScale); each text grows only as far as
    /// its rectangle holds it.
    float textScale = 1;
};

class Graphic : public Component {
  public:
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;
    /// Multiplied into the colour when drawn: a button's pressed or disabled look.
    Color stateTint{1, 1, 1, 1};

    /// The colour it is drawn with.
    Color DrawColor() const {
        return {color.r * stateTint.r, color.g * stateTint.g, color.b * stateTint.b, color.a * stateTint.a};
    }
    /// The size the graphic would like, in canvas units; (0, 0) when it has none.
    virtual Vec2 PreferredSize() const { return {}; }
    virtual void DrawWidget(const UiDrawContext& ctx) = 0;
};

}  // namespace engine
