// The main HUD with its shipped layout: what shows at start, the item bar following the backpack,
// the selected slot, the collect-all count, the context button's kind and ID from the player's
// events, the other buttons shown by their events, the joystick switched by the current-window
// records, the task line and the fishing bar.
#include <gtest/gtest.h>

#include "ControlMenuTestKit.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/ClipPlayer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/SpriteRenderer.h"
#include "guide/GuideManager.h"
#include "tables/TextFormat.h"
#include "world/WorldResources.h"

using namespace hud_test;

namespace {

UI_Control_Item& Cell(UI_ControlMenu& hud, int i) {
    return *hud.items.at(i).Get();
}
std::string Count(UI_ControlMenu& hud, int i) {
    return Cell(hud, i).countText->text;
}
std::string Picture(UI_ControlMenu& hud, int i) {
    return Cell(hud, i).icon->sprite.ref;
}
float Alpha(UI_ControlMenu& hud, int i) {
    return Cell(hud, i).icon->color.a;
}
bool Selected(UI_ControlMenu& hud, int i) {
    return Cell(hud, i).selectGroup->ActiveSelf();
}
std::string ContextPicture(UI_ControlMenu& hud) {
    return hud.interactiveButton->Owner().GetComponent<engine::Image>()->sprite.ref;
}

}  // namespace

TEST(ControlMenu, StartsOpenWithOnlyTheStandingControls) {
    HudGame h;
    engine::LogCapture log;
    h.Start();
    ASSERT_TRUE(h.g.loaded);
    ASSERT_NE(h.hud, nullptr) << "the start-up registers the HUD it finds in the scene";
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "UI_ControlMenu"), 0) << "the shipped layout builds cleanly";
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "content error"), 0);
    EXPECT_TRUE(h.hud->isOpening);
    EXPECT_EQ(h.hud->uIType, UIType::MainUI) << "the HUD is never released";
    EXPECT_EQ(h.g.ui->GetCurrentPanel(), h.hud);
    EXPECT_TRUE(h.hud->joystickRoot->Enable());

    // Hidden until the player announces them.
    for (const auto* b :
         {&h.hud->interactiveButton, &h.hud->attackButton, &h.hud->npcInteractiveButton,
          &h.hud->tipsInteractiveButton, &h.hud->collectFruiterButton, &h.hud->fruiterADSButton})
        EXPECT_FALSE(HudGame::Shown(*b)) << (*b)->Owner().Name();
    for (const auto* b : {&h.hud->settingButton, &h.hud->openPackerButton, &h.hud->collectMapResourceButton})
        EXPECT_TRUE(HudGame::Shown(*b)) << (*b)->Owner().Name();
    EXPECT_FALSE(HudGame::Shown(h.hud->fishingGroup.Get()));
    EXPECT_FALSE(HudGame::Shown(h.hud->taskGroup.Get())) << "no task held";
    ASSERT_EQ(h.hud->items.size(), 5u);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Cell(*h.hud, i).id, i) << "cells show the slots in child order";
    EXPECT_FLOAT_EQ(h.hud->fishingRunSpeed, 900);
    ASSERT_TRUE(h.hud->fishingBackground && h.hud->fishingIcon);
}

TEST(ControlMenu, ItemBarFollowsTheBackpackStream) {
    HudGame h;
    h.Start();
    ASSERT_NE(h.hud, nullptr);
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(Picture(*h.hud, i).empty());
        EXPECT_FLOAT_EQ(Alpha(*h.hud, i), 0) << "an empty slot shows a transparent icon";
        EXPECT_EQ(Count(*h.hud, i), "");
    }

    // Wheat stacks on slot 0; fish do not stack and fill the next slots one by one.
    ASSERT_TRUE(h.user->OnCollectItem(h.Item(1001), 1));
    EXPECT_EQ(Picture(*h.hud, 0), h.PicturePath(1001));
    EXPECT_FALSE(Picture(*h.hud, 0).empty());
    EXPECT_FLOAT_EQ(Alpha(*h.hud, 0), 1);
    EXPECT_EQ(Count(*h.hud, 0), "") << "a single item shows no number";
    ASSERT_TRUE(h.user->OnCollectItem(h.Item(1001), 11));
    EXPECT_EQ(Count(*h.hud, 0), "12");
    ASSERT_TRUE(h.user->OnCollectItem(h.Item(1201), 2));
    EXPECT_EQ(Picture(*h.hud, 1), h.PicturePath(1201));
    EXPECT_EQ(Picture(*h.hud, 2), h.PicturePath(1201));
    EXPECT_EQ(Count(*h.hud, 1), "");

    h.user->SubItemOnIndex(0);
    EXPECT_TRUE(Picture(*h.hud, 0).empty()) << "the sold slot empties at once";
    EXPECT_FLOAT_EQ(Alpha(*h.hud, 0), 0);
    EXPECT_EQ(Count(*h.hud, 0), "");
    EXPECT_EQ(Picture(*h.hud, 1), h.PicturePath(1201));

    // Closed, the bar stops listening; reopened, it shows the backpack as it is now.
    h.g.ui->CloseWindows<UI_ControlMenu>();
    ASSERT_TRUE(h.user->OnCollectItem(h.Item(1001), 3));
    EXPECT_TRUE(Picture(*h.hud, 0).empty());
    h.g.ui->OpenWindows<UI_ControlMenu>();
    EXPECT_EQ(Picture(*h.hud, 0), h.PicturePath(1001));
    EXPECT_EQ(Count(*h.hud, 0), "3");
}

TEST(ControlMenu, TappingACellSelectsItsSlot) {
    HudGame h;
    h.Start();
    ASSERT_NE(h.hud, nullptr);
    EXPECT_TRUE(Selected(*h.hud, 0)) << "a new record selects slot 0";
    for (int i = 1; i < 5; ++i) EXPECT_FALSE(Selected(*h.hud, i));

    h.Tap(Cell(*h.hud, 3).Owner());
    EXPECT_EQ(h.user->GetUserSelectItemIndex(), 3);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Selected(*h.hud, i), i == 3) << "cell " << i;
    EXPECT_FALSE(h.hud->joystickRoot->touchDown) << "a cell is a control: the joystick is not grabbed";

    // A selection made elsewhere shows at the next refresh.
    h.user->SetUserSelectItemIndex(1);
    ASSERT_TRUE(h.user->OnCollectItem(h.Item(1001), 1));
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Selected(*h.hud, i), i == 1) << "cell " << i;
}

TEST(ControlMenu, CollectAllCountAnimatesWhenNoneAndSpendsOneWhenTapped) {
    HudGame h;
    h.Start();
    ASSERT_NE(h.hud, nullptr);
    engine::ClipPlayer* anim = h.hud->collectMapResourceBtnAnim.Get();
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(h.hud->collectMapResourceCountText->text, "0");
    EXPECT_TRUE(anim->IsPlaying()) << "the button asks for attention while the player has none";

    // Tapping with none spends nothing (the grant window is not part of this game yet).
    h.Tap(h.hud->collectMapResourceButton);
    EXPECT_EQ(h.user->GetPropData(UserDataServices::Const_CollectAllResourcePropID), nullptr);

    h.g.RunFrames(10);  // somewhere in the pulse
    h.user->AddProp(h.Item(2001), 2);
    EXPECT_EQ(h.hud->collectMapResourceCountText->text, "2");
    EXPECT_FALSE(anim->IsPlaying());
    EXPECT_EQ(h.hud->collectMapResourceButton->Owner().transform().LocalScale(), (engine::Vec3{1, 1, 1}))
        << "stopped at rest size, not mid-pulse";

    h.Tap(h.hud->collectMapResourceButton);
    ASSERT_NE(h.user->GetPropData(2001), nullptr);
    EXPECT_EQ(h.user->GetPropData(2001)->count, 1);
    EXPECT_EQ(h.hud->collectMapResourceCountText->text, "1");
    h.Tap(h.hud->collectMapResourceButton);
    EXPECT_EQ(h.user->GetPropData(2001), nullptr);
    EXPECT_EQ(h.hud->collectMapResourceCountText->text, "0");
    EXPECT_TRUE(anim->IsPlaying());
}

TEST(ControlMenu, ContextButtonTakesKindAndIDBeforeItShows) {
    HudGame h;
    h.Start();
    ASSERT_NE(h.hud, nullptr);
    ASSERT_NE(h.player, nullptr);

    struct Case {
        int kind, id;
        const char* picture;
    };
    // The kind arrives first (event 6), so the button shows with the right picture (event 0).
    for (const Case& c : {Case{0, 3, "ui/HUD_Btn_Context_Use"}, Case{1, 0, "ui/HUD_Btn_Context_Axe"},
                          Case{2, 0, "ui/HUD_Btn_Context_Plant"}, Case{3, 0, "ui/HUD_Btn_Context_Livestock"},
                          Case{4, 0, "ui/HUD_Btn_Context_Fish"}}) {
        h.player->EnableInteractive(true, static_cast<InteractionKind>(c.kind), c.id);
        EXPECT_TRUE(HudGame::Shown(h.hud->interactiveButton)) << c.kind;
        EXPECT_EQ(h.hud->interactiveType, c.kind);
        EXPECT_EQ(h.hud->interactiveID, c.id);
        EXPECT_EQ(ContextPicture(*h.hud), c.picture);
    }
    h.player->EnableInteractive(false, InteractionKind::None, 0);
    EXPECT_FALSE(HudGame::Shown(h.hud->interactiveButton));
    EXPECT_EQ(h.hud->interactiveType, -1);
}

TEST(ControlMenu, ContextButtonOnATreeOrStoneStrikesIt) {
    HudGame h;
    h.Start();
    ASSERT_NE(h.hud, nullptr);
    engine::SceneObject& stone = h.g.game->scene.CreateObject("Stone");
    auto& resource = stone.AddComponent<WorldResources>();
    resource.resourceConfig.Type = 2;
    resource.curEndurance = 3;
    h.player->resourcesTarget.Reset(&stone);

    h.player->EnableInteractive(true, InteractionKind::Resource, 0);
    EXPECT_EQ(ContextPicture(*h.hud), "ui/HUD_Btn_Context_Pickaxe") << "a stone is broken with the pickaxe";
    h.Tap(h.hud->interactiveButton);
    EXPECT_EQ(resource.curEndurance, 2);
    EXPECT_FALSE(h.player->canAction) << "the strike starts the cool-down";

    // Hidden and sent kind -1: the button's handler does nothing any more.
    h.player->canAction = true;
    h.player->EnableInteractive(false, InteractionKind::None, 0);
    h.hud->InteractiveOnClick();
    EXPECT_EQ(resource.curEndurance, 2);
    // A kind of no feature does nothing either.
    h.hud->SetInteractiveData(7, 0);
    h.hud->InteractiveOnClick();
    EXPECT_EQ(resource.curEndurance, 2);
}

TEST(ControlMenu, TheOtherButtonsFollowTheirEvents) {
    HudGame h;
    h.Start();
    ASSERT_NE(h.hud, nullptr);
    struct Case {
        void (Player::*raise)(bool);
        engine::Ref<engine::Button> UI_ControlMenu::*button;
    };
    for (const Case& c : {Case{&Player::EnableAttackActive, &UI_ControlMenu::attackButton},
                          Case{&Player::EnableNPCInteractive, &UI_ControlMenu::npcInteractiveButton},
                          Case{&Player::EnableTipsInteractive, &UI_ControlMenu::tipsInteractiveButton}}) {
        const engine::Ref<engine::Button>& button = h.hud->*c.button;
        (h.player->*c.raise)(true);
        EXPECT_TRUE(HudGame::Shown(button)) << button->Owner().Name();
        (h.player->*c.raise)(false);
        EXPECT_FALSE(HudGame::Shown(button)) << button->Owner().Name();
    }
    h.player->SetNPCInteractiveID(2);
    EXPECT_EQ(h.hud->npcID, 2);

    // A dialogue window that cannot load leaves the HUD open and the joystick on.
    h.player->EnableNPCInteractive(true);
    h.Tap(h.hud->npcInteractiveButton);
    EXPECT_TRUE(h.hud->isOpening);
    EXPECT_TRUE(h.hud->joystickRoot->Enable());

    // A fruit tree the map does not know shows neither fruit button.
    h.player->EnableCollectFruiter(true, 1);
    EXPECT_EQ(h.hud->fruiterID, 1);
    EXPECT_FALSE(HudGame::Shown(h.hud->collectFruiterButton));
    EXPECT_FALSE(HudGame::Shown(h.hud->fruiterADSButton));
    h.player->EnableCollectFruiter(false, -1);
    EXPECT_EQ(h.hud->fruiterID, -1);
}

TEST(ControlMenu, JoystickIsOffWhileAnotherWindowIsOnTop) {
    HudGame h;
    h.Start();
    ASSERT_NE(h.hud, nullptr);
    JoystickRoot& joystick = *h.hud->joystickRoot.Get();
    ASSERT_TRUE(joystick.Enable());

    ASSERT_NE(h.g.Open<UI_TestBase>(), nullptr);
    EXPECT_FALSE(joystick.Enable()) << "a window over the HUD takes the joystick away";
    h.g.ui->CloseWindows<UI_TestBase>();
    EXPECT_EQ(h.g.ui->GetCurrentPanel(), h.hud);
    EXPECT_TRUE(joystick.Enable()) << "the HUD back on top gives it back";

    ASSERT_NE(h.g.Open<UI_TestPop>(), nullptr);
    EXPECT_TRUE(joystick.Enable()) << "a pop-up (a toast) leaves it alone";
    ASSERT_NE(h.bar, nullptr);
    EXPECT_EQ(h.bar->Owner().Parent(), h.g.ui->propRoot.Get()) << "so does the resource bar";

    // Closing the HUD switches it off (the player stops); reopening switches it on.
    h.g.ui->CloseWindows<UI_ControlMenu>();
    EXPECT_FALSE(joystick.Enable());
    h.g.ui->OpenWindows<UI_ControlMenu>();
    EXPECT_TRUE(joystick.Enable());
    // A closed HUD does not listen: another window's records no longer reach the joystick.
    h.g.ui->CloseWindows<UI_ControlMenu>();
    h.g.ui->OpenWindows<UI_TestBase>();
    h.g.ui->CloseWindows<UI_TestBase>();
    EXPECT_FALSE(joystick.Enable());
}

TEST(ControlMenu, JoystickSteersThePlayerAndItsReleaseStopsIt) {
    HudGame h;
    h.Start();
    ASSERT_NE(h.hud, nullptr);
    engine::SceneObject& look = h.player->Owner().CreateChild("SpriteRoot");
    h.player->spriteRoot.Reset(&look);
    auto& dust = h.player->Owner().AddComponent<engine::ParticleEmitter>();
    h.player->moveEffect.Reset(&dust);

    h.g.front->input().PushKey(engine::Key::Left, true);
    h.g.RunFrames(2);
    EXPECT_LT(look.transform().LocalScale().x, 0) << "moved left: faces left";
    EXPECT_TRUE(dust.IsPlaying());
    h.g.front->input().PushKey(engine::Key::Left, false);
    h.g.RunFrames(1);
    EXPECT_FALSE(dust.IsPlaying()) << "released: the player stops";

    // Another window on top switches the held joystick off: the player stops at once.
    h.g.front->input().PushKey(engine::Key::Right, true);
    h.g.RunFrames(2);
    EXPECT_GT(look.transform().LocalScale().x, 0);
    EXPECT_TRUE(dust.IsPlaying());
    ASSERT_NE(h.g.Open<UI_TestBase>(), nullptr);
    EXPECT_FALSE(dust.IsPlaying());
    h.g.RunFrames(2);
    EXPECT_FALSE(dust.IsPlaying()) << "and stays stopped while the window is open";
    h.g.front->input().PushKey(engine::Key::Right, false);
    h.g.RunFrames(1);
}

TEST(ControlMenu, TaskPanelShowsEveryHeldTask) {
    HudGame h;
    h.Start();
    ASSERT_NE(h.hud, nullptr);
    EXPECT_FALSE(HudGame::Shown(h.hud->taskGroup.Get()));
    auto* panel = h.hud->taskGroup->GetComponent<engine::RectTransform>();
    const float oneTask = panel->sizeDelta.y;

    // Progress is the wood (task 1) or stone (task 2) held when the tasks are refreshed.
    auto hold = [&h](UserResourcesType type, int amount) {
        h.user->UtilityCurvesResources(amount - h.user->GetUserResources(type), type);
    };
    std::vector<TaskData>& held = h.user->GetTaskDatas();
    held = {TaskData{1, 0, 5}, TaskData{}, TaskData{2, 0, 8}};
    hold(UserResourcesType::Wood, 1);
    hold(UserResourcesType::Stone, 3);
    h.tasks->UpdateTaskSchedule();
    EXPECT_TRUE(HudGame::Shown(h.hud->taskGroup.Get()));
    EXPECT_EQ(h.hud->taskDesStr, "带{0}块石头（{1}/{2}）");
    EXPECT_EQ(h.hud->taskDesText->text, "带5块木材（1/5）\n带8块石头（3/8）")
        << "both live entries in the held order; {0} and {2} the target, {1} the progress";
    EXPECT_GT(panel->sizeDelta.y, oneTask) << "the panel grows for the second line";

    hold(UserResourcesType::Wood, 31);  // more wood held than asked
    held[2].SetEmpty();
    h.tasks->UpdateTaskSchedule();
    EXPECT_EQ(h.hud->taskDesText->text, "带5块木材（5/5）") << "progress never reads past its target";
    EXPECT_EQ(panel->sizeDelta.y, oneTask);
    hold(UserResourcesType::Wood, 1);
    h.tasks->UpdateTaskSchedule();
    // Switched in game, the open HUD's task line speaks the new language at once.
    h.g.game->launcher->GetService<LanguageServices>()->SetLanguage(Language::EN);
    EXPECT_EQ(h.hud->taskDesText->text, "Bring 5 wood (1/5)");
    h.g.game->launcher->GetService<LanguageServices>()->SetLanguage(Language::CN);

    held[0].SetEmpty();
    h.tasks->UpdateTaskSchedule();
    EXPECT_FALSE(HudGame::Shown(h.hud->taskGroup.Get()));
}

TEST(ControlMenu, FishingBarRunsBackAndForthUntilTheCatch) {
    HudGame h;  // FishSpeed 900 = the bar's width: one crossing per second
    h.Start();
    ASSERT_NE(h.hud, nullptr);
    h.hud->StartFishingGroup();
    EXPECT_FALSE(HudGame::Shown(h.hud->controlRoot.Get()));
    EXPECT_TRUE(HudGame::Shown(h.hud->fishingGroup.Get()));
    EXPECT_TRUE(HudGame::Shown(h.hud->fishedButton));
    h.g.RunFrames(30);
    EXPECT_NEAR(h.hud->fishingProgress, 0.5f, 0.04f);
    h.hud->StartFishingGroup();  // a second start while running changes nothing
    h.g.RunFrames(30);
    EXPECT_NEAR(h.hud->fishingProgress, 1.0f, 0.04f);
    h.g.RunFrames(15);
    EXPECT_NEAR(h.hud->fishingProgress, 0.75f, 0.04f) << "on its way back";

    h.Tap(h.hud->fishedButton);
    EXPECT_FALSE(h.hud->fishingTweener.IsPlaying());
    EXPECT_TRUE(HudGame::Shown(h.hud->controlRoot.Get()));
    EXPECT_FALSE(HudGame::Shown(h.hud->fishingGroup.Get()));
    const float caught = h.hud->fishingProgress;
    h.g.RunFrames(10);
    EXPECT_FLOAT_EQ(h.hud->fishingProgress, caught) << "the marker stops at the catch";
}

TEST(ControlMenu, PlaceholdersFillByIndex) {
    struct Case {
        const char* format;
        const char* expected;
    };
    for (const Case& c :
         {Case{"{0}/{1}/{2}", "a/b/c"}, Case{"{2}{2}{0}", "cca"}, Case{"no marks", "no marks"},
          Case{"{3} stays, {x} too, {", "{3} stays, {x} too, {"}, Case{"{}{1}", "{}b"}})
        EXPECT_EQ(FormatPlaceholders(c.format, {"a", "b", "c"}), c.expected) << c.format;
}

TEST(StickHint, ANewPlayerSeesHowToWalkUntilTheFirstSteerAndNotAgainThisRun) {
    HudGame h;
    h.Start();
    h.g.RunFrames(2);
    const engine::SceneObject* hint = h.Widget("controlRoot/joystickRoot/StickHint");
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(HudGame::Shown(hint)) << "the tutorial runs: the bubble shows";
    h.g.front->input().PushKey(engine::Key::D, true);
    h.g.RunFrames(2);
    h.g.front->input().PushKey(engine::Key::D, false);
    h.g.RunFrames(1);
    EXPECT_FALSE(HudGame::Shown(hint)) << "gone with the first steer";
    EXPECT_TRUE(h.g.game->launcher->GetService<InputService>()->hasSteered) << "remembered for the run";
}

TEST(StickHint, APlayerPastTheTutorialNeverSeesIt) {
    HudGame h;
    h.g.game->store.Set("UserDatas", R"({"guideStep": 4, "guideComplete": true})");
    h.Start();
    h.g.RunFrames(2);
    EXPECT_FALSE(HudGame::Shown(h.Widget("controlRoot/joystickRoot/StickHint")));
}

namespace {

/// The tutorial's pointer as its template makes it: an arrow 0.7 x 0.9 units whose foot is one
/// unit over its target. `width` stands in for another picture of it.
engine::SceneObject& PlaceGuidePointer(engine::Scene& scene, float width = 0.7f) {
    engine::SceneObject& pointer = scene.CreateObject("GuidePointer");
    engine::SceneObject& arrow = pointer.CreateChild("Picture");
    arrow.transform().SetLocalPosition({0, 1, 0});
    auto& picture = arrow.AddComponent<engine::SpriteRenderer>();
    picture.size = {width, 0.9f};
    picture.pivot = {0.5f, 0};
    return pointer;
}

/// The pointer's target for its arrow's middle to stand at `screen` (pixels from the bottom-left).
engine::Vec3 GuideTargetFor(const engine::Camera& camera, engine::Vec2 screen) {
    const engine::Vec3 at = camera.ScreenToWorldPoint(screen);
    return {at.x, at.y - 1.45f, 0};
}

bool HintOverArrow(const engine::UiRect& a, const engine::UiRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

}  // namespace

// Seen in a 1280 x 720 window: the first farm plot lay just above the joystick and the bubble
// covered the arrow over it. Wherever the arrow is, the bubble leaves it in view: it slides
// sideways, away from the arrow and still on the screen, returns when the arrow has gone, and
// yields where no side has room.
TEST(StickHint, NeverCoversTheTutorialPointer) {
    HudGame h(1280, 720);
    engine::SceneObject* pointer = nullptr;
    engine::Camera* camera = nullptr;
    h.Start();
    engine::SceneObject& cameraObject = h.g.game->scene.CreateObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    camera = &cameraObject.AddComponent<engine::Camera>();
    pointer = &PlaceGuidePointer(h.g.game->scene);
    GuideManager* guide = h.g.game->scene.FindComponents<GuideManager>().front();
    guide->guideDB.Dispose();  // the test places the pointer itself
    guide->guideTransform.Reset(pointer);
    engine::SceneObject* hint = h.Widget("controlRoot/joystickRoot/StickHint");
    ASSERT_NE(hint, nullptr);
    auto* place = hint->GetComponent<engine::RectTransform>();
    const engine::Vec2 layout = place->anchoredPosition;
    engine::UiRect home;
    ASSERT_TRUE(engine::ScreenRectOf(*hint, home));

    struct Case {
        const char* what;
        engine::Vec2 arrowAt;  ///< the arrow's middle on the screen
        bool moves;
    };
    const Case cases[] = {
        {"far from the bubble", {900, 500}, false},
        {"just clear of its top", {home.Center().x, home.y + home.height + 60}, false},
        {"over the bubble's left part, as over the first farm plot",
         {home.x + home.width * 0.4f, home.y + home.height * 0.9f},
         true},
        {"over its right end, where the left has no room", {home.x + home.width - 10, home.Center().y}, true},
        {"over its middle", home.Center(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pointer->transform().SetPosition(GuideTargetFor(*camera, c.arrowAt));
        h.g.RunFrames(2);
        ASSERT_TRUE(HudGame::Shown(hint)) << "the lesson goes on";
        engine::UiRect bubble, arrow;
        ASSERT_TRUE(engine::ScreenRectOf(*hint, bubble));
        engine::Vec2 lo, hi;
        pointer->Find("Picture")->GetComponent<engine::SpriteRenderer>()->WorldBounds(lo, hi);
        const engine::Vec2 p = camera->WorldToScreenPoint({lo.x, lo.y, 0}),
                           q = camera->WorldToScreenPoint({hi.x, hi.y, 0});
        arrow = {p.x, p.y, q.x - p.x, q.y - p.y};
        EXPECT_FALSE(HintOverArrow(bubble, arrow))
            << "bubble x " << bubble.x << ".." << bubble.x + bubble.width << ", arrow x " << arrow.x << ".."
            << arrow.x + arrow.width;
        EXPECT_GE(bubble.x, 0);
        EXPECT_LE(bubble.x + bubble.width, 1280);
        EXPECT_FLOAT_EQ(bubble.y, home.y) << "it keeps its height over the joystick";
        EXPECT_EQ(place->anchoredPosition.x != layout.x, c.moves);
        EXPECT_TRUE(hint->GetComponent<engine::Image>()->Enabled());
    }

    // The arrow bobs a quarter of a unit: a bubble that moved for it stays where it went instead of
    // coming and going with each bob.
    pointer->transform().SetPosition(GuideTargetFor(*camera, {900, 500}));
    h.g.RunFrames(2);
    ASSERT_EQ(place->anchoredPosition.x, layout.x);
    const float ppu = camera->PixelsPerUnit(camera->ScreenSize());
    const engine::Vec3 low =
        GuideTargetFor(*camera, {home.x + home.width * 0.4f, home.y + home.height + 5 + 0.45f * ppu});
    pointer->transform().SetPosition(low);  // the arrow's foot 5 pixels over the bubble
    h.g.RunFrames(2);
    const float moved = place->anchoredPosition.x;
    EXPECT_NE(moved, layout.x);
    for (int bob = 1; bob <= 4; ++bob) {
        pointer->transform().SetPosition({low.x, low.y + (bob % 2 ? 0.25f : 0.f), 0});
        h.g.RunFrames(1);
        EXPECT_EQ(place->anchoredPosition.x, moved) << "bob " << bob;
    }

    // A pointer drawn wider than the screen leaves no side: the bubble yields, and comes back
    // where it belongs once the pointer has gone.
    engine::SceneObject& wide = PlaceGuidePointer(h.g.game->scene, 40);
    pointer->SetActive(false);
    guide->guideTransform.Reset(&wide);
    wide.transform().SetPosition(GuideTargetFor(*camera, home.Center()));
    h.g.RunFrames(2);
    EXPECT_FALSE(hint->GetComponent<engine::Image>()->Enabled());
    EXPECT_FALSE(HudGame::Shown(hint->Find("Text")));
    wide.SetActive(false);
    h.g.RunFrames(2);
    EXPECT_TRUE(hint->GetComponent<engine::Image>()->Enabled());
    EXPECT_TRUE(HudGame::Shown(hint->Find("Text")));
    EXPECT_EQ(place->anchoredPosition.x, layout.x);
}
