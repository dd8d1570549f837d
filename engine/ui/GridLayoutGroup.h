#pragma once
// Places the active children in a grid of equal cells, in child order, from `startCorner`,
// filling rows first (startAxis Horizontal) or columns first; the grid block sits in the
// rectangle (minus padding) by `childAlignment`. The children's rectangles are driven: they are
// set on every layout pass.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/TextCache.h"

namespace engine {

class GridLayoutGroup : public Component {
  public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    /// left, right, top, bottom.
    float padding[4] = {0, 0, 0, 0};
    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    TextAlign childAlignment = TextAlign::UpperLeft;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    /// The size the grid needs for its active children (canvas units), for a size fitter.
    Vec2 PreferredSize() const;
    /// Positions the children now (the layout pass does it every frame).
    void Arrange();

  private:
    int ActiveChildCount() const;
    int ColumnsForWidth(float width) const;
};

}  // namespace engine
