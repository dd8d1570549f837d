/*
 * Picks one content source, in a fixed order, and writes its preferred size to the axes that are
 * not unconstrained. MinSize gets no treatment of its own and fits just as PreferredSize does.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

void ContentSizeFitter::Fit() {
    RectTransform* rt = Owner().GetComponent<RectTransform>();
    if (!rt || (horizontalFit == FitMode::Unconstrained && verticalFit == FitMode::Unconstrained)) return;
    Vec2 size;
    // The first source found wins and returns, so a label or image beside a grid has no say in the
    // size. Axis 0 is the width and axis 1 the height.
    if (auto* grid = Owner().GetComponent<GridLayoutGroup>()) {
        if (horizontalFit != FitMode::Unconstrained)
            rt->SetSizeWithCurrentAnchors(0, grid->PreferredSize().x);
        if (verticalFit != FitMode::Unconstrained) rt->SetSizeWithCurrentAnchors(1, grid->PreferredSize().y);
        return;
    }
    // The width must be set before the height, which is measured from the rectangle's current
    // width.
    if (auto* text = Owner().GetComponent<Text>()) {
        if (horizontalFit != FitMode::Unconstrained)
            rt->SetSizeWithCurrentAnchors(0, text->PreferredSize().x);
        // A fitted height wraps at the (possibly just fitted) width.
        if (verticalFit != FitMode::Unconstrained)
            rt->SetSizeWithCurrentAnchors(1, text->PreferredHeight(rt->rect().width));
        return;
    }
    if (auto* image = Owner().GetComponent<Image>()) size = image->PreferredSize();
    if (horizontalFit != FitMode::Unconstrained) rt->SetSizeWithCurrentAnchors(0, size.x);
    if (verticalFit != FitMode::Unconstrained) rt->SetSizeWithCurrentAnchors(1, size.y);
}

}  // namespace engine
