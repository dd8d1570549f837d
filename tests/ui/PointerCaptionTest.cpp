// Where a pointer's edge arrow stands for a target off the screen: on the line from the screen's
// centre toward it, inside the border by the margin, on the edge it leaves by; a target on the
// screen needs no edge arrow.
#include <gtest/gtest.h>

#include "ControlMenuTestKit.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "guide/GuideManager.h"
#include "ui/PointerCaption.h"
#include "ui/UI_SettingMenu.h"

using Edge = PointerCaption::Edge;

TEST(PointerCaptionEdge, TheArrowStandsAtTheEdgeTowardTheTarget) {
    const engine::Vec2 screen{1280, 720}, arrow{100, 100};
    const float margin = 10;
    struct Case {
        const char* what;
        engine::Vec2 target;
        Edge edge;
        engine::Vec2 centre;
    };
    const Case cases[] = {
        {"on the screen", {640, 100}, Edge::None, {640, 100}},
        {"straight left", {-500, 360}, Edge::Left, {60, 360}},
        {"straight right", {3000, 360}, Edge::Right, {1220, 360}},
        {"straight up", {640, 2000}, Edge::Top, {640, 660}},
        {"straight down", {640, -50}, Edge::Bottom, {640, 60}},
        // From the centre (640, 360) toward (1920, 1080), d = (1280, 720): the top border (300
        // away) is met at t = 0.417, before the right one (580 away) at t = 0.453.
        {"up and right, the top first", {1920, 1080}, Edge::Top, {640 + 1280 * (300.f / 720), 660}},
        {"far down the left", {-2000, -100}, Edge::Left, {60, 360 - 460 * (580.f / 2640)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Vec2 at;
        EXPECT_EQ(PointerCaption::EdgePlace(c.target, screen, arrow, margin, at), c.edge);
        EXPECT_NEAR(at.x, c.centre.x, 0.01f);
        EXPECT_NEAR(at.y, c.centre.y, 0.01f);
        if (c.edge != Edge::None) {
            EXPECT_GE(at.x - arrow.x / 2, margin - 0.01f);
            EXPECT_LE(at.x + arrow.x / 2, screen.x - margin + 0.01f);
            EXPECT_GE(at.y - arrow.y / 2, margin - 0.01f);
            EXPECT_LE(at.y + arrow.y / 2, screen.y - margin + 0.01f);
        }
    }
}

namespace {

using engine::UiRect;
using engine::Vec2;
using S = CaptionSide;

UiRect Box(float x, float y, float w, float h) {
    return {x, y, w, h};
}

bool Inside(const UiRect& r, Vec2 screen) {
    return r.x >= -0.01f && r.y >= -0.01f && r.x + r.width <= screen.x + 0.01f &&
           r.y + r.height <= screen.y + 0.01f;
}

}  // namespace

// A caption takes the first free side of its arrow, slides along the arrow only as far as it
// must to clear a button, takes the next side where the first has no room, and always lies wholly
// on the screen, off the arrow.
TEST(CaptionPlace, TheFirstFreeSideOfTheArrowOnTheScreen) {
    const Vec2 screen{1280, 720}, size{300, 50};
    const float gap = 10;
    struct Case {
        const char* what;
        UiRect arrow;
        std::vector<S> sides;
        std::vector<UiRect> buttons;
        S side;
        Vec2 centre;
    };
    const Case cases[] = {
        {"nothing in the way: above the arrow",
         Box(600, 300, 50, 80),
         {S::Above, S::Below},
         {},
         S::Above,
         {625, 300 + 80 + 10 + 25}},
        {"a button right above: slid sideways just clear of it",
         Box(600, 300, 50, 80),
         {S::Above, S::Below},
         {Box(560, 400, 100, 100)},
         S::Above,
         {660 + 10 + 150, 415}},
        {"above and its slides blocked: below",
         Box(600, 300, 50, 80),
         {S::Above, S::Below},
         {Box(0, 395, 1280, 100)},
         S::Below,
         {625, 300 - 10 - 25}},
        {"at the screen's top: above would cover the arrow, so below",
         Box(600, 650, 50, 70),
         {S::Above, S::Below},
         {},
         S::Below,
         {625, 650 - 10 - 25}},
        {"by the left edge: slid in along the edge, not cut",
         Box(0, 300, 50, 80),
         {S::Above},
         {},
         S::Above,
         {150, 415}},
        {"an edge arrow on the right, a button left of it: slid up beside it",
         Box(1170, 330, 100, 100),
         {S::Left, S::Above, S::Below},
         {Box(1000, 300, 120, 80)},
         S::Left,
         {1170 - 10 - 150, 380 + 10 + 25}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        S side = S::Right;
        const UiRect r = PlaceCaption(c.arrow, size, c.sides, {screen, gap, c.buttons}, &side);
        EXPECT_EQ(side, c.side);
        EXPECT_NEAR(r.Center().x, c.centre.x, 0.01f);
        EXPECT_NEAR(r.Center().y, c.centre.y, 0.01f);
        EXPECT_TRUE(Inside(r, screen));
        EXPECT_FALSE(CaptionOverlaps(r, c.arrow));
        for (const UiRect& b : c.buttons) EXPECT_FALSE(CaptionOverlaps(r, b));
    }
}

namespace {

/// The HUD at a window shape with the shipped texts, a camera and a tutorial pointer at step 2
/// ("Pay gold at the bridge sign"), the fruit and collect-all buttons shown and the keyboard in
/// use, so that their keycaps show.
struct CaptionHud {
    CaptionHud(int width, int height) : h(width, height) {
        h.g.content.Write("tables/Store_LanguageConfig.json",
                          ui_test::ReadShipped("tables/Store_LanguageConfig.json"));
        h.Start();
        engine::Scene& scene = h.g.game->scene;
        engine::SceneObject& cameraObject = scene.CreateObject("Main Camera");
        cameraObject.SetTag("MainCamera");
        camera = &cameraObject.AddComponent<engine::Camera>();
        pointer = &scene.CreateObject("GuidePointer");
        engine::SceneObject& arrow = pointer->CreateChild("Picture");
        arrow.transform().SetLocalPosition({0, 1, 0});
        auto& picture = arrow.AddComponent<engine::SpriteRenderer>();
        picture.size = {0.7f, 0.9f};
        picture.pivot = {0.5f, 0};
        target = &scene.CreateObject("IslandLinkPoint_1");
        guide = scene.FindComponents<GuideManager>().front();
        guide->guideDB.Dispose();  // the test places the pointer itself
        guide->guideTransform.Reset(pointer);
        guide->guideTarget.Reset(target);
        h.user->SetGuideStepComplete(1);
        h.g.game->launcher->GetService<LanguageServices>()->SetLanguage(Language::EN);
        for (const char* shown : {"controlRoot/collectFruiterButton", "controlRoot/collectMapResourceButton"})
            h.Widget(shown)->SetActive(true);
        h.g.front->input().PushMouseMove({5, 5});
        h.g.RunFrames(2);
    }

    /// The pointer's arrow (its picture's middle) at `screen` pixels from the bottom-left.
    void ArrowAt(Vec2 screen) {
        const engine::Vec3 at = camera->ScreenToWorldPoint(screen);
        pointer->transform().SetPosition({at.x, at.y - 1.45f, 0});
        h.g.RunFrames(2);
    }
    UiRect Rect(const std::string& path) const {
        UiRect r;
        EXPECT_TRUE(engine::ScreenRectOf(*h.Widget(path), r)) << path;
        return r;
    }
    /// The shown buttons and keycaps the caption covers, by name.
    std::vector<std::string> Covered(const UiRect& caption) const {
        std::vector<std::string> out;
        for (engine::Button* b : h.hud->Owner().GetComponentsInChildren<engine::Button>()) {
            UiRect r;
            if (engine::ScreenRectOf(b->Owner(), r) && CaptionOverlaps(caption, r))
                out.push_back(b->Owner().Name());
            if (engine::SceneObject* cap = b->Owner().Find("KeyHint");
                cap && cap->ActiveSelf() && engine::ScreenRectOf(*cap, r) && CaptionOverlaps(caption, r))
                out.push_back("keycap of " + b->Owner().Name());
        }
        return out;
    }

    hud_test::HudGame h;
    engine::Camera* camera = nullptr;
    engine::SceneObject* pointer = nullptr;
    engine::SceneObject* target = nullptr;
    GuideManager* guide = nullptr;
};

constexpr const char* kCaption = "controlRoot/pointerCaption/caption";
constexpr const char* kEdgeArrow = "controlRoot/pointerCaption/edgeArrow";

}  // namespace

// Seen at 1280 x 720 in English at the bridge-sign step: the caption "Pay gold at the bridge sign"
// lay over the fruit button's Q keycap. Wherever the bridge sign lies off the screen's right edge,
// and wherever the arrow stands over the world near the HUD's buttons, the caption stays clear of
// every shown button and keycap, off its arrow and on the screen.
TEST(PointerCaption, AtTheBridgeSignStepTheCaptionLeavesTheButtonsAndKeycapsFree) {
    CaptionHud hud(1280, 720);
    const Vec2 screen{1280, 720};
    const UiRect fruit = hud.Rect("controlRoot/collectFruiterButton");
    engine::SceneObject* keycap = hud.h.Widget("controlRoot/collectFruiterButton/KeyHint");
    ASSERT_TRUE(keycap && keycap->ActiveSelf()) << "the keyboard is in use: the Q keycap shows";
    UiRect q;
    ASSERT_TRUE(engine::ScreenRectOf(*keycap, q));
    const UiRect horn = hud.Rect("controlRoot/collectMapResourceButton");
    struct Case {
        const char* what;
        Vec2 arrowAt;
        bool edge;
    };
    const Case cases[] = {
        {"off the right edge at the Q keycap's height", {1400, q.Center().y}, true},
        {"off the right edge at the fruit button's middle", {1400, fruit.Center().y}, true},
        {"off the right edge at the collect-all button's height", {1500, horn.Center().y}, true},
        {"far off down the right", {2600, -300}, true},
        {"over the world just left of the fruit button", {fruit.x - 40, fruit.Center().y}, false},
        {"over the world under the collect-all button", {horn.Center().x, horn.y - 80}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hud.ArrowAt(c.arrowAt);
        ASSERT_TRUE(hud.h.Widget(kCaption)->ActiveInHierarchy());
        EXPECT_EQ(hud.h.Widget(kEdgeArrow)->ActiveSelf(), c.edge);
        const UiRect caption = hud.Rect(kCaption);
        EXPECT_TRUE(Inside(caption, screen)) << caption.x << ", " << caption.y;
        EXPECT_EQ(hud.Covered(caption), std::vector<std::string>{});
        UiRect arrow;
        if (c.edge) {
            arrow = hud.Rect(kEdgeArrow);
        } else {
            engine::Vec2 lo, hi;
            hud.pointer->Find("Picture")->GetComponent<engine::SpriteRenderer>()->WorldBounds(lo, hi);
            const Vec2 p = hud.camera->WorldToScreenPoint({lo.x, lo.y, 0}),
                       t = hud.camera->WorldToScreenPoint({hi.x, hi.y, 0});
            arrow = {p.x, p.y, t.x - p.x, t.y - p.y};
        }
        EXPECT_FALSE(CaptionOverlaps(caption, arrow));
    }
}

// A caption by the screen's edge was cut ("Op..."): at every window shape and text size, for a
// target by each edge and corner of the screen, the caption lies wholly on the screen, its plate
// holds its whole text, and the arrow stays toward the target.
TEST(PointerCaption, ACaptionByTheScreensEdgeIsWhollyOnTheScreenAtEveryShapeAndTextSize) {
    const Vec2 shapes[] = {{1280, 720}, {1680, 1050}, {1024, 768}, {2520, 1080}, {720, 1280}, {1920, 1080}};
    for (const Vec2 shape : shapes) {
        CaptionHud hud(static_cast<int>(shape.x), static_cast<int>(shape.y));
        engine::Canvas* canvas = hud.h.g.ui->mainCanvas.Get();
        ASSERT_NE(canvas, nullptr);
        for (const int percent : UI_SettingMenu::kTextSizes) {
            UI_SettingMenu::ApplyTextSize(*canvas, percent);
            for (const Vec2 at :
                 {Vec2{8, shape.y * 0.5f}, Vec2{shape.x - 8, shape.y * 0.5f},
                  Vec2{shape.x * 0.5f, shape.y - 8}, Vec2{8, shape.y - 8}, Vec2{shape.x - 8, 8},
                  Vec2{-400, shape.y * 0.3f}, Vec2{shape.x * 0.2f, -400}}) {
                SCOPED_TRACE(std::to_string(static_cast<int>(shape.x)) + "x" +
                             std::to_string(static_cast<int>(shape.y)) + " at " + std::to_string(percent) +
                             "%, arrow at " + std::to_string(at.x) + ", " + std::to_string(at.y));
                hud.ArrowAt(at);
                ASSERT_TRUE(hud.h.Widget(kCaption)->ActiveInHierarchy());
                const UiRect caption = hud.Rect(kCaption);
                EXPECT_TRUE(Inside(caption, shape)) << caption.x << ", " << caption.y << " " << caption.width;
                const auto* text =
                    hud.h.Widget(std::string(kCaption) + "/captionText")->GetComponent<engine::Text>();
                const UiRect label = hud.Rect(std::string(kCaption) + "/captionText");
                const float unit = canvas->ScaleFactor();
                EXPECT_LE(text->PreferredSize().x * canvas->textScale * unit, label.width + 1)
                    << "the plate holds the text at its size";
            }
        }
    }
}
