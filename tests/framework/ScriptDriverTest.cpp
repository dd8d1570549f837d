// Running scripts in a small started game: walking around walls, the 30-second rule, taps and
// drags through the real input path, the joystick, application notifications and quitting.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/ScriptDriver.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/platform/FrontEnd.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "player/JoystickRoot.h"
#include "player/PlayerTestKit.h"
#include "player/services/InputService.h"
#include "ui/base/UIBase.h"
#include "world/Walkability.h"

using namespace player_test;
using engine::SceneObject;
using engine::Vec2;

namespace {

/// A window for the tap tests: any UIBase marks the widgets under it as one window's.
class ScriptTestWindow : public UIBase {
  public:
    TW_CLASS_NAME(ScriptTestWindow)
};

/// Counts the application notifications it hears.
class AppEventProbe : public engine::Component {
  public:
    // The entries use the same words as the script commands, so the list can be compared directly
    // with the script's lines.
    std::vector<std::string> heard;

  protected:
    void FocusChanged(bool focused) override { heard.push_back(focused ? "focus gained" : "focus lost"); }
    void PauseChanged(bool paused) override { heard.push_back(paused ? "pause on" : "pause off"); }
};

/// Counts the presses that reach its widget.
class PressCounter : public engine::Component, public engine::PointerDownHandler {
  public:
    void OnPointerDown(engine::PointerEventData&) override {
        // The count belongs to the test and is reached through a pointer set after AddComponent;
        // until then a press is not counted.
        if (presses) ++*presses;
    }
    int* presses = nullptr;
};

// Start builds a small game with a front end, Run plays one script in it to its end, and Flag,
// Canvas and Widget furnish the scene. A test may call Run several times; the game carries on from
// where the script before left it, while driver, startTime and endTime describe the latest run.
class ScriptRun : public ::testing::Test {
  protected:
    ~ScriptRun() override { front.reset(); }

    void Start(std::function<void(engine::Scene&)> setUp = nullptr) {
        // The front end is built on the game's scene before the game starts, so Start has to come
        // before Run, which takes its input. Its size of 1280 x 720 is what the widget positions
        // in the tests refer to: {640, 360} is the middle.
        front = std::make_unique<engine::FrontEnd>(
            g.game->scene, engine::FrontEndOptions{std::string(TARNWICK_SOURCE_DIR) + "/content",
                                                   engine::kDefaultFontPath, 1280, 720});
        g.Start({Make<InputService>()}, {3, 3}, setUp);
        // A fatal assertion in a helper leaves only the helper, so the calling test still goes on
        // to its next line.
        ASSERT_TRUE(g.loaded);
    }

    /// Runs `text` until it ends (or `maxFrames`); true when it finished without failing.
    bool Run(const std::string& text, int maxFrames = 4000) {
        std::string error;
        auto commands = ParseScript(text, error);
        EXPECT_TRUE(commands) << error;
        // A script that does not parse is reported and returns before a driver is made, so driver
        // still holds that of an earlier run, or null.
        if (!commands) return false;
        driver = std::make_unique<ScriptDriver>(g.game->scene, front->input(), std::move(*commands));
        driver->Attach(g.game->app);
        // The times are game time, so limits such as the 30 seconds are measured the same way on a
        // slow machine.
        startTime = g.game->scene.time().time;
        // The frame limit only stops a script that never ends. At 60 frames a second, 4000 frames
        // are about 66 seconds, well past the 30 seconds after which a command gives up.
        for (int i = 0; i < maxFrames && !driver->Finished(); ++i) g.game->app.RunFrame();
        endTime = g.game->scene.time().time;
        // Removes the per-frame hook, so frames that a test runs afterwards pass without the
        // script.
        g.game->app.SetFrameHook(nullptr);
        // Running out of frames returns false just as a failure does; Error() tells the two apart
        // only if the driver itself failed.
        return driver->Finished() && !driver->Failed();
    }

    // A bare object without a collider: something to walk to by name, tag or layer that cannot
    // stop or touch the player.
    SceneObject& Flag(const char* name, Vec2 at, const char* tag = "Untagged", int layer = 0) {
        SceneObject& o = g.game->scene.CreateObject(name);
        o.SetTag(tag);
        o.SetLayer(layer);
        o.transform().SetPosition({at.x, at.y, 0});
        return o;
    }

    /// A canvas of pixel units with a button named `name` at `at` (its centre), 200 x 100.
    SceneObject& Canvas() {
        SceneObject& c = g.game->scene.CreateObject("Canvas");
        c.AddComponent<engine::Canvas>();
        auto& scaler = c.AddComponent<engine::CanvasScaler>();
        // One canvas unit is one pixel, so positions and sizes given to Widget need no conversion
        // to screen positions.
        scaler.uiScaleMode = engine::CanvasScaler::ScaleMode::ConstantPixelSize;
        return c;
    }
    SceneObject& Widget(SceneObject& parent, const char* name, Vec2 at, Vec2 size, bool image = true) {
        SceneObject& o = parent.CreateChild(name);
        auto& rt = o.AddComponent<engine::RectTransform>();
        // Both anchors are on the parent's lower left corner, so `at` counts from that corner,
        // right and up. In a 1280 x 720 window centred on the screen, a child's position is
        // therefore also its screen position.
        rt.anchorMin = rt.anchorMax = {0, 0};
        rt.anchoredPosition = at;
        rt.sizeDelta = size;
        // Containers pass false and stay without an image, so they add nothing that a pointer
        // could hit in front of other widgets.
        if (image) o.AddComponent<engine::Image>();
        return o;
    }

    // Declared first and so destroyed last: the front end and the driver are both built on this
    // game's scene.
    PlayerGame g;
    std::unique_ptr<engine::FrontEnd> front;
    std::unique_ptr<ScriptDriver> driver;
    double startTime = 0, endTime = 0;
};

TEST_F(ScriptRun, GotoWalksAroundAWallToTheNamedObject) {
    Start();
    std::vector<engine::CellPos> wall;
    // A wall one cell thick in column 6, from row -1 to row 6. It stands across the straight way
    // to the flag at x = 9.5, so walking straight on would never arrive.
    for (int y = -1; y <= 6; ++y) wall.push_back({6, y});
    g.Walls(wall);
    Flag("Flag", {9.5f, 3.2f});
    ASSERT_TRUE(Run("goto Flag\n")) << driver->Error();
    EXPECT_LE(Vec2::Distance(g.Position(), {9.5f, 3.2f}), ScriptDriver::kArriveDistance);
    EXPECT_EQ(g.State(), 0) << "the walk ends with the joystick let go";
    EXPECT_EQ(g.player->rb->Velocity(), (Vec2{0, 0}));
}

TEST_F(ScriptRun, AnObjectStandingOnBlockingCellsIsReachedWhereItsTriggerTouchesThePlayer) {
    Start();
    std::vector<engine::CellPos> block;
    // Twelve solid cells, columns 8 to 11 and rows 6 to 8, with the stall at (10, 7.5) inside
    // them. Its own position cannot be walked to, so arrival has to be judged by touch.
    for (int x = 8; x <= 11; ++x)
        for (int y = 6; y <= 8; ++y) block.push_back({x, y});
    g.Walls(block);
    // A stall in the middle of the block with its counter (a trigger) along the front.
    SceneObject& shop = g.Thing("Stall", {10, 7.5f}, 0, "Untagged", 0.1f);
    auto& counter = shop.AddComponent<engine::BoxCollider2D>();
    counter.size = {3, 1};
    // The counter's centre is at y = 7.5 - 1.6 = 5.9 and it is 1 high, so it reaches from 5.4 to
    // 6.4. The lowest 0.6 stands out in front of the block, whose edge is at y = 6, and there the
    // player can touch it.
    counter.offset = {0, -1.6f};
    counter.isTrigger = true;
    ASSERT_TRUE(Run("goto Stall\n")) << driver->Error();
    EXPECT_TRUE(g.player->IsTouching(shop));
    EXPECT_LT(g.Position().y, 6.f) << "in front of the block";
}

// Asks the path finder directly, without a script, so a bad plan shows up apart from trouble in
// the walking.
TEST_F(ScriptRun, APathAroundTheWallIsPlannedAndEveryStretchOfItIsClear) {
    Start();
    std::vector<engine::CellPos> wall;
    for (int y = -1; y <= 6; ++y) wall.push_back({6, y});
    g.Walls(wall);
    g.Frames(1);
    auto path = PathFinder::FindPath(*g.player, g.Position(), {9.5f, 3.2f}, nullptr);
    ASSERT_FALSE(path.empty());
    // The last point must be the goal itself, not the middle of the nearest cell.
    EXPECT_EQ(path.back(), (Vec2{9.5f, 3.2f}));
    bool above = false;
    // The wall's top row is 6 and ends at y = 7, so one point above 7 is enough to show which way
    // round was taken.
    for (Vec2 p : path) above = above || p.y > 7;
    EXPECT_TRUE(above) << "the way leads round the top of the wall";
    for (Vec2 p : path) EXPECT_FALSE(g.player->FeetBlockedAt(p)) << p.x << ", " << p.y;
}

TEST_F(ScriptRun, APlayerPressedAgainstAWallStillFindsTheWayOut) {
    // Pushed by an animal or stopped at a collider's edge, the feet already touch the wall where
    // the walk starts; the first steps away from it must count as free.
    Start();
    std::vector<engine::CellPos> wall;
    // The wall fills row 2, from y = 2 to y = 3, and reaches well past the player on both sides. A
    // position at y = 2.8 is thus inside its upper edge, and the goal at y = 8 lies on the free
    // side.
    for (int x = -2; x <= 8; ++x) wall.push_back({x, 2});
    g.Walls(wall);
    g.Frames(1);
    const Vec2 pressed{g.Position().x, 2.8f};
    ASSERT_TRUE(g.player->FeetBlockedAt(pressed)) << "the fixture must start the feet on the wall";
    auto path = PathFinder::FindPath(*g.player, pressed, {3.f, 8.f}, nullptr);
    // An empty path means that no way was found, which is what a planner would return if it
    // refused a blocked starting point.
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.back(), (Vec2{3.f, 8.f}));
}

TEST_F(ScriptRun, APlayerStoppedAgainstAStoneIsLedRoundItNotThroughIt) {
    // The feet stopped just short of a stone's solid base (within the walks' margin, so the start
    // counts as touching): the way out of the touch must not lead through the base, where the
    // feet would push against it until the walk gives up.
    Start([](engine::Scene& scene) {
        // The base's centre is at (6.5, 5.64) and it is 0.62 x 0.3, so it covers x from 6.19 to
        // 6.81 and y from 5.49 to 5.79. It is a collider smaller than a cell, unlike the cell
        // walls of the other tests.
        SceneObject& base = scene.CreateObject("StoneBase");
        base.SetLayer(4);
        base.transform().SetPosition({6.5f, 5.5f, 0});
        auto& box = base.AddComponent<engine::BoxCollider2D>();
        box.size = {0.62f, 0.3f};
        box.offset = {0, 0.14f};
    });
    g.Frames(1);
    // 5.5 + 0.14 + 0.15 = 5.79 is the top edge of the base, and the final 0.02 is the gap left
    // above it. The two assertions below hold the fixture to this narrow band: not blocked for the
    // feet, yet not free once the planning margin is added.
    const Vec2 stopped{6.4f, 5.5f + 0.14f + 0.15f + g.player->FeetRadius() - 0.14f + 0.02f};
    ASSERT_FALSE(g.player->FeetBlockedAt(stopped));
    ASSERT_FALSE(Walkability(g.player->Owner(), Walkability::kPlanningMargin).Free(stopped))
        << "the fixture must start within the margin";
    // Straight below the start on the other side of the base: x = 6.4 lies between 6.19 and 6.81,
    // so the direct way would cross the stone.
    const Vec2 goal{6.4f, 4.9f};
    auto path = PathFinder::FindPath(*g.player, stopped, goal, nullptr);
    ASSERT_FALSE(path.empty());
    Vec2 at = stopped;
    for (Vec2 next : path) {
        // Each stretch is sampled at 20 even steps up to its end, beginning from the start
        // position, because two clear points can still have the stone between them.
        for (int i = 1; i <= 20; ++i) {
            const Vec2 p = at + (next - at) * (static_cast<float>(i) / 20);
            EXPECT_FALSE(g.player->FeetBlockedAt(p))
                << "the way runs into the stone at " << p.x << ", " << p.y;
        }
        at = next;
    }
}

TEST_F(ScriptRun, AGotoThatCannotArriveFailsWithItsLineAfterThirtySecondsOfGameTime) {
    Start();
    std::vector<engine::CellPos> box;
    // Rows 1 and 5 and the columns 8 and 12 close a ring round the flag at (10.5, 3.5). No cell is
    // left open, so the goto can end only by giving up.
    for (int x = 8; x <= 12; ++x) box.insert(box.end(), {{x, 1}, {x, 5}});
    for (int y = 2; y <= 4; ++y) box.insert(box.end(), {{8, y}, {12, y}});
    g.Walls(box);
    Flag("Flag", {10.5f, 3.5f});
    EXPECT_FALSE(Run("# boxed in\nwait 0.5\ngoto Flag\nquit\n"));
    ASSERT_TRUE(driver->Failed());
    EXPECT_NE(driver->Error().find("line 3 (goto Flag)"), std::string::npos) << driver->Error();
    EXPECT_NE(driver->Error().find("could not walk to 'Flag'"), std::string::npos) << driver->Error();
    // The clock starts before the wait of 0.5 s, so the expected end is near 30.5 s; the upper
    // limit shows that the driver gave up itself and did not run out of frames.
    EXPECT_GE(endTime - startTime, 30.0);
    EXPECT_LT(endTime - startTime, 32.0);
}

TEST_F(ScriptRun, AGotoToNoSuchObjectFailsNamingIt) {
    Start();
    EXPECT_FALSE(Run("goto Nowhere\n"));
    EXPECT_NE(driver->Error().find("line 1"), std::string::npos);
    EXPECT_NE(driver->Error().find("no active object 'Nowhere'"), std::string::npos) << driver->Error();
}

TEST_F(ScriptRun, NearWalksToTheNearestObjectWithTheTagOrOnTheLayer) {
    Start();
    Flag("Far", {12, 3}, "Marker");
    Flag("Close", {6, 5}, "Marker");
    // An inactive object with the same tag. Choosing it would end the walk at (4, 3), away from
    // the point checked below.
    Flag("Hidden", {4, 3}, "Marker").SetActive(false);
    ASSERT_TRUE(Run("near Marker\n")) << driver->Error();
    EXPECT_LE(Vec2::Distance(g.Position(), {6, 5}), 0.5f);

    // The second walk starts where the first ended. This object has no tag of its own, so it can
    // be found only by its layer number.
    Flag("Animal", {2, 8}, "Untagged", 15);
    ASSERT_TRUE(Run("near layer:15\n")) << driver->Error();
    EXPECT_LE(Vec2::Distance(g.Position(), {2, 8}), 0.5f);
}

TEST_F(ScriptRun, MoveHoldsTheDirectionForItsSecondsAndWaitLetsTimePass) {
    Start();
    const Vec2 start = g.Position();
    // The wait also shows that the direction is let go: if it were still held, the player would go
    // on for another second and end about 6 units lower, not 2.
    ASSERT_TRUE(Run("move 0 -1 0.5\nwait 1\n")) << driver->Error();
    EXPECT_NEAR(g.Position().y - start.y, -2.f, 0.15f) << "half a second at 4 units a second";
    EXPECT_NEAR(g.Position().x, start.x, 1e-3f);
    EXPECT_NEAR(endTime - startTime, 1.5, 0.1);
    EXPECT_EQ(g.State(), 0);
}

TEST_F(ScriptRun, MoveHoldsTheHudJoystickWithAFingerWhenThereIsOne) {
    JoystickRoot* joy = nullptr;
    int moves = 0;
    // Builds the joystick by hand: the touch area, the base inside it and the rod inside the base,
    // nested because each position counts from its parent's corner. The three references are set
    // here because no prefab or HUD does it.
    Start([&](engine::Scene& scene) {
        SceneObject& canvas = Canvas();
        SceneObject& area = Widget(canvas, "controlRect", {300, 200}, {600, 400}, false);
        SceneObject& base = Widget(area, "joystick", {300, 200}, {200, 200}, false);
        Widget(base, "joystickRod", {100, 100}, {80, 80}, false);
        joy = &canvas.CreateChild("JoystickRoot").AddComponent<JoystickRoot>();
        joy->controlRect.Reset(area.GetComponent<engine::RectTransform>());
        joy->joystick.Reset(base.GetComponent<engine::RectTransform>());
        joy->joystickRod.Reset(base.Find("joystickRod")->GetComponent<engine::RectTransform>());
    });
    // Wired as the HUD wires it.
    joy->SetMoveEvent([&](Vec2 d) {
        ++moves;
        g.player->PlayerMove(d);
    });
    // Lifting the finger has to clear the direction and stop the player; the check for state 0 at
    // the end depends on both being wired.
    joy->SetUpEvent([&] {
        g.player->PlayerMove({0, 0});
        g.player->PlayerStop();
    });
    joy->Init();
    const Vec2 start = g.Position();
    // Half a second at 4 units a second is 2 units along the diagonal, or 2 / 1.414 = 1.414 on
    // each axis. A direction not brought to length 1 would give 2 on each.
    ASSERT_TRUE(Run("move 1 1 0.5\n")) << driver->Error();
    g.Frames(2);
    // Half a second is about 30 frames, so more than 20 events mean that the joystick reported the
    // direction throughout, not once at the start.
    EXPECT_GT(moves, 20) << "the joystick steered";
    EXPECT_NEAR(g.Position().x - start.x, 1.414f, 0.2f);
    EXPECT_NEAR(g.Position().y - start.y, 1.414f, 0.2f);
    EXPECT_FALSE(joy->touchDown) << "the finger was lifted";
    EXPECT_EQ(g.State(), 0);
}

TEST_F(ScriptRun, TapPressesTheNamedWidgetThroughTheInput) {
    engine::Button* button = nullptr;
    Start([&](engine::Scene&) {
        SceneObject& canvas = Canvas();
        button = &Widget(canvas, "okButton", {640, 360}, {200, 100}).AddComponent<engine::Button>();
    });
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    // The wait leaves some frames after the tap in which the button can react before the script
    // ends and the clicks are counted.
    ASSERT_TRUE(Run("tap okButton\nwait 0.1\n")) << driver->Error();
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScriptRun, ATapOnACoveredWidgetFailsAfterThirtySecondsSayingWhatCoversIt) {
    Start([&](engine::Scene&) {
        SceneObject& canvas = Canvas();
        Widget(canvas, "okButton", {640, 360}, {200, 100}).AddComponent<engine::Button>();
        // Created after the button under the same parent, so it is drawn above it, and at 1280 x
        // 720 it covers the whole screen.
        Widget(canvas, "blocker", {640, 360}, {1280, 720});
    });
    EXPECT_FALSE(Run("tap okButton\n"));
    EXPECT_NE(driver->Error().find("covered by 'blocker'"), std::string::npos) << driver->Error();
    // The tap keeps trying for the full time, since a covering widget might still go away; compare
    // the ambiguous name below, which fails at once.
    EXPECT_GE(endTime - startTime, 30.0);
}

// Three windows have a closeButton, and only the one in the upper window may be pressed; the two
// levelUpButtons of that window can be told apart only by #K.
TEST_F(ScriptRun, TapChoosesTheShownWidgetOfTheTopWindowAndTheKthOfItsName) {
    std::map<std::string, int> clicks;
    auto button = [&](SceneObject& parent, const char* name, Vec2 at, const std::string& tag) {
        Widget(parent, name, at, {100, 100})
            .AddComponent<engine::Button>()
            .onClick.AddListener([&clicks, tag] { ++clicks[tag]; });
    };
    Start([&](engine::Scene&) {
        SceneObject& canvas = Canvas();
        SceneObject& lower = Widget(canvas, "UI_Lower", {640, 360}, {1280, 720}, false);
        lower.AddComponent<ScriptTestWindow>();
        button(lower, "closeButton", {100, 600}, "lower close");
        SceneObject& upper = Widget(canvas, "UI_Upper", {640, 360}, {1280, 720}, false);
        upper.AddComponent<ScriptTestWindow>();
        button(upper, "closeButton", {1100, 600}, "upper close");
        button(upper, "levelUpButton", {400, 200}, "level up 1");
        button(upper, "levelUpButton", {800, 200}, "level up 2");
        // A closed window parked off screen, drawn last: not a candidate.
        SceneObject& parked = Widget(canvas, "UI_Parked", {-3000, 360}, {1280, 720}, false);
        parked.AddComponent<ScriptTestWindow>();
        button(parked, "closeButton", {100, 600}, "parked close");
    });
    ASSERT_TRUE(Run("tap closeButton\ntap levelUpButton#2\nwait 0.1\n")) << driver->Error();
    // The whole map is compared, so a press that reached another button as well would appear as an
    // extra entry.
    EXPECT_EQ(clicks, (std::map<std::string, int>{{"upper close", 1}, {"level up 2", 1}}));

    EXPECT_FALSE(Run("tap levelUpButton\n"));
    EXPECT_LT(endTime - startTime, 1.0) << "waiting cannot make a name unambiguous";
    for (const char* part :
         {"ambiguous", "levelUpButton#1", "levelUpButton#2", "UI_Upper", "levelUpButton#K"})
        EXPECT_NE(driver->Error().find(part), std::string::npos) << part << " in " << driver->Error();

    // Only two buttons have the name, so the number 3 must be refused, with the wrong number named
    // in the message.
    EXPECT_FALSE(Run("tap levelUpButton#3\n"));
    EXPECT_NE(driver->Error().find("not 3"), std::string::npos) << driver->Error();
}

TEST_F(ScriptRun, KeyPressesAndReleasesThroughTheInput) {
    engine::Button* button = nullptr;
    Start([&](engine::Scene&) {
        button = &Widget(Canvas(), "backpackButton", {640, 360}, {200, 100}).AddComponent<engine::Button>();
        // The key is bound to the button itself, so the click counted below shows that the key
        // press reached the widget by way of the input.
        button->keys = {engine::Key::B};
    });
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    ASSERT_TRUE(Run("key B\nwait 0.1\n")) << driver->Error();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(front->input().KeyHeld(engine::Key::B)) << "released again";
}

TEST_F(ScriptRun, DragMovesTheSliderToTheGivenValue) {
    engine::Slider* slider = nullptr;
    Start([&](engine::Scene&) {
        SceneObject& canvas = Canvas();
        SceneObject& track = Widget(canvas, "musicSlider", {640, 360}, {400, 40});
        slider = &track.AddComponent<engine::Slider>();
        Widget(track, "Handle", {0, 20}, {40, 40});
    });
    // The numbers are the start value, the end value and the seconds the drag takes, the last one
    // not being a position.
    ASSERT_TRUE(Run("drag musicSlider 0 0.8 0.5\n")) << driver->Error();
    // On a track 400 pixels wide, 0.02 is 8 pixels, which leaves room for rounding but not for a
    // drag that stopped early.
    EXPECT_NEAR(slider->NormalizedValue(), 0.8f, 0.02f);
}

TEST_F(ScriptRun, DragAlongAPathStaysInOnePressAndPassesEveryValue) {
    engine::Slider* slider = nullptr;
    std::vector<float> seen;
    int presses = 0;
    Start([&](engine::Scene&) {
        SceneObject& canvas = Canvas();
        SceneObject& track = Widget(canvas, "collectSlider", {640, 360}, {400, 40});
        slider = &track.AddComponent<engine::Slider>();
        // Records the values in the order in which the slider reports them, because its final
        // value alone cannot show the way it took.
        slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
        Widget(track, "Handle", {0, 20}, {40, 40});
        track.AddComponent<PressCounter>().presses = &presses;
    });
    // The values are 0, 1, 0 and 0.5, followed by the duration of 1 second. The final value of 0.5
    // confirms that the last number is not taken as one more stop.
    ASSERT_TRUE(Run("drag collectSlider 0 1 0 0.5 1\n")) << driver->Error();
    // A drag played as separate strokes would press again at each turn and count more than one.
    EXPECT_EQ(presses, 1);
    EXPECT_NEAR(slider->NormalizedValue(), 0.5f, 0.02f);
    ASSERT_FALSE(seen.empty());
    float travel = 0;
    // Adds up the distance between neighbouring values: 1 up, 1 back and 0.5 up make 2.5. A slider
    // that jumped straight to 0.5 would give far less.
    for (size_t i = 1; i < seen.size(); ++i) travel += std::fabs(seen[i] - seen[i - 1]);
    EXPECT_NEAR(*std::max_element(seen.begin(), seen.end()), 1.f, 0.02f);
    EXPECT_NEAR(travel, 2.5f, 0.1f) << "there, back and halfway again";
}

TEST_F(ScriptRun, FocusAndPauseReachTheGameAndQuitEndsTheScriptThere) {
    AppEventProbe* probe = nullptr;
    Start([&](engine::Scene& scene) { probe = &scene.CreateObject("Probe").AddComponent<AppEventProbe>(); });
    // The move after quit would take 5 seconds, so the time limit below would show it if it ran.
    ASSERT_TRUE(Run("focus lost\nfocus gained\npause on\npause off\nquit\nmove 1 0 5\n")) << driver->Error();
    EXPECT_EQ(probe->heard,
              (std::vector<std::string>{"focus lost", "focus gained", "pause on", "pause off"}));
    EXPECT_EQ(driver->CurrentLine(), 6) << "nothing after quit ran";
    EXPECT_LT(endTime - startTime, 1.0);
}

}  // namespace
