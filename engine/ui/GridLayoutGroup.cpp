/*
 * Sizes and fills a grid of equal cells. PreferredSize only computes the room wanted for the
 * active children, while Arrange reads the group's current rectangle and rewrites the anchors,
 * position and size of each active child that has a RectTransform. Both turn the constraint into
 * columns and rows, and for Flexible both ask ColumnsForWidth, so one rule decides how many cells
 * fit across.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

int GridLayoutGroup::ActiveChildCount() const {
    int n = 0;
    for (auto& c : Owner().Children()) n += c->ActiveSelf() ? 1 : 0;
    return n;
}

int GridLayoutGroup::ColumnsForWidth(float width) const {
    const float inner = width - padding[0] - padding[1];
    // A row of k cells has k - 1 gaps, so one spacing is added before dividing: 320 inside with
    // cells of 100 and gaps of 10 gives 330 / 110 = 3. The 0.001 keeps such an exact fit from
    // rounding down to 2.
    return std::max(1, static_cast<int>(std::floor((inner + spacing.x + 0.001f) / (cellSize.x + spacing.x))));
}

Vec2 GridLayoutGroup::PreferredSize() const {
    const int n = ActiveChildCount();
    int cols = 1, rows = 1;
    switch (constraint) {
        case Constraint::FixedColumnCount:
            cols = std::max(1, constraintCount);
            // Subtracting 0.001 keeps a whole quotient from rounding up: 6 children in 3 columns
            // stay 2 rows, 7 need 3, and none need 0.
            rows = static_cast<int>(std::ceil(n / static_cast<float>(cols) - 0.001f));
            break;
        case Constraint::FixedRowCount:
            rows = std::max(1, constraintCount);
            cols = static_cast<int>(std::ceil(n / static_cast<float>(rows) - 0.001f));
            break;
        case Constraint::Flexible: {
            // The width asks for a near-square block, but the rows follow from the current width:
            // 10 children ask for 4 columns, yet count 2 rows if 5 fit now.
            cols = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
            float width = 0;
            if (auto* rt = Owner().GetComponent<RectTransform>()) width = rt->rect().width;
            const int fit = ColumnsForWidth(width);
            rows = static_cast<int>(std::ceil(n / static_cast<float>(fit) - 0.001f));
            break;
        }
    }
    cols = std::max(cols, 0);
    rows = std::max(rows, 0);
    return {padding[0] + padding[1] + std::max(0.f, (cellSize.x + spacing.x) * cols - spacing.x),
            padding[2] + padding[3] + std::max(0.f, (cellSize.y + spacing.y) * rows - spacing.y)};
}

void GridLayoutGroup::Arrange() {
    RectTransform* self = Owner().GetComponent<RectTransform>();
    if (!self) return;
    std::vector<RectTransform*> children;
    for (auto& c : Owner().Children()) {
        if (!c->ActiveSelf()) continue;
        if (auto* rt = c->GetComponent<RectTransform>()) children.push_back(rt);
    }
    const int n = static_cast<int>(children.size());
    if (n == 0) return;
    const UiRect r = self->rect();
    int cellsX = 1, cellsY = 1;
    if (constraint == Constraint::FixedColumnCount) {
        cellsX = std::max(1, constraintCount);
        cellsY = static_cast<int>(std::ceil(n / static_cast<float>(cellsX) - 0.001f));
    } else if (constraint == Constraint::FixedRowCount) {
        cellsY = std::max(1, constraintCount);
        cellsX = static_cast<int>(std::ceil(n / static_cast<float>(cellsY) - 0.001f));
    } else {
        cellsX = ColumnsForWidth(r.width);
        const float innerH = r.height - padding[2] - padding[3];
        cellsY = std::max(
            1, static_cast<int>(std::floor((innerH + spacing.y + 0.001f) / (cellSize.y + spacing.y))));
    }
    // LowerLeft has the value 2, which gives cornerX 0 and cornerY 1: only the rows are mirrored.
    const int cornerX = static_cast<int>(startCorner) % 2;
    const int cornerY = static_cast<int>(startCorner) / 2;
    int perMain, actualX, actualY;
    if (startAxis == Axis::Horizontal) {
        perMain = cellsX;
        // The block is cut to the cells in use, so alignment ignores empty ones. Both clamps need
        // n to be at least 1, which the early return ensures.
        actualX = std::clamp(cellsX, 1, n);
        actualY = std::clamp(cellsY, 1, static_cast<int>(std::ceil(n / static_cast<float>(perMain))));
    } else {
        perMain = cellsY;
        actualY = std::clamp(cellsY, 1, n);
        actualX = std::clamp(cellsX, 1, static_cast<int>(std::ceil(n / static_cast<float>(perMain))));
    }
    const Vec2 required{actualX * cellSize.x + (actualX - 1) * spacing.x,
                        actualY * cellSize.y + (actualY - 1) * spacing.y};
    const int align = static_cast<int>(childAlignment);
    // The alignment value is column + 3 * row. In a width of 400 with paddings of 10 and a block
    // of 320, 60 is free, so centring starts at 10 + 30 = 40.
    const float startX = padding[0] + (r.width - required.x - padding[0] - padding[1]) * ((align % 3) * 0.5f);
    const float startY =
        padding[2] + (r.height - required.y - padding[2] - padding[3]) * ((align / 3) * 0.5f);
    for (int i = 0; i < n; ++i) {
        int px, py;
        if (startAxis == Axis::Horizontal) {
            px = i % perMain;
            py = i / perMain;
        } else {
            px = i / perMain;
            py = i % perMain;
        }
        if (cornerX == 1) px = actualX - 1 - px;
        if (cornerY == 1) py = actualY - 1 - py;
        children[i]->SetInsetAndSizeFromParentEdge(0, startX + (cellSize.x + spacing.x) * px, cellSize.x);
        children[i]->SetInsetAndSizeFromParentEdge(2, startY + (cellSize.y + spacing.y) * py, cellSize.y);
    }
}

}  // namespace engine
