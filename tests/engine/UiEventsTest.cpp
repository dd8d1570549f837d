/*
 * Drives the UI's event path from raw input to widget callbacks: a test queues touches or mouse
 * input, runs a frame, and checks what the widgets did. Queued input takes effect in the next
 * frame, so a press and its lift are sent in separate frames. The UiEvents fixture gives a 1920 x
 * 1080 scene with one canvas, where canvas units and pixels are the same numbers and y counts up
 * from the lower-left corner. Click counters and logs are locals of the tests, reached by pointer
 * or reference, so they must outlive the events. The UiTemplates tests build their widgets from
 * JSON instead.
 */
#include <gtest/gtest.h>

#include <functional>

#include "RenderTestSupport.h"
#include "UiWidgetTestSupport.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/TemplateLoader.h"
#include "engine/platform/EngineComponents.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

using namespace engine;
using namespace engine::testing;

namespace {

// Records the pointer events an object receives.
struct Recorder : Component, PointerDownHandler, PointerUpHandler, PointerClickHandler {
    // Borrowed from the test and used without a null check, so it is set right after AddComponent,
    // before a frame can deliver an event.
    std::vector<std::string>* log = nullptr;
    void OnPointerDown(PointerEventData&) override { log->push_back(Owner().Name() + ":down"); }
    void OnPointerUp(PointerEventData&) override { log->push_back(Owner().Name() + ":up"); }
    void OnPointerClick(PointerEventData&) override { log->push_back(Owner().Name() + ":click"); }
};

class UiEvents : public ::testing::Test {
  protected:
    UiEvents() : fs(1920, 1080) { canvas = &MakeCanvas(fs.scene); }

    // Pass null for clicks when the count does not matter. Otherwise the listener keeps the
    // pointer itself, so the counter must live as long as the button can be clicked.
    Button& MakeButton(SceneObject& parent, const char* name, RectSpec r, int* clicks) {
        SceneObject& o = MakeWidget(parent, name, r);
        Button& b = o.AddComponent<Button>();
        if (clicks) b.onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }
    // The frame between down and up lets the press be handled by itself, as with a real finger.
    // The finger number tells touches apart when several are held.
    void Tap(Vec2 p, int finger = 0) {
        fs.front.input().PushTouchDown(finger, p);
        fs.Frame();
        fs.front.input().PushTouchUp(finger, p);
        fs.Frame();
    }
    // The move is queued ahead of the button in the same frame, so the press already lands on p.
    void Click(Vec2 p) {
        fs.front.input().PushMouseMove(p);
        fs.front.input().PushMouseButton(MouseButton::Left, true);
        fs.Frame();
        fs.front.input().PushMouseButton(MouseButton::Left, false);
        fs.Frame();
    }

    FrontScene fs;
    SceneObject* canvas = nullptr;
};

}  // namespace

TEST_F(UiEvents, TapReachesTheTopmostWidgetOnly) {
    int under = 0, over = 0;
    Button& back =
        MakeButton(*canvas, "Back", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 400}}, &under);
    MakeButton(*canvas, "Front", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200}}, &over);
    // Both buttons are centred on this point. The front one covers x 860 to 1060 and the back one
    // 760 to 1160, so a tap at 1110 finds the back one alone.
    Tap({960, 540});
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 0);
    Tap({960 + 150, 540});  // only the big one is there
    EXPECT_EQ(under, 1);
    EXPECT_EQ(over, 1);
    (void)back;
}

TEST_F(UiEvents, HigherSortingCanvasBlocksAndAnUncatchingImageDoesNot) {
    int clicks = 0;
    MakeButton(*canvas, "Button", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200}}, &clicks);
    // Sorting order 10 puts this canvas above the fixture's one, although the two are separate
    // trees and the button is not a child of the mask.
    SceneObject& top = MakeCanvas(fs.scene, 0, 10, "MaskCanvas");
    SceneObject& mask = MakeWidget(top, "Mask", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    Tap({960, 540});
    EXPECT_EQ(clicks, 0) << "the full-screen mask catches the touch";
    // The point is far from the button, so what is found there can only be the mask, stretched
    // over the screen by its anchors.
    EXPECT_TRUE(fs.front.events().IsPointerOverWidget(Vec2{5, 5}));

    // The image stays in place and enabled, and only stops being a target. The same tap then falls
    // through to the canvas below.
    mask.GetComponent<Image>()->raycastTarget = false;  // the mask stops blocking
    Tap({960, 540});
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(fs.front.events().IsPointerOverWidget(Vec2{5, 5}));
}

TEST_F(UiEvents, TheCanvasesKeptFromFrameToFrameFollowEveryChange) {
    // The canvases are looked for again only when the tree changed: each change must be seen.
    int low = 0, high = 0;
    MakeButton(*canvas, "Low", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200}}, &low);
    // A first tap before the popup exists makes the event system look for the canvases, so what it
    // keeps is out of date once the popup is made.
    Tap({960, 540});
    ASSERT_EQ(low, 1);
    SceneObject& popup = MakeCanvas(fs.scene, 0, 5, "Popup");
    MakeButton(popup, "High", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200}}, &high);
    struct Step {
        const char* change;
        std::function<void()> make;
        int lowClicks, highClicks;
    };
    // The counts are running totals, and a step adds one to the button that should be on top:
    // after the order is put below, low goes from 1 to 2 and high stays at 1. The steps build on
    // each other and must stay in this order, with Destroy last because the others still use
    // popup. A new sorting order leaves the tree as it is, so it has to be noticed without a tree
    // change.
    const Step steps[] = {
        {"a canvas made above", [] {}, 1, 1},
        {"its sorting order put below", [&] { popup.GetComponent<Canvas>()->sortingOrder = -1; }, 2, 1},
        {"and above again", [&] { popup.GetComponent<Canvas>()->sortingOrder = 5; }, 2, 2},
        {"its canvas switched off", [&] { popup.GetComponent<Canvas>()->SetEnabled(false); }, 3, 2},
        {"switched on", [&] { popup.GetComponent<Canvas>()->SetEnabled(true); }, 3, 3},
        {"its object switched off", [&] { popup.SetActive(false); }, 4, 3},
        {"destroyed while off", [&] { popup.Destroy(); }, 5, 3},
    };
    for (const Step& s : steps) {
        s.make();
        Tap({960, 540});
        EXPECT_EQ(low, s.lowClicks) << s.change;
        EXPECT_EQ(high, s.highClicks) << s.change;
    }
}

TEST_F(UiEvents, EventsBubbleToTheNearestHandlerUpThePath) {
    int clicks = 0;
    Button& b = MakeButton(*canvas, "Button", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 120}},
                           &clicks);
    SceneObject& label =
        MakeWidget(b.Owner(), "Label", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, false);
    label.AddComponent<Text>().raycastTarget = true;  // the label is hit, the button takes the click
    // The hit is the label, which fills the button and lies above it as its child. It handles no
    // clicks, so the event goes up to its parent, the button.
    EXPECT_EQ(fs.front.events().Raycast({960, 540}), &label);
    Tap({960, 540});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiEvents, ClickNeedsDownAndUpOnTheSameObject) {
    std::vector<std::string> log;
    // A covers x 0 to 100 and B 200 to 300, with a gap between them, so 50 and 250 are clearly
    // inside one or the other.
    SceneObject& a = MakeWidget(*canvas, "A", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 100}});
    SceneObject& b = MakeWidget(*canvas, "B", {{0, 0}, {0, 0}, {0, 0}, {200, 0}, {100, 100}});
    a.AddComponent<Recorder>().log = &log;
    b.AddComponent<Recorder>().log = &log;
    Input& in = fs.front.input();
    in.PushTouchDown(0, {50, 50});
    fs.Frame();
    in.PushTouchMove(0, {250, 50});
    fs.Frame();
    in.PushTouchUp(0, {250, 50});
    fs.Frame();
    // The up goes to the object that was pressed, not to the one under the finger at the end. A
    // widget that was told of a down is thus also told of its up.
    EXPECT_EQ(log, (std::vector<std::string>{"A:down", "A:up"})) << "lifted over B: no click anywhere";
    log.clear();
    // The same point with press and lift both on B shows the full order: the click comes after the
    // up.
    Click({250, 50});
    EXPECT_EQ(log, (std::vector<std::string>{"B:down", "B:up", "B:click"}));
}

TEST_F(UiEvents, NonInteractableButtonIgnoresTapsAndLooksDisabled) {
    int clicks = 0;
    Button& b = MakeButton(*canvas, "Button", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200}},
                           &clicks);
    b.interactable = false;
    Tap({960, 540});
    EXPECT_EQ(clicks, 0);
    // The state shows in stateTint, a field apart from the image's own color, so a change of state
    // does not overwrite the colour the widget was given.
    EXPECT_EQ(b.Owner().GetComponent<Image>()->stateTint, b.disabledColor);

    b.interactable = true;
    // Down without up, to look at the button while it is held. Tap would already have lifted the
    // finger again.
    fs.front.input().PushTouchDown(0, {960, 540});
    fs.Frame();
    EXPECT_TRUE(b.IsPressed());
    EXPECT_EQ(b.Owner().GetComponent<Image>()->stateTint, b.pressedColor);
    fs.front.input().PushTouchUp(0, {960, 540});
    fs.Frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(b.Owner().GetComponent<Image>()->stateTint, b.normalColor);

    b.Owner().SetActive(false);  // a hidden button is not there to be tapped
    Tap({960, 540});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiEvents, TwoFingersPressTwoButtonsIndependently) {
    int left = 0, right = 0;
    MakeButton(*canvas, "L", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {200, 200}}, &left);
    // Anchor and pivot in the lower-right corner place this button at x 1720 to 1920, so 1820 is
    // its middle.
    MakeButton(*canvas, "R", {{1, 0}, {1, 0}, {1, 0}, {0, 0}, {200, 200}}, &right);
    Input& in = fs.front.input();
    in.PushTouchDown(0, {100, 100});
    fs.Frame();
    in.PushTouchDown(1, {1820, 100});
    fs.Frame();
    // The second finger lifts first. Its click must count at once and must not end the press the
    // first finger still holds on the other button.
    in.PushTouchUp(1, {1820, 100});
    fs.Frame();
    EXPECT_EQ(right, 1);
    EXPECT_EQ(left, 0) << "the first finger is still down";
    in.PushTouchUp(0, {100, 100});
    fs.Frame();
    EXPECT_EQ(left, 1);
}

TEST_F(UiEvents, ToggleFlipsOnClickAndReportsChangesOnly) {
    SceneObject& o =
        MakeWidget(*canvas, "Toggle", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {120, 120}});
    SceneObject& check = MakeWidget(o, "Check", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    Toggle& t = o.AddComponent<Toggle>();
    // The toggle shows and hides this graphic with its state. Its raycastTarget is put off below,
    // so the tap lands on the toggle's own image.
    t.graphic = Ref<Graphic>(check.GetComponent<Image>());
    check.GetComponent<Image>()->raycastTarget = false;
    std::vector<bool> changes;
    t.onValueChanged.AddListener([&](bool on) { changes.push_back(on); });
    // A new toggle starts out on, so this call changes nothing and must not reach the listener.
    t.SetIsOn(true);  // already on: nothing to report
    EXPECT_TRUE(changes.empty());
    Tap({960, 540});
    EXPECT_FALSE(t.IsOn());
    EXPECT_FALSE(check.GetComponent<Image>()->Enabled()) << "the check mark hides while off";
    t.SetIsOn(true);
    // Three attempts, two reports: the first SetIsOn changed nothing, the tap switched off, and
    // the last SetIsOn switched on. A change made from code is reported like one made by a tap.
    EXPECT_EQ(changes, (std::vector<bool>{false, true}));
}

TEST_F(UiEvents, SliderFollowsAFingerAndTheMouse) {
    // A 400-wide slider with a fill and a handle on their own areas, as layouts build them.
    SceneObject& o = MakeWidget(*canvas, "Slider", {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {400, 40}});
    SceneObject& fillArea = MakeWidget(o, "Fill Area", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, false);
    SceneObject& fill = MakeWidget(fillArea, "Fill", {{0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    SceneObject& handleArea =
        MakeWidget(o, "Handle Slide Area", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, false);
    SceneObject& handle = MakeWidget(handleArea, "Handle", {{0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {40, 0}});
    // The fill and the handle are built before the slider is added, because the asserts that
    // follow expect it to have found both already.
    Slider& s = o.AddComponent<Slider>();  // finds "Fill" and "Handle" by name
    ASSERT_TRUE(s.fillRect);
    ASSERT_TRUE(s.handleRect);
    std::vector<float> values;
    s.onValueChanged.AddListener([&](float v) { values.push_back(v); });

    Input& in = fs.front.input();
    // The track runs from x = 100 to 500, so the value is (x - 100) / 400: 200 gives 0.25, 203
    // gives 0.2575 and 400 gives 0.75. At 900 the sum gives 2, which is held to 1. The height of
    // the finger plays no part once the slider is held.
    in.PushTouchDown(0, {200, 120});  // a quarter along: jumps there
    fs.Frame();
    EXPECT_NEAR(s.Value(), 0.25f, 1e-4f);
    in.PushTouchMove(0, {203, 120});  // below the drag threshold, still followed
    fs.Frame();
    EXPECT_NEAR(s.Value(), 0.2575f, 1e-4f);
    in.PushTouchMove(0, {400, 300});  // off the slider: clamped along its track
    fs.Frame();
    EXPECT_NEAR(s.Value(), 0.75f, 1e-4f);
    in.PushTouchMove(0, {900, 120});
    fs.Frame();
    EXPECT_FLOAT_EQ(s.Value(), 1.f);
    in.PushTouchUp(0, {900, 120});
    fs.Frame();
    // One report for the press and one for each of the three moves. Lifting at the place of the
    // last move changes nothing and adds none.
    ASSERT_EQ(values.size(), 4u);
    // The fill reaches the value, the handle sits on it.
    EXPECT_FLOAT_EQ(fill.GetComponent<RectTransform>()->anchorMax.x, 1.f);
    EXPECT_FLOAT_EQ(handle.GetComponent<RectTransform>()->anchorMin.x, 1.f);

    // The mouse drags the handle without a jump: the press keeps its offset from the centre.
    s.SetValue(0.5f);
    // At 0.5 the handle's centre is at x = 300. Pressing at 310 keeps the value, where a press on
    // the bare track would give 0.525. The offset of 10 stays for the whole drag, so 410 counts as
    // 400 and gives 0.75.
    Vec2 handleCentre = ScreenCenter(handle);
    in.PushMouseMove(handleCentre + Vec2{10, 0});
    in.PushMouseButton(MouseButton::Left, true);
    fs.Frame();
    EXPECT_NEAR(s.Value(), 0.5f, 1e-4f);
    in.PushMouseMove(handleCentre + Vec2{110, 0});
    fs.Frame();
    EXPECT_NEAR(s.Value(), 0.75f, 1e-4f);
    in.PushMouseButton(MouseButton::Left, false);
    fs.Frame();
    // Scripts drag through the same points.
    EXPECT_NEAR(s.ScreenPointAt(0.25f).x, 200, 1e-3f);
}

TEST_F(UiEvents, DisabledSliderDoesNotMove) {
    SceneObject& o = MakeWidget(*canvas, "Slider", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {400, 40}});
    Slider& s = o.AddComponent<Slider>();
    s.interactable = false;
    // On this slider, from x = 0 to 400, the tap would set 0.75 if it were taken.
    Tap({300, 20});
    EXPECT_FLOAT_EQ(s.Value(), 0.f);
}

TEST_F(UiEvents, PointerOverWidgetByFinger) {
    MakeWidget(*canvas, "Panel", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {200, 200}});
    Input& in = fs.front.input();
    // Both fingers stay down while the questions are asked. An int asks about a finger and a Vec2
    // about a point, so the overload depends on the argument's type.
    in.PushTouchDown(0, {100, 100});
    in.PushTouchDown(1, {1000, 1000});
    fs.Frame();
    EXPECT_TRUE(fs.front.events().IsPointerOverWidget(0));
    EXPECT_FALSE(fs.front.events().IsPointerOverWidget(1));
    EXPECT_FALSE(fs.front.events().IsPointerOverWidget(7)) << "no such finger";
}

TEST(UiTemplates, WindowLayoutFromJsonIsFoundByPathAndTappable) {
    const char* layout = R"({
      "name": "UI_Test",
      "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}],
      "children": [{
        "name": "Panel",
        "components": [{"type": "RectTransform", "anchor": [0.5, 0.5], "sizeDelta": [800, 600]},
                       {"type": "Image", "color": "#FFF6E5", "imageType": "Sliced", "border": [16, 16, 16, 16]}],
        "children": [
          {"name": "OkButton",
           "components": [{"type": "RectTransform", "anchor": [0.5, 0], "pivot": [0.5, 0], "anchoredPosition": [0, 40],
                           "sizeDelta": [240, 120]},
                          {"type": "Image", "color": "#F2A541"},
                          {"type": "Button", "pressedColor": "#C0C0C0"}],
           "children": [{"name": "Label",
                         "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                                        {"type": "Text", "text": "<color=#01FF01>OK</color>", "fontSize": 48,
                                         "alignment": "MiddleCenter", "color": "#5A3E2B"}]}]},
          {"name": "Volume",
           "components": [{"type": "RectTransform", "anchor": [0.5, 0.5], "sizeDelta": [400, 40]},
                          {"type": "Slider", "fillRect": {"ref": "Panel/Volume/Fill"}, "value": 0.5, "direction": "LeftToRight"}],
           "children": [{"name": "Fill", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]}
        ]}]
    })";
    // The layout names its components by type, so the engine's types must be registered before
    // Build looks them up.
    ComponentRegistry registry;
    RegisterEngineComponents(registry);
    TemplateLoader loader({&registry, nullptr});
    FrontScene fs(1920, 1080);
    SceneObject& canvas = MakeCanvas(fs.scene);
    // Made before Build, so it catches what the loader logs while it builds.
    LogCapture log;
    SceneObject* window = loader.Build(fs.scene, Json::parse(layout), &canvas, "UI_Test.json");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(log.ErrorCount(), 0);
    SceneObject* ok = window->Find("Panel/OkButton");
    ASSERT_NE(ok, nullptr);
    Button* button = ok->GetComponent<Button>();
    ASSERT_NE(button, nullptr);
    // The layout's #C0C0C0 is 192 of 255 in each channel. It gives no alpha, which then comes out
    // as 1.
    EXPECT_EQ(button->pressedColor, (Color{0xC0 / 255.f, 0xC0 / 255.f, 0xC0 / 255.f, 1}));
    EXPECT_EQ(window->Find("Panel/OkButton/Label")->GetComponent<Text>()->alignment, TextAlign::MiddleCenter);
    Slider* volume = window->Find("Panel/Volume")->GetComponent<Slider>();
    ASSERT_NE(volume, nullptr);
    // The layout gives fillRect as a path counted from the window's root. It points to a child of
    // the slider's own object, so it can be resolved only once that child exists.
    EXPECT_EQ(volume->fillRect.Get(), window->Find("Panel/Volume/Fill")->GetComponent<RectTransform>());
    EXPECT_FLOAT_EQ(volume->Value(), 0.5f);

    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    const Vec2 centre = ScreenCenter(*ok);
    EXPECT_NEAR(centre.x, 960, 0.01f);
    // The panel is 600 high and centred, so its lower edge is at 540 - 300 = 240. The button
    // stands 40 above that and its middle is half of 120 higher, at 340.
    EXPECT_NEAR(centre.y, 540 - 300 + 40 + 60, 0.01f);
    fs.front.input().PushTouchDown(0, centre);
    fs.Frame();
    fs.front.input().PushTouchUp(0, centre);
    fs.Frame();
    EXPECT_EQ(clicks, 1);
}

TEST(UiTemplates, BadFieldsAreReportedWithTheirNames) {
    const char* layout = R"({"name": "W", "components": [
        {"type": "Image", "imageType": "Round"},
        {"type": "GridLayoutGroup", "padding": [1, 2]}]})";
    ComponentRegistry registry;
    RegisterEngineComponents(registry);
    TemplateLoader loader({&registry, nullptr});
    Scene scene;
    BuildReport report;
    loader.Build(scene, Json::parse(layout), nullptr, "W.json", &report);
    // Both faults are reported, in the order of the components: the first one does not end the
    // build. "Round" is not an image type, and padding has four sides where the layout gives two
    // numbers.
    ASSERT_EQ(report.errors.size(), 2u);
    EXPECT_NE(report.errors[0].find("imageType"), std::string::npos);
    EXPECT_NE(report.errors[1].find("padding"), std::string::npos);
}

TEST_F(UiEvents, CancellingHeldPointersReleasesWithoutAClick) {
    // The window losing focus while a button is held: up, but no click.
    std::vector<std::string> log;
    SceneObject& a = MakeWidget(*canvas, "A", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 100}});
    a.AddComponent<Recorder>().log = &log;
    Input& in = fs.front.input();
    in.PushMouseMove({50, 50});
    in.PushMouseButton(MouseButton::Left, true);
    fs.Frame();
    // The event system lets go of its pointers before the input releases the button. The release
    // that follows then finds no press left that it could turn into a click.
    fs.front.events().CancelAll();
    in.ReleaseAll();
    // Two frames, so that a late click or a second up would still reach the log before it is
    // compared.
    fs.Frame();
    fs.Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"A:down", "A:up"}));
}
