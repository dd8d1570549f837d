/*
 * Checks where widgets end up: anchors, pivots, parents and the canvas scaler give a rectangle,
 * and grids and size fitters then change it. A plain rectangle is worked out when asked for, so
 * many tests read it straight after a change without a frame. Grids and fitters take effect only
 * when a layout pass runs, through LayoutCanvases or KeptLayout, so those tests run one before
 * they read. CanvasRect is in canvas units and ScreenRect in pixels, both with y counting up from
 * the lower edge, and the scale factor leads from one to the other. The sibling order test also
 * draws offscreen, to show that drawing and hit testing agree on what is on top.
 */
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "UiWidgetTestSupport.h"
#include "engine/render/SdlDrawDevice.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiTweens.h"

using namespace engine;
using namespace engine::testing;

namespace {
// x and y are the lower-left corner. The tolerance covers float rounding and is far below a pixel.
void ExpectRect(const UiRect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 0.01f);
    EXPECT_NEAR(r.y, y, 0.01f);
    EXPECT_NEAR(r.width, w, 0.01f);
    EXPECT_NEAR(r.height, h, 0.01f);
}
}  // namespace

TEST(UiLayout, AnchorsPivotAndPositionPlaceTheRectangle) {
    struct Case {
        const char* what;
        RectSpec rect;
        UiRect want;  // canvas units on a 1920 x 1080 canvas
    };
    // A rectangle spec lists the lower anchor, the upper anchor, the pivot, the position and the
    // size. The size is added to the span between the anchors: stretched over 1920 with -40 leaves
    // 1880. The position moves the pivot from the anchor: in the last case the pivot, the
    // upper-left corner, is at (960 + 100, 540), so the lower edge is at 540 - 100 = 440.
    const Case cases[] = {
        {"centred", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}}, {910, 515, 100, 50}},
        {"bottom-left corner", {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}}, {10, 20, 100, 50}},
        {"top-right corner", {{1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}}, {1810, 1010, 100, 50}},
        {"stretched with a margin", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -20}}, {20, 10, 1880, 1060}},
        {"top bar", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 120}}, {0, 960, 1920, 120}},
        {"pivot off centre",
         {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {100, 0}, {200, 100}},
         {1060, 440, 200, 100}},
    };
    FrontScene fs(1920, 1080);
    SceneObject& canvas = MakeCanvas(fs.scene);
    for (const Case& c : cases) {
        SceneObject& w = MakeWidget(canvas, c.what, c.rect);
        SCOPED_TRACE(c.what);
        ExpectRect(w.GetComponent<RectTransform>()->CanvasRect(), c.want.x, c.want.y, c.want.width,
                   c.want.height);
    }
}

TEST(UiLayout, ChildIsLaidOutInItsParentAndScaledAboutThePivot) {
    FrontScene fs(1920, 1080);
    SceneObject& canvas = MakeCanvas(fs.scene);
    SceneObject& panel = MakeWidget(canvas, "Panel", {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {400, 300}});
    SceneObject& child = MakeWidget(panel, "Child", {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 50}});
    // The panel's upper-right corner is at (500, 400). The child's same corner sits 10 inside it,
    // at (490, 390), and 50 less each way gives (440, 340).
    ExpectRect(child.GetComponent<RectTransform>()->CanvasRect(), 440, 340, 50, 50);
    // The panel doubled about its pivot (its lower-left corner) carries the child with it.
    panel.transform().SetLocalScale({2, 2, 1});
    ExpectRect(panel.GetComponent<RectTransform>()->CanvasRect(), 100, 100, 800, 600);
    // Distances from the pivot at (100, 100) double: 340 across becomes 680 and 240 up becomes
    // 480, which gives (780, 580). The child's own size doubles too.
    ExpectRect(child.GetComponent<RectTransform>()->CanvasRect(), 780, 580, 100, 100);
}

TEST(UiLayout, ScalerMatchesWidthOrHeightAtTwoWindowSizes) {
    struct Case {
        int w, h;
        float match;
        float scale;
        Vec2 canvas;
    };
    // A match of 0 takes the scale from the width, 1 from the height, and values between blend the
    // two by powers. At 1280 x 1024 that is 1280 / 1920 = 0.667 or 1024 / 1080 = 0.948. At 2560 x
    // 1080 the ratios are 1.333 and 1, and a match of 0.5 gives the root of their product, about
    // 1.155. The canvas size is the window divided by the scale.
    const Case cases[] = {
        {1280, 720, 0, 2.f / 3, {1920, 1080}},
        {1280, 720, 1, 2.f / 3, {1920, 1080}},
        {1280, 1024, 0, 2.f / 3, {1920, 1536}},
        {1280, 1024, 1, 1024.f / 1080, {1350.f, 1080}},
        {2560,
         1080,
         0.5f,
         std::sqrt(2560.f / 1920 * 1.f),
         {2560 / std::sqrt(2560.f / 1920), 1080 / std::sqrt(2560.f / 1920)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " match " + std::to_string(c.match));
        FrontScene fs(c.w, c.h);
        SceneObject& canvasObject = MakeCanvas(fs.scene, c.match);
        Canvas& canvas = *canvasObject.GetComponent<Canvas>();
        EXPECT_NEAR(canvas.ScaleFactor(), c.scale, 1e-4f);
        EXPECT_NEAR(canvas.Size().x, c.canvas.x, 0.05f);
        EXPECT_NEAR(canvas.Size().y, c.canvas.y, 0.05f);
        // A 120-unit button in the top-right corner stays in the corner, scaled.
        SceneObject& b = MakeWidget(canvasObject, "Button", {{1, 1}, {1, 1}, {1, 1}, {-20, -20}, {120, 120}});
        UiRect r = b.GetComponent<RectTransform>()->ScreenRect();
        // The margin of 20 is in canvas units, so it shrinks with the scale: at 1280 wide and a
        // scale of 0.667 the right edge is at about 1266.7.
        EXPECT_NEAR(r.x + r.width, c.w - 20 * c.scale, 0.05f);
        EXPECT_NEAR(r.y + r.height, c.h - 20 * c.scale, 0.05f);
        EXPECT_NEAR(r.width, 120 * c.scale, 0.05f);
    }
}

TEST(UiLayout, AnObjectWithoutRectangleFillsItsParent) {
    FrontScene fs(1280, 720);
    SceneObject& canvas = MakeCanvas(fs.scene);
    SceneObject& panel = MakeWidget(canvas, "Panel", {{0, 0}, {0, 0}, {0, 0}, {300, 150}, {600, 300}});
    SceneObject& group = panel.CreateChild("Group");  // a plain grouping object
    UiRect r;
    ASSERT_TRUE(ScreenRectOf(group, r));
    // The window is two thirds of the reference size, so the panel's 300, 150, 600 and 300 become
    // 200, 100, 400 and 200 pixels. The group has no rectangle of its own and takes the panel's
    // whole.
    ExpectRect(r, 200, 100, 400, 200);
    // An object outside a canvas has no screen rectangle. The call says so by returning false, so
    // callers must check the result before using r.
    EXPECT_FALSE(ScreenRectOf(fs.scene.CreateObject("World"), r));
}

TEST(UiLayout, ScreenResizeChangesTheLayoutOnTheSpot) {
    FrontScene fs(1920, 1080);
    SceneObject& canvas = MakeCanvas(fs.scene);
    SceneObject& b = MakeWidget(canvas, "B", {{1, 0}, {1, 0}, {1, 0}, {0, 0}, {100, 100}});
    EXPECT_NEAR(b.GetComponent<RectTransform>()->ScreenRect().x, 1820, 0.01f);
    fs.front.SetScreenSize(960, 540);
    // No frame has run since the resize. At half the size the button is 50 pixels wide, so its
    // left edge is at 960 - 50 = 910.
    EXPECT_NEAR(b.GetComponent<RectTransform>()->ScreenRect().x, 910, 0.01f);
}

TEST(UiLayout, SiblingOrderDecidesWhatIsOnTop) {
    FrontScene fs(1920, 1080);
    SceneObject& canvas = MakeCanvas(fs.scene);
    SceneObject& red =
        MakeWidget(canvas, "Red", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 400}});
    SceneObject& blue =
        MakeWidget(canvas, "Blue", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 0}, {400, 400}});
    red.GetComponent<Image>()->color = {1, 0, 0, 1};
    blue.GetComponent<Image>()->color = {0, 0, 1, 1};
    // Red covers x 760 to 1160 and blue 860 to 1260. Both are present at 1010, while 1200 lies in
    // blue alone.
    const Vec2 overlap{960 + 50, 540};
    EventSystem& events = fs.front.events();
    EXPECT_EQ(events.Raycast(overlap), &blue) << "the last child is drawn last and is hit first";

    std::string error;
    auto device = SdlDrawDevice::Offscreen(1920, 1080, error);
    ASSERT_TRUE(device) << error;
    fs.front.renderer().Render(fs.scene, *device);
    // Pixels read as red, green, blue, alpha from the highest byte down, so this is opaque blue.
    EXPECT_EQ(device->PixelAt(1010, 540), 0x0000FFFFu);

    blue.SetSiblingIndex(0);  // moved behind, as a window does when it closes
    // The hit test follows the new order at once, without a frame in between. The picture has to
    // be rendered again before its pixels can show the change.
    EXPECT_EQ(events.Raycast(overlap), &red);
    fs.front.renderer().Render(fs.scene, *device);
    EXPECT_EQ(device->PixelAt(1010, 540), 0xFF0000FFu);
    EXPECT_EQ(device->PixelAt(1200, 540), 0x0000FFFFu) << "blue still shows where red does not cover it";
}

TEST(UiLayout, GridPlacesActiveChildrenAndTheFitterSizesToThem) {
    FrontScene fs(1920, 1080);
    SceneObject& canvas = MakeCanvas(fs.scene);
    SceneObject& root = MakeWidget(canvas, "Items", {{0, 1}, {0, 1}, {0, 1}, {0, 0}, {300, 10}}, false);
    auto& grid = root.AddComponent<GridLayoutGroup>();
    // The cells are made with an empty spec, since the grid sets both their place and their size.
    grid.cellSize = {100, 100};
    grid.spacing = {10, 10};
    grid.padding[0] = grid.padding[1] = grid.padding[2] = grid.padding[3] = 5;
    grid.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid.constraintCount = 2;
    auto& fitter = root.AddComponent<ContentSizeFitter>();
    fitter.verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    std::vector<SceneObject*> cells;
    for (int i = 0; i < 6; ++i) cells.push_back(&MakeWidget(root, ("Cell" + std::to_string(i)).c_str(), {}));
    cells[2]->SetActive(false);  // an inactive child takes no cell

    // The fitter needs the height the grid asks for, and both are worked out in this pass. Until
    // then the root keeps the height of 10 it was made with.
    LayoutCanvases(fs.scene);
    const RectTransform& rootRect = *root.GetComponent<RectTransform>();
    // Five active cells in two columns take three rows: 10 of padding, 300 of cells and 20 of gaps
    // make 330.
    EXPECT_NEAR(rootRect.rect().height, 5 + 5 + 3 * 100 + 2 * 10, 0.01f);
    // Row-major from the top-left: cells 0, 1 / 3, 4 / 5.
    const UiRect top = rootRect.CanvasRect();
    auto cellAt = [&](SceneObject* c) { return c->GetComponent<RectTransform>()->CanvasRect(); };
    // Offsets are counted from the upper-left corner. The first row's lower edge is 5 + 100 = 105
    // down and each further row adds 110; the second column starts at 5 + 100 + 10 = 115. Cell 3
    // opens the second row because cell 2 is switched off.
    ExpectRect(cellAt(cells[0]), top.x + 5, top.y + top.height - 105, 100, 100);
    ExpectRect(cellAt(cells[1]), top.x + 115, top.y + top.height - 105, 100, 100);
    ExpectRect(cellAt(cells[3]), top.x + 5, top.y + top.height - 215, 100, 100);
    ExpectRect(cellAt(cells[5]), top.x + 5, top.y + top.height - 325, 100, 100);
}

TEST(UiLayout, GridFromTheLowerRightFillsColumnsFirst) {
    FrontScene fs(1920, 1080);
    SceneObject& canvas = MakeCanvas(fs.scene);
    SceneObject& root = MakeWidget(canvas, "Grid", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {200, 200}}, false);
    auto& grid = root.AddComponent<GridLayoutGroup>();
    grid.startCorner = GridLayoutGroup::Corner::LowerRight;
    grid.startAxis = GridLayoutGroup::Axis::Vertical;
    std::vector<SceneObject*> cells;
    for (int i = 0; i < 3; ++i) cells.push_back(&MakeWidget(root, "C", {}));
    LayoutCanvases(fs.scene);
    auto at = [](SceneObject* c) { return c->GetComponent<RectTransform>()->CanvasRect().Min(); };
    // With the default 100 x 100 cells and no gaps, a 200-high grid holds two to a column. The
    // first column is the right one and fills upward, and the third cell starts the next column to
    // its left.
    EXPECT_EQ(at(cells[0]), (Vec2{100, 0}));
    EXPECT_EQ(at(cells[1]), (Vec2{100, 100}));
    EXPECT_EQ(at(cells[2]), (Vec2{0, 0}));
}

TEST(UiLayout, FitterSizesALabelToItsText) {
    FrontScene fs(1920, 1080);
    SceneObject& canvas = MakeCanvas(fs.scene);
    SceneObject& label = MakeWidget(canvas, "Label", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {10, 10}}, false);
    auto& text = label.AddComponent<Text>();
    text.fontSize = 40;
    text.text = "Sell at the shop";
    auto& fitter = label.AddComponent<ContentSizeFitter>();
    fitter.horizontalFit = fitter.verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    LayoutCanvases(fs.scene);
    const Vec2 one = label.GetComponent<RectTransform>()->Size();
    // The exact width depends on the font, so the test asks for loose lower bounds here and
    // compares two measurements of the same text below.
    EXPECT_GT(one.x, 40 * 5);
    EXPECT_GE(one.y, 40);
    text.text = "Sell at the shop\nSell at the shop";
    LayoutCanvases(fs.scene);
    const Vec2 two = label.GetComponent<RectTransform>()->Size();
    EXPECT_NEAR(two.x, one.x, 0.5f);
    // The width of a text is that of its widest line, so repeating the line keeps the width and
    // doubles the height.
    EXPECT_NEAR(two.y, one.y * 2, 0.5f);
}

TEST(UiLayout, AnchoredPositionTweenMovesTheWidget) {
    FrontScene fs(1920, 1080);
    SceneObject& canvas = MakeCanvas(fs.scene);
    SceneObject& marker = MakeWidget(canvas, "Icon", {{0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {0, 7}, {20, 20}});
    RectTransform& rt = *marker.GetComponent<RectTransform>();
    // The fishing marker: back and forth along a 300-wide bar, linear, forever.
    std::vector<float> xs;
    // The target is 300 and the start is the marker's own x of 0. The callback holds references to
    // rt and xs, so it must not run after the marker is gone.
    TweenAnchorPosX(rt, 300, 1.f)
        .SetEase(tween::Ease::Linear)
        .SetLoops(-1, tween::LoopType::Yoyo)
        .OnUpdate([&] { xs.push_back(rt.anchoredPosition.x); });
    for (int i = 0; i < 30; ++i) fs.Frame();
    // Thirty frames come to half a second of the one-second run, so the marker is half way at 150.
    EXPECT_NEAR(rt.anchoredPosition.x, 150, 1);
    EXPECT_FLOAT_EQ(rt.anchoredPosition.y, 7) << "the other axis stays";
    for (int i = 0; i < 60; ++i) fs.Frame();
    EXPECT_NEAR(rt.anchoredPosition.x, 150, 1) << "on its way back";
    // After 90 frames the marker is at 150 again. The value alone cannot tell the two directions
    // apart, so the last two recorded positions are compared.
    EXPECT_LT(xs.back(), xs[xs.size() - 2]);
    marker.Destroy();
    fs.Frame();
    fs.Frame();  // the tween ends with its widget
}

TEST(UiLayout, AnExpandingScalerKeepsTheWholeReferenceInEveryWindowShape) {
    struct Case {
        const char* shape;
        int w, h;
        Vec2 canvas;
    };
    // Expanding takes the smaller of the two ratios. At 1024 x 768 they are 0.533 and 0.711, and
    // 0.533 gives a canvas 768 / 0.533 = 1440 high. At 2520 x 1080 the height's ratio of 1 is the
    // smaller, so the canvas grows in width instead.
    const Case cases[] = {{"16:9", 1280, 720, {1920, 1080}},
                          {"4:3", 1024, 768, {1920, 1440}},
                          {"9:16", 720, 1280, {1920, 3413.33f}},
                          {"21:9", 2520, 1080, {2520, 1080}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        FrontScene fs(c.w, c.h);
        // The match of 1 would fit the height alone and make the 4:3 canvas only 1440 wide. The
        // checks below hold only if expandToFit overrules it.
        SceneObject& canvasObject = MakeCanvas(fs.scene, 1);
        canvasObject.GetComponent<CanvasScaler>()->expandToFit = true;
        Canvas& canvas = *canvasObject.GetComponent<Canvas>();
        EXPECT_NEAR(canvas.Size().x, c.canvas.x, 0.5f);
        EXPECT_NEAR(canvas.Size().y, c.canvas.y, 0.5f);
        EXPECT_GE(canvas.Size().x + 0.01f, 1920.f) << "never narrower than the reference";
        EXPECT_GE(canvas.Size().y + 0.01f, 1080.f) << "never lower than the reference";
    }
}

// The layout run every frame walks the canvases only when the tree changed; what the walk found
// must still follow a text that grows, a window resized under a stretched grid, and a new child.
TEST(UiLayout, KeptLayoutFollowsTextsTheWindowAndNewChildren) {
    FrontScene fs(1920, 1080);
    SceneObject& canvas = MakeCanvas(fs.scene, 1);  // canvas height fixed at 1080 units
    SceneObject& label = MakeWidget(canvas, "Label", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {10, 10}}, false);
    auto& text = label.AddComponent<Text>();
    text.fontSize = 40;
    text.text = "Sell";
    auto& labelFit = label.AddComponent<ContentSizeFitter>();
    labelFit.horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    SceneObject& root = MakeWidget(canvas, "Grid", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 100}}, false);
    root.AddComponent<GridLayoutGroup>();  // cells of 100 x 100, as many to a row as fit
    root.AddComponent<ContentSizeFitter>().verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    for (int i = 0; i < 30; ++i) MakeWidget(root, "Cell", {});
    const RectTransform& grid = *root.GetComponent<RectTransform>();
    const RectTransform& labelRect = *label.GetComponent<RectTransform>();
    // One object serves the whole test, because what it keeps from one run to the next is what is
    // being tested.
    KeptLayout layout;
    auto run = [&] { layout.Run(fs.scene, RootCanvases(fs.scene)); };

    run();
    // 1920 units hold 19 cells of 100, so 30 cells need two rows.
    EXPECT_NEAR(grid.rect().height, 200, 0.01f) << "19 cells to a row over 1920 units";
    const float sellWidth = labelRect.rect().width;
    EXPECT_GT(sellWidth, 40);

    // Setting the text changes a field and not the tree, so the layout must measure the text again
    // even when it does not walk the canvases again.
    text.text = "Sell everything";
    run();
    EXPECT_GT(labelRect.rect().width, sellWidth * 2) << "a longer text, with the tree unchanged";

    // The height stays at 1080, so with a match of 1 the scale stays at 1 and only the canvas
    // width changes. Thirty cells at 12 to a row need three rows.
    fs.front.SetScreenSize(1280, 1080);  // 1280 units wide now: 12 cells to a row
    run();
    EXPECT_NEAR(grid.rect().height, 300, 0.01f);

    // Three rows of 12 hold 36 cells, so 37 is the first count that needs a fourth row.
    for (int i = 0; i < 7; ++i) MakeWidget(root, "Cell", {});
    run();
    EXPECT_NEAR(grid.rect().height, 400, 0.01f) << "37 cells";
    label.SetActive(false);
    // The shorter text would narrow the label if it were still laid out. The width that stays is
    // the one from the longer text.
    text.text = "Sell";
    run();
    EXPECT_GT(labelRect.rect().width, sellWidth * 2) << "a label switched off is not laid out";
}
