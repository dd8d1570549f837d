// The side-activity windows on the shipped content: the fruit shaking window (sweep counting, the
// progress bar, the gesture hint, the harvest and the HUD's return), the chest reward window (take
// or double, an advert that completes or is closed early), the collect-all offer (video mark,
// the prop for an advert) and the hint window.
#include <gtest/gtest.h>

#include <climits>

#include "ProductionWindowsKit.h"
#include "engine/input/Input.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "player/GameManager.h"
#include "player/Player.h"
#include "player/PlayerManager.h"
#include "support/UserRecordAccess.h"
#include "ui/UI_ChestReward.h"
#include "ui/UI_CollectFruiter.h"
#include "ui/UI_ControlMenu.h"
#include "ui/UI_GetCollectMapResources.h"
#include "ui/UI_ResourceBar.h"
#include "ui/UI_SettingMenu.h"
#include "ui/UI_TipsMenu.h"
#include "ui/base/UI_NAG.h"
#include "world/Fruiter.h"
#include "world/MapManager.h"
#include "world/PoolManager.h"
#include "world/services/MapServices.h"

using production_ui_test::HandAdverts;
using production_ui_test::Shown;

namespace {

/// The window game on the shipped content, with the advert front, a map holding fruit trees 1
/// and 2 (kind 1: five fruit, five slots) and a player standing at tree 1.
class SideWindows : public ::testing::Test {
  protected:
    void SetUp() override {
        g.content.CopyShippedContent();
        g.game->env.adverts = &adverts;
        g.game->env.analytics = &analytics;
    }
    void Start(Language language = Language::EN) {
        g.game->env.settings.language = language;
        g.Launch(
            {ui_test::Make<BMSServices>(), ui_test::Make<ItemServices>(), ui_test::Make<LanguageServices>(),
             ui_test::Make<MapServices>(), ui_test::Make<TaskServices>(), ui_test::Make<UserDataServices>(),
             ui_test::Make<InputService>()},
            [this](engine::Scene& scene) {
                sdk = &scene.CreateObject("SDKManager").AddComponent<SDKManager>();
                scene.CreateObject("GameManager").AddComponent<GameManager>();
                scene.CreateObject("PoolManager").AddComponent<PoolManager>();
                auto& p = scene.CreateObject("Player");
                player = &p.AddComponent<Player>();
                scene.CreateObject("PlayerManager").AddComponent<PlayerManager>().player.Reset(player);
                MapManager& map = scene.CreateObject("MapManager").AddComponent<MapManager>();
                auto& root = scene.CreateObject("Fruiters");
                auto plant = [&](int id, engine::Vec3 at) {
                    auto& tree = scene.CreateObject("Fruiter_" + std::to_string(id), &root);
                    tree.transform().SetPosition(at);
                    Fruiter* planted = &tree.AddComponent<Fruiter>();
                    planted->ID = id;
                    planted->fruiterID = 1;
                    for (int i = 0; i < 5; ++i)
                        planted->items.emplace_back(
                            &scene.CreateObject("Slot", &tree).AddComponent<engine::SpriteRenderer>());
                    return planted;
                };
                fruiter = plant(1, {4, 4, 0});
                otherTree = plant(2, {-6, 4, 0});
                map.fruiterRoot.Reset(&root);
            });
        g.game->launcher->sdkManager = engine::Ref<SDKManager>(sdk);
        ASSERT_TRUE(g.game->RunUntilLoaded());
        user = g.game->launcher->GetService<UserDataServices>();
        bms = g.game->launcher->GetService<BMSServices>();
        player->fruiterTarget.Reset(&fruiter->Owner());
    }
    template <typename T, typename F>
    T* Open(F configure) {
        T* got = nullptr;
        g.ui->OpenWindowsAsync<T>().Subscribe([&](T* const& w) {
            got = w;
            configure(*w);
        });
        for (int i = 0; i < 5 && !got; ++i) g.RunFrames(1);
        g.RunFrames(1);
        return got;
    }
    UI_CollectFruiter* OpenShaking() {
        return Open<UI_CollectFruiter>([](UI_CollectFruiter& w) { w.SetFruiterID(1); });
    }
    /// One press of the slider through `values`, as the slider reports them.
    static void Press(UI_CollectFruiter& w, std::initializer_list<float> values) {
        w.CollectSliderOnDown();
        for (float v : values) w.CollectSliderOnValueChange(v);
        w.CollectSliderOnUp();
    }
    float Bar(UI_CollectFruiter& w) { return w.collectProgressSlider->Value(); }
    int Gold() const { return user->GetUserResources(UserResourcesType::Gold); }
    bool IsOpen(UIBase* w) const { return w && w->isOpening; }
    /// Units of item `id` in the backpack.
    int Held(int id) const {
        int n = 0;
        for (const UserItemData& slot : user->GetUserItemDatas())
            if (slot.id == id) n += slot.count;
        return n;
    }
    /// Every slot holds one unit of item `id`.
    void FillBackpackWith(int id) {
        for (UserItemData& slot : UserRecord(*user).userItemDatas) slot = UserItemData{id, 1};
    }
    /// The toast's text now, or "" when no toast has been shown.
    std::string Toast() {
        UI_NAG* nag = g.ui->GetWindows<UI_NAG>();
        return nag && nag->textGroup->Owner().ActiveSelf() ? nag->text->text : std::string();
    }

    ui_test::WindowGame g;
    HandAdverts adverts;
    production_ui_test::EventLog analytics;
    SDKManager* sdk = nullptr;
    Player* player = nullptr;
    Fruiter* fruiter = nullptr;
    Fruiter* otherTree = nullptr;  ///< tree 2, of the same kind, away from the player
    UserDataServices* user = nullptr;
    BMSServices* bms = nullptr;
};

}  // namespace

TEST_F(SideWindows, ShakingCountsSliderTravelWithinAPressAndFillsTheBar) {
    Start();
    UI_CollectFruiter* w = OpenShaking();
    ASSERT_NE(w, nullptr);
    // The bar of an untouched tree starts at a small stub of 0.04, not at zero.
    EXPECT_FLOAT_EQ(Bar(*w), 0.04f);
    EXPECT_TRUE(Shown(w->finger));
    EXPECT_EQ(analytics.Count("click_Tree_Finish_1"), 1);
    EXPECT_NEAR(player->transform().Position().x, 5, 1e-4);  // beside the tree, facing it
    // The slider travel that shakes off one fruit. The numbers below depend on its range: at most
    // 1, so that a full sweep from end to end is enough for one fruit.
    const float fruitTravel = w->collectValue;
    ASSERT_GT(fruitTravel, 0.5f);
    ASSERT_LE(fruitTravel, 1.f);

    // The first change of a press counts nothing; 0.2 -> 0.9 adds 0.7.
    Press(*w, {0.2f, 0.9f});
    EXPECT_NEAR(w->collectProgress, 0.7f, 1e-5);
    EXPECT_EQ(w->collectCount, 0);
    // A new press at 0.1 does not add the way from 0.9 back to it.
    Press(*w, {0.1f, 0.1f + fruitTravel});
    // The 0.7 from the first press is kept, so adding fruitTravel passes the mark once and the bar
    // shows 1 of 5, 0.2. Had the way back from 0.9 to 0.1 counted, 0.7 + 0.8 = 1.5 would have
    // shaken a fruit already and the count would be 2.
    EXPECT_EQ(w->collectCount, 1);
    EXPECT_FLOAT_EQ(Bar(*w), 0.2f);
    EXPECT_EQ(fruiter->fruitCount, 4);
    // One jump of 1.6 shakes one fruit; the rest of it is dropped.
    w->CollectSliderOnDown();
    w->CollectSliderOnValueChange(0);
    w->CollectSliderOnValueChange(1.6f);
    EXPECT_EQ(w->collectCount, 2);
    // Zero shows that the surplus is not saved up: with fruitTravel at most 1, a jump of 1.6 would
    // otherwise leave at least 0.6 towards the next fruit.
    EXPECT_FLOAT_EQ(w->collectProgress, 0);
    w->CollectSliderOnUp();
    EXPECT_FLOAT_EQ(Bar(*w), 0.4f);
    EXPECT_TRUE(IsOpen(w));
}

TEST_F(SideWindows, FiveSweepsEmptyTheTreeHarvestAndBringTheHudBack) {
    Start();
    UI_CollectFruiter* w = OpenShaking();
    ASSERT_NE(w, nullptr);
    const std::vector<float> bars{0.2f, 0.4f, 0.6f, 0.8f};
    w->CollectSliderOnDown();
    w->CollectSliderOnValueChange(0);
    for (int sweep = 0; sweep < 5; ++sweep) {
        w->CollectSliderOnValueChange(sweep % 2 == 0 ? 1.f : 0.f);
        if (sweep < 4) {
            EXPECT_FLOAT_EQ(Bar(*w), bars[static_cast<size_t>(sweep)]) << "sweep " << sweep + 1;
        }
    }
    EXPECT_EQ(fruiter->fruitCount, 0);
    EXPECT_FALSE(IsOpen(w));
    EXPECT_GT(fruiter->collectCD, 0) << "the harvest set the tree growing";
    EXPECT_EQ(analytics.Count("Shake_Tree_Finish_1"), 1);
    g.RunFrames(3);
    EXPECT_TRUE(IsOpen(g.ui->GetWindows<UI_ResourceBar>()));
}

// The shaking window once took no key to shake: the keyboard could only leave it. Q, the HUD's
// fruit key, sweeps the slider end to end, one fruit a press, and shows on a keycap.
TEST_F(SideWindows, EachPressOfQShakesOneFruitAndAFingerAfterItStartsAfresh) {
    Start();
    UI_CollectFruiter* w = OpenShaking();
    ASSERT_NE(w, nullptr);
    auto pressQ = [this] {
        g.front->input().PushKey(engine::Key::Q, true);
        g.RunFrames(1);
        g.front->input().PushKey(engine::Key::Q, false);
        g.RunFrames(1);
    };
    pressQ();
    EXPECT_EQ(w->collectCount, 1);
    EXPECT_EQ(fruiter->fruitCount, 4);
    EXPECT_FLOAT_EQ(Bar(*w), 0.2f);
    EXPECT_FALSE(Shown(w->finger)) << "the gesture hint steps aside while shaking";
    // A finger's press after a key's sweep counts from where it lands.
    Press(*w, {0.0f, 0.5f});
    EXPECT_EQ(w->collectCount, 1);
    EXPECT_NEAR(w->collectProgress, 0.5f, 1e-5);
    bool keycapShown = false;
    for (const auto& child : w->collectSlider->Owner().Children())
        if (child->Name() == "KeyHint" && child->ActiveInHierarchy()) keycapShown = true;
    EXPECT_TRUE(keycapShown) << "the slider shows its key while the keyboard is in use";
    for (int press = 0; press < 4; ++press) pressQ();
    EXPECT_EQ(fruiter->fruitCount, 0);
    EXPECT_FALSE(IsOpen(w)) << "the last fruit closes the window";
}

TEST_F(SideWindows, TheGestureHintComesBackASecondAfterTheFingerLeaves) {
    Start();
    UI_CollectFruiter* w = OpenShaking();
    ASSERT_NE(w, nullptr);
    w->CollectSliderOnDown();
    EXPECT_FALSE(Shown(w->finger));
    EXPECT_FALSE(Shown(w->arrowL));
    w->CollectSliderOnUp();
    // About half a second, too short for the hint to come back.
    g.RunFrames(30);
    w->CollectSliderOnDown();  // pressed again before the second is over: stays hidden
    // By now some 90 frames have passed since the first release. If pressing again did not cancel
    // that wait, the finger would be visible here.
    g.RunFrames(60);
    EXPECT_FALSE(Shown(w->finger));
    w->CollectSliderOnUp();
    // Just over a second after the last release, counted from that release and not from the
    // earlier one.
    g.RunFrames(62);
    EXPECT_TRUE(Shown(w->finger));
    EXPECT_TRUE(Shown(w->arrowR));
}

TEST_F(SideWindows, ATreeThatCannotBeShakenClosesTheWindowAtOnce) {
    Start();
    // Brings the tree into a state in which the window refuses it.
    fruiter->OnUpdateShow();
    UI_CollectFruiter* w = OpenShaking();
    // The opener still delivers the window object, so the refusal is read from its open state and
    // not from a null pointer. The fruit count below shows that nothing was shaken off.
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(IsOpen(w));
    EXPECT_EQ(fruiter->fruitCount, 4);
}

// The window shakes and harvests the tree it was opened for, and a second opening for another
// tree leaves the first one as it was.
TEST_F(SideWindows, AWindowReopenedForAnotherTreeShakesAndHarvestsThatOne) {
    Start();
    UI_CollectFruiter* w = OpenShaking();
    ASSERT_NE(w, nullptr);
    Press(*w, {0.f, 1.f});
    Press(*w, {1.f, 0.f});
    ASSERT_EQ(fruiter->fruitCount, 3);
    w->closeButton->Press();
    ASSERT_FALSE(IsOpen(w));

    player->fruiterTarget.Reset(&otherTree->Owner());
    w = Open<UI_CollectFruiter>([](UI_CollectFruiter& c) { c.SetFruiterID(2); });
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->fruiter.Get(), otherTree);
    EXPECT_NEAR(player->transform().Position().x, -5, 1e-4) << "beside tree 2";
    w->CollectSliderOnDown();
    w->CollectSliderOnValueChange(0);
    for (int sweep = 0; sweep < 5; ++sweep) w->CollectSliderOnValueChange(sweep % 2 == 0 ? 1.f : 0.f);
    EXPECT_FALSE(IsOpen(w));
    EXPECT_EQ(otherTree->fruitCount, 0);
    EXPECT_GT(otherTree->collectCD, 0) << "tree 2 was harvested and grows again";
    EXPECT_EQ(fruiter->fruitCount, 3) << "tree 1 keeps what the first opening left";
    EXPECT_FLOAT_EQ(fruiter->collectCD, 0) << "and was not harvested";
    EXPECT_EQ(analytics.Count("Shake_Tree_Finish_1"), 1);
    EXPECT_EQ(analytics.Count("Shake_Tree_Finish_2"), 1);
}

// A tree taken out of the scene while it is being shaken: the window touches it no more, still
// ends after the remaining sweeps and brings the HUD back.
TEST_F(SideWindows, ATreeDestroyedWhileShakenIsTouchedNoMoreAndTheWindowStillEnds) {
    Start();
    UI_CollectFruiter* w = OpenShaking();
    ASSERT_NE(w, nullptr);
    Press(*w, {0.f, 1.f});
    fruiter->Owner().Destroy();
    g.RunFrames(2);
    EXPECT_EQ(w->fruiter.Get(), nullptr);
    w->CollectSliderOnDown();
    w->CollectSliderOnValueChange(1.f);
    for (int sweep = 0; sweep < 4; ++sweep) w->CollectSliderOnValueChange(sweep % 2 == 0 ? 0.f : 1.f);
    EXPECT_FALSE(IsOpen(w));
    g.RunFrames(3);
    EXPECT_TRUE(IsOpen(g.ui->GetWindows<UI_ResourceBar>()));
    EXPECT_TRUE(IsOpen(g.ui->GetWindows<UI_ControlMenu>()));
    EXPECT_EQ(otherTree->fruitCount, 5) << "no other tree is shaken in its place";
}

// The HUD's fruit buttons and its advert refill follow the tree last announced, and a tree that
// goes away hides both buttons and takes no refill.
TEST_F(SideWindows, TheHudFruitButtonsAndRefillFollowTheAnnouncedTree) {
    Start();
    UI_ControlMenu* hud = Open<UI_ControlMenu>([](UI_ControlMenu&) {});
    ASSERT_NE(hud, nullptr);
    player->EnableCollectFruiter(true, 1);
    EXPECT_TRUE(Shown(hud->collectFruiterButton));
    EXPECT_FALSE(Shown(hud->fruiterADSButton));
    fruiter->OnUpdateShow();
    g.RunFrames(31);
    EXPECT_FALSE(Shown(hud->collectFruiterButton)) << "the refresh saw the tree no longer full";
    EXPECT_TRUE(Shown(hud->fruiterADSButton));

    otherTree->OnUpdateShow();
    player->EnableCollectFruiter(true, 2);
    EXPECT_TRUE(Shown(hud->fruiterADSButton));
    hud->FruiterADSOnClick();
    adverts.Reward();
    EXPECT_EQ(otherTree->fruitCount, 5) << "the refill goes to the tree announced last";
    EXPECT_EQ(fruiter->fruitCount, 4);
    EXPECT_TRUE(Shown(hud->collectFruiterButton));

    player->EnableCollectFruiter(true, 1);
    hud->FruiterADSOnClick();
    fruiter->Owner().Destroy();
    g.RunFrames(31);
    EXPECT_FALSE(Shown(hud->collectFruiterButton));
    EXPECT_FALSE(Shown(hud->fruiterADSButton));
    adverts.Reward();  // the reward of a vanished tree refills nothing
    EXPECT_EQ(otherTree->fruitCount, 5);
    EXPECT_FALSE(Shown(hud->collectFruiterButton));
    EXPECT_FALSE(Shown(hud->fruiterADSButton));

    player->EnableCollectFruiter(false, -1);
    EXPECT_EQ(hud->fruiterID, -1);
    EXPECT_FALSE(Shown(hud->fruiterADSButton));
}

TEST_F(SideWindows, ChestRewardIsTakenOrDoubledByACompletedAdvertOnly) {
    Start();
    UserRecord(*user).resources = {200, 0, 0};
    const ItemConfig gold = g.game->launcher->GetService<ItemServices>()->GetItemConfig(0);
    UI_ChestReward* w = Open<UI_ChestReward>([&](UI_ChestReward& c) { c.SetData(70, gold); });
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->rewardText->text, "You found 70 gold!") << "gold has a line of its own";
    EXPECT_FALSE(w->rewardIcon->sprite.ref.empty());

    w->GetDoubleOnClick();
    ASSERT_EQ(adverts.shown.size(), 1u);
    adverts.Skip();
    EXPECT_EQ(Gold(), 200) << "an advert closed early gives nothing";
    EXPECT_TRUE(IsOpen(w));
    w->GetDoubleOnClick();
    adverts.Reward();
    EXPECT_EQ(Gold(), 340);
    EXPECT_FALSE(IsOpen(w));
    EXPECT_EQ(analytics.Count("ad_doublebox"), 1);

    w = Open<UI_ChestReward>([&](UI_ChestReward& c) { c.SetData(70, gold); });
    w->GetRewardOnClick();
    w->GetRewardOnClick();
    EXPECT_EQ(Gold(), 410) << "taken once";
    EXPECT_FALSE(IsOpen(w));
}

TEST_F(SideWindows, AChestRewardNearTheIntegerMaximumDoublesToItWithoutWrapping) {
    // A long play runs the gold up to where doubling a chest's reward passed the maximum.
    Start();
    UserRecord(*user).resources = {INT_MAX - 1000, 0, 0};
    const ItemConfig gold = g.game->launcher->GetService<ItemServices>()->GetItemConfig(0);
    UI_ChestReward* w = Open<UI_ChestReward>([&](UI_ChestReward& c) { c.SetData(INT_MAX / 2 + 10, gold); });
    ASSERT_NE(w, nullptr);
    w->GetDoubleOnClick();
    adverts.Reward();
    EXPECT_EQ(Gold(), INT_MAX) << "the gold stops at the maximum";
    EXPECT_FALSE(IsOpen(w));
}

TEST_F(SideWindows, ChestRewardOfAGoodsItemGoesIntoTheBackpackLikeADrop) {
    Start(Language::CN);
    const ItemConfig wheat = g.game->launcher->GetService<ItemServices>()->GetItemConfig(1001);
    // Taken: one wheat; doubled through the advert: two more.
    UI_ChestReward* w = Open<UI_ChestReward>([&](UI_ChestReward& c) { c.SetData(1, wheat); });
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->rewardText->text, "你获得了1个小麦！");
    w->GetRewardOnClick();
    EXPECT_FALSE(IsOpen(w));
    EXPECT_EQ(Held(1001), 1);
    w = Open<UI_ChestReward>([&](UI_ChestReward& c) { c.SetData(1, wheat); });
    w->GetDoubleOnClick();
    adverts.Reward();
    EXPECT_FALSE(IsOpen(w));
    EXPECT_EQ(Held(1001), 3);
    g.RunFrames(2);
    EXPECT_EQ(Toast(), "") << "nothing to say while there is room";

    FillBackpackWith(1002);
    w = Open<UI_ChestReward>([&](UI_ChestReward& c) { c.SetData(1, wheat); });
    w->GetRewardOnClick();
    g.RunFrames(2);
    EXPECT_FALSE(IsOpen(w));
    EXPECT_EQ(Held(1001), 0);
    EXPECT_EQ(Toast(), "背包满了，小麦装不下啦！");
}

TEST_F(SideWindows, ChestRewardThatFindsNoRoomSaysSoInsteadOfClaimingIt) {
    Start(Language::EN);
    const ItemConfig wheat = g.game->launcher->GetService<ItemServices>()->GetItemConfig(1001);
    FillBackpackWith(1002);
    UI_ChestReward* w = Open<UI_ChestReward>([&](UI_ChestReward& c) { c.SetData(1, wheat); });
    ASSERT_NE(w, nullptr);
    // The same full backpack as in the plain case, now through the advert, where the reward is
    // handed out from the advert's callback.
    w->GetDoubleOnClick();
    adverts.Reward();
    g.RunFrames(2);
    EXPECT_FALSE(IsOpen(w));
    EXPECT_EQ(Held(1001), 0);
    // FillBackpackWith put one unit into each slot, so the number of units must still equal the
    // number of slots.
    EXPECT_EQ(Held(1002), static_cast<int>(user->GetUserItemDatas().size())) << "nothing pushed out";
    EXPECT_EQ(Toast(), "Backpack full! Wheat won't fit");
}

TEST_F(SideWindows, CollectAllOfferGrantsAHarvestHornAfterTheAdvert) {
    Start();
    UI_GetCollectMapResources* w = Open<UI_GetCollectMapResources>([](UI_GetCollectMapResources&) {});
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(Shown(w->videoIconObject));
    w->GetRewardOnClick();
    adverts.Skip();
    EXPECT_EQ(user->GetPropData(2001), nullptr);
    EXPECT_TRUE(IsOpen(w));
    w->GetRewardOnClick();
    adverts.Reward();
    ASSERT_NE(user->GetPropData(2001), nullptr);
    EXPECT_EQ(user->GetPropData(2001)->count, 1);
    EXPECT_FALSE(IsOpen(w));
    EXPECT_EQ(analytics.Count("ad_allcollect"), 1);
}

TEST_F(SideWindows, WithoutVideoRewardsTheOfferHasNoMarkAndKeepsItsLabel) {
    Start();
    bms->bmsConfig.ADjili = 0;
    const engine::Json layout = *engine::ParseJson(ui_test::ReadShipped("ui/UI_GetCollectMapResoucese.json"));
    UI_GetCollectMapResources* w = Open<UI_GetCollectMapResources>([](UI_GetCollectMapResources&) {});
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(Shown(w->videoIconObject));
    EXPECT_FLOAT_EQ(w->videoTextRect->anchoredPosition.x, 0);
    EXPECT_FLOAT_EQ(w->videoTextRect->sizeDelta.x, -40);
    w->GetRewardOnClick();
    EXPECT_EQ(adverts.shown.size(), 1u) << "the reward still asks for an advert";
}

TEST_F(SideWindows, HintWindowShowsTheTextsOfTheSignLastRead) {
    Start();
    UI_TipsMenu* w = Open<UI_TipsMenu>([](UI_TipsMenu& t) { t.SetTipsLanguage("40001", "40002"); });
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->tileText->text, "Welcome to Tarnwick");
    w->CloseSelf();
    // The same window is opened a second time with other keys. It must show the new title and keep
    // nothing of the first sign.
    w = Open<UI_TipsMenu>([](UI_TipsMenu& t) { t.SetTipsLanguage("40011", "40012"); });
    EXPECT_EQ(w->tileText->text, "Fishing and fruit trees");
    // One word is enough to tell that the second key reached the description; the rest of the
    // wording is not checked.
    EXPECT_NE(w->desText->text.find("jetty"), std::string::npos);
}

TEST_F(SideWindows, EscapeLeavesEachSideWindowAndOpensNothingOverIt) {
    // The shaking window, the chest reward and the collect-all offer once took no key at all, and
    // Escape over the shaking window opened the settings on top of it.
    Start();
    const ItemConfig gold = g.game->launcher->GetService<ItemServices>()->GetItemConfig(0);
    const int goldBefore = Gold();
    auto escape = [this] {
        g.front->input().PushKey(engine::Key::Escape, true);
        g.RunFrames(1);
        g.front->input().PushKey(engine::Key::Escape, false);
        g.RunFrames(3);
    };
    UIBase* shaking = OpenShaking();
    ASSERT_NE(shaking, nullptr);
    escape();
    EXPECT_FALSE(IsOpen(shaking)) << "the shaking window";
    EXPECT_FALSE(IsOpen(g.ui->GetWindows<UI_SettingMenu>())) << "no settings over it";
    EXPECT_EQ(fruiter->fruitCount, 5) << "nothing shaken, nothing lost";

    UIBase* chest = Open<UI_ChestReward>([&](UI_ChestReward& c) { c.SetData(70, gold); });
    ASSERT_NE(chest, nullptr);
    escape();
    EXPECT_FALSE(IsOpen(chest)) << "the chest reward";
    EXPECT_EQ(Gold(), goldBefore + 70) << "Escape takes the plain reward";

    UIBase* offer = Open<UI_GetCollectMapResources>([](UI_GetCollectMapResources&) {});
    ASSERT_NE(offer, nullptr);
    escape();
    EXPECT_FALSE(IsOpen(offer)) << "the collect-all offer";
}

TEST(ChestRewardLine, GoldWoodAndStoneHaveLinesOfTheirOwnOtherItemsTheGeneralOne) {
    // "你获得了19木材" lacked its measure word: each resource's line carries its own.
    struct Case {
        int itemType, id;
        const char* key;
    };
    const Case cases[] = {
        {1, 0, "11030"}, {1, 1, "11031"}, {1, 2, "11032"}, {0, 1001, "10016"}, {2, 2001, "10016"}};
    for (const Case& c : cases) {
        ItemConfig item;
        item.ItemType = c.itemType;
        item.ID = c.id;
        EXPECT_STREQ(UI_ChestReward::RewardTextKey(item), c.key) << c.id;
    }
}
