// The player's interactions: the shop sale (goods in, coins out, gold credited on arrival), the
// island delivery (doubling, caps, stopping, a partial payment kept across a restart), the
// delayed drone window and its cancel, and plots and livestock worked by hand.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "player/PlayerTestKit.h"
#include "production/Building.h"
#include "production/PastureAnimal.h"
#include "production/ProductionArea.h"
#include "save/SavedValueCheck.h"
#include "save/UserDataServices.h"
#include "tables/ItemServices.h"
#include "tables/LanguageServices.h"
#include "ui/UI_DroneLevelUp.h"
#include "ui/base/UIManager.h"
#include "world/DropItem.h"
#include "world/IslandLinkPoint.h"
#include "world/PoolManager.h"
#include "world/SinglePool.h"
#include "world/WorldComponents.h"

using namespace player_test;
using engine::SceneObject;
using engine::Vec2;

namespace {

/// The drone window without its widgets: it only notes what it was given.
class RecordingDroneWindow : public UI_DroneLevelUp {
  public:
    void Init() override { currentLifeTime = 1000000; }  // stays registered for the whole test
    // Notes the building id held at the moment of opening, so a test can check both how often the
    // window opened and for which building.
    void OnOpen() override { opened.push_back(buildingID); }
    std::vector<int> opened;
};

/// A plot that notes the manual collections it is asked for.
class RecordingPlot : public ProductionArea {
  public:
    // Replaces the real collection with a note of the call, so a test sees what the player passed
    // on without any crop or drop being involved.
    void OnManualCollect(SceneObject* pickupTarget, bool isPlayer) override {
        ++collects;
        lastPicker = pickupTarget;
        lastIsPlayer = isPlayer;
    }
    // Ripeness is whatever the test sets, with no growing time to wait for.
    bool IsRipe() override { return ripe; }
    bool ripe = false;
    int collects = 0;
    SceneObject* lastPicker = nullptr;
    bool lastIsPlayer = false;
};

class PlayerInteraction : public ::testing::Test {
  protected:
    void Start(const std::string& save = "{\"guideComplete\":true}") {
        // The component types and the template loader are put in place before Start builds the
        // scene, whose pool refers to the DropItem template by key.
        RegisterWorldComponents(g->registry);
        g->game->env.templates = &g->loader;
        if (!save.empty()) g->game->store.Set(UserDataServices::kSaveKey, save);
        g->Start({Make<UserDataServices>(), Make<ItemServices>(), Make<LanguageServices>()}, {3, 3},
                 [this](engine::Scene& scene) {
                     auto& managers = scene.CreateObject("Managers2");
                     auto& po = scene.CreateObject("PoolManager", &managers);
                     pools = &po.AddComponent<PoolManager>();
                     auto& drops = scene.CreateObject("Pool_DropItem", &po);
                     // The sale and livestock tests need this pool, as their goods and coins
                     // appear as DropItem objects.
                     drops.AddComponent<SinglePool>().templateKey = "DropItem";
                     ui = &scene.CreateObject("UIManager", &managers).AddComponent<UIManager>();
                     droneWindow =
                         &scene.CreateObject("UI_DroneLevelUp").AddComponent<RecordingDroneWindow>();
                 });
        ASSERT_TRUE(g->loaded);
        // The services exist only after the start, so these pointers are fetched here and are
        // fetched anew when a test starts a second game.
        user = g->game->launcher->GetService<UserDataServices>();
        items = g->game->launcher->GetService<ItemServices>();
        g->bus.Take();
    }
    void Seconds(float s) { g->Frames(static_cast<int>(s * 60.f + 0.5f)); }
    // Reads the credited balance, so coins still in flight are not part of it.
    int Gold() const { return user->GetUserResources(UserResourcesType::Gold); }

    /// The drops in flight (active) right now.
    std::vector<DropItem*> Flying() const {
        std::vector<DropItem*> out;
        for (DropItem* d : g->game->scene.FindComponents<DropItem>())
            if (d->Owner().ActiveInHierarchy() && d->active) out.push_back(d);
        return out;
    }

    /// A link point of island `mapID` touching the player, owing `cost`.
    IslandLinkPoint& LinkPoint(int mapID, int cost) {
        // This builds the point but reports no contact; a test calls TargetContactBegan itself
        // when the delivery should begin.
        SceneObject& o = g->Thing("LinkPoint", {40, 40}, 0, "IslandLinkPoint");
        auto& p = o.AddComponent<IslandLinkPoint>();
        p.mapID = mapID;
        p.cost = cost;
        // Must follow the two assignments. Init looks up what is still owed for mapID and may
        // replace cost: after a saved payment of 30, a point made with cost 100 ends up at 70.
        p.Init();
        return p;
    }

    // Held by pointer so that a test can end the game and build another. The raw pointers below
    // refer to objects inside it, so after a reset they are stale until Start has run again.
    std::unique_ptr<PlayerGame> g = std::make_unique<PlayerGame>();
    PoolManager* pools = nullptr;
    UIManager* ui = nullptr;
    RecordingDroneWindow* droneWindow = nullptr;
    UserDataServices* user = nullptr;
    ItemServices* items = nullptr;
};

// ---- the shop --------------------------------------------------------------------------------

struct SaleCase {
    const char* name;
    int itemID;
    int count;
    // List these from largest to smallest, because the test sorts the coins it finds that way
    // before comparing.
    std::vector<int> coins;  // what each coin drop carries, in the order they were made
};

class PlayerSale : public PlayerInteraction, public ::testing::WithParamInterface<SaleCase> {};

// A slot yields as many coins as it has pieces, up to five, and the remainder of the division goes
// into one coin. Twelve pieces at 7 make 84, which splits into four coins of 16 and one of 20.
// Three pieces at 10 make just three coins of 10.
TEST_P(PlayerSale, EachSlotSplitsItsPriceOverAtMostFiveCoinsAndTheGoldRisesByTheSaleOnArrival) {
    const SaleCase& c = GetParam();
    Start("{\"guideComplete\":true,\"resources\":[100,0,0],\"userItemDatas\":[{\"id\":" +
          std::to_string(c.itemID) + ",\"count\":" + std::to_string(c.count) + "}]}");
    const int money = items->GetItemConfig(c.itemID).Money;
    SceneObject& shop = g->Thing("Shop", {6, 3}, 0, "Shop");
    SceneObject& point = g->game->scene.CreateObject("CollectPoint", &shop);
    point.transform().SetPosition({6, 3, 0});

    g->player->SellAllGoodsInShop(&point);

    EXPECT_FALSE(user->GetUserItemDatas()[0].HasItem()) << "the slot is emptied at once";
    // The slot is cleared by the call itself while the balance still shows the starting 100, so
    // between the two the value of the sale exists only in the coin drops.
    EXPECT_EQ(Gold(), 100) << "the gold waits for the coins";
    std::vector<int> coins;
    int goods = 0;
    for (DropItem* d : Flying()) {
        // Coins are told apart by item id 0. They fly to the player, who may move, while the goods
        // go to the fixed collecting point.
        if (d->itemConfig.ID == 0) {
            coins.push_back(d->carryCount);
            EXPECT_EQ(d->pickUpTarget.Get(), &g->player->Owner());
            EXPECT_FALSE(d->fixedTarget);
        } else {
            ++goods;
            EXPECT_EQ(d->itemConfig.ID, c.itemID);
            EXPECT_EQ(d->carryCount, 1);
            EXPECT_EQ(d->pickUpTarget.Get(), &point);
            EXPECT_TRUE(d->fixedTarget);
        }
    }
    std::sort(coins.begin(), coins.end(), std::greater<>());
    EXPECT_EQ(coins, c.coins);
    // There are as many goods in flight as coins, each carrying 1, so they do not stand for the
    // full amount sold: twelve pieces show as five.
    EXPECT_EQ(goods, static_cast<int>(c.coins.size()));

    // Lets 180 frames pass so that the drops land. The gold is checked after that because the
    // arrival is what credits it.
    Seconds(3);
    EXPECT_TRUE(Flying().empty());
    // In the largest row the coins add up to 100,000,000, which at 10 a piece is 10,000,000 pieces
    // and not the 100,000,000 written in the save.
    EXPECT_EQ(Gold(), 100 + money * std::min(c.count, kMaxSavedCount))
        << "a saved count stops at the ceiling";
    for (const UserItemData& slot : user->GetUserItemDatas())
        EXPECT_FALSE(slot.HasItem()) << "goods went to the shop";
}

// 1302 sells for 7, 1004 for 10, 1001 for 2.
INSTANTIATE_TEST_SUITE_P(Cases, PlayerSale,
                         ::testing::Values(SaleCase{"TwelveAtSeven", 1302, 12, {20, 16, 16, 16, 16}},
                                           SaleCase{"ThreeAtTen", 1004, 3, {10, 10, 10}},
                                           SaleCase{"OneAtTwo", 1001, 1, {2}},
                                           SaleCase{"AHundredMillionAtTen",
                                                    1004,
                                                    100000000,
                                                    {20000000, 20000000, 20000000, 20000000, 20000000}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerInteraction, SellingAnEmptyBackpackMakesNoDropsButTheShopStillCompletesTheFirstStep) {
    // Leaves the guide open at step 1, unlike the default save, so that there is a step to
    // complete.
    Start("{\"guideStep\":1}");
    SceneObject& shop = g->Thing("Shop", {40, 40}, 0, "Shop");
    g->game->scene.CreateObject("CollectPoint", &shop);
    // The sale is reached through the contact here, not by calling SellAllGoodsInShop, because the
    // contact is what moves the guide on.
    g->player->TargetContactBegan(shop);
    EXPECT_TRUE(Flying().empty());
    EXPECT_EQ(Gold(), 10);
    EXPECT_GT(user->GetUserData().guideStep, 1);
}

TEST_F(PlayerInteraction, EverySlotIsSoldInOnePass) {
    Start(
        "{\"guideComplete\":true,\"resources\":[0,0,0],\"userItemDatas\":[{\"id\":1004,\"count\":2},"
        "{\"id\":-1,\"count\":0},{\"id\":1302,\"count\":6}]}");
    SceneObject& point = g->Thing("CollectPoint", {5, 3});
    g->player->SellAllGoodsInShop(&point);
    // Two pieces give 2 coins and 2 goods, and six pieces give 5 and 5, so 14 drops in all. The
    // empty middle slot adds none and does not end the pass.
    EXPECT_EQ(Flying().size(), 2u * (2 + 5));
    Seconds(3);
    // 2 times 10 plus 6 times 7 is 62. The 42 of the second slot does not divide by five, so a
    // lost remainder would show here.
    EXPECT_EQ(Gold(), 2 * 10 + 6 * 7);
}

// ---- the island delivery ---------------------------------------------------------------------

TEST_F(PlayerInteraction, DeliveryPaysOnePerFrameThenDoublesEveryThreeTenthsAndTakesOnlyWhatIsOwed) {
    Start("{\"guideComplete\":true,\"resources\":[1000,0,0]}");
    IslandLinkPoint& point = LinkPoint(1, 50);
    g->player->TargetContactBegan(point.Owner());

    std::vector<int> paid;
    int before = Gold();
    // Runs until the delivery switches itself off, with 60 frames as a limit so that a delivery
    // that never stops fails the checks instead of hanging the test.
    for (int i = 0; i < 60 && g->player->unlockIslandUpdateDB; ++i) {
        g->Frames(1);
        paid.push_back(before - Gold());
        before = Gold();
    }
    // Guards the indexing below, which reaches element 18.
    ASSERT_GE(paid.size(), 20u);
    // 0.3 s are 18 frames. Frames 0 to 16 are surely before the doubling and frame 18 surely after
    // it. Frame 17 sits on the boundary, where adding up float frame times may tip either way, so
    // it is left unchecked.
    for (int i = 0; i < 17; ++i) EXPECT_EQ(paid[i], 1) << "frame " << i;
    EXPECT_EQ(paid[18], 2) << "doubled after 0.3 s";
    EXPECT_EQ(Gold(), 950) << "exactly the price";
    // Three figures are kept apart here: the gold taken stops at the 50 owed, the point's own cost
    // may go below zero, and the stored debt is held at 0.
    EXPECT_LT(point.cost, 0) << "paid in full, the last pour past the price";
    EXPECT_EQ(user->GetMapUnlockCost(1), 0) << "a paid point is stored as owing nothing, never below";
    EXPECT_FALSE(g->player->unlockIslandUpdateDB) << "nothing more owed stops it";
    EXPECT_EQ(g->analytics.events.back(), "UnlockMapFail_1");
}

TEST_F(PlayerInteraction, DeliveryIsCappedByTheGoldOnHandAndStopsWhenItRunsOut) {
    Start("{\"guideComplete\":true,\"resources\":[40,0,0]}");
    IslandLinkPoint& point = LinkPoint(2, 10000);
    g->player->TargetContactBegan(point.Owner());
    // Far longer than needed: 18 payments of 1 and 11 of 2 already use up the 40 gold, in about
    // half a second.
    Seconds(3);
    EXPECT_EQ(Gold(), 0);
    // The debt falls by exactly the gold that was there, so the last payment is cut to the balance
    // when the current value is larger.
    EXPECT_EQ(point.cost, 10000 - 40);
    EXPECT_EQ(user->GetMapUnlockCost(2), 10000 - 40);
    EXPECT_FALSE(g->player->unlockIslandUpdateDB);
    EXPECT_EQ(g->analytics.events, std::vector<std::string>{"UnlockMapFail_2"});
}

TEST_F(PlayerInteraction, DeliveryValueKeepsDoublingWhileGoldAndDebtAllowIt) {
    Start("{\"guideComplete\":true,\"resources\":[100000000,0,0]}");
    // Gold and debt are both far above what can be paid in this time, which is under a thousand,
    // so neither cap touches the doubling.
    IslandLinkPoint& point = LinkPoint(1, 100000000);
    g->player->TargetContactBegan(point.Owner());
    Seconds(1.7f);  // five steps of 0.3 s (a step ends on the first frame at or past it)
    // 1.7 s lie between the fifth step at 1.5 s and the sixth at 1.8 s, so the value has doubled
    // five times: 1, 2, 4, 8, 16, 32.
    EXPECT_EQ(g->player->deliveryValue, 32);
}

TEST_F(PlayerInteraction, WithNoGoldTheDeliveryStopsAtOnceWithTheFailEvent) {
    Start("{\"guideComplete\":true,\"resources\":[0,0,0]}");
    IslandLinkPoint& point = LinkPoint(3, 50);
    g->player->TargetContactBegan(point.Owner());
    g->Frames(2);
    EXPECT_EQ(point.cost, 50);
    EXPECT_FALSE(g->player->unlockIslandUpdateDB);
    EXPECT_EQ(g->analytics.events, std::vector<std::string>{"UnlockMapFail_3"});
}

TEST_F(PlayerInteraction, LeavingStopsTheDeliveryAndSteppingBackStartsAgainAtOne) {
    Start("{\"guideComplete\":true,\"resources\":[1000,0,0]}");
    IslandLinkPoint& point = LinkPoint(1, 500);
    g->player->TargetContactBegan(point.Owner());
    Seconds(0.6f);
    // Makes sure the value has grown before the player leaves, as the restart at 1 would otherwise
    // prove nothing.
    EXPECT_GT(g->player->deliveryValue, 1);
    g->player->TargetContactEnded(point.Owner());
    const int left = Gold();
    Seconds(0.5f);
    EXPECT_EQ(Gold(), left) << "stopped";
    // Walking away ends the delivery silently, whereas running out of gold sends the fail event.
    EXPECT_TRUE(g->analytics.events.empty());

    g->player->TargetContactBegan(point.Owner());
    g->Frames(1);
    // One frame costs 1 gold, so the value reached before leaving was not carried over into the
    // new contact.
    EXPECT_EQ(Gold(), left - 1);
}

TEST_F(PlayerInteraction, APartialPaymentIsSavedAndALinkPointAfterARestartOwesOnlyTheRest) {
    Start("{\"guideComplete\":true,\"resources\":[30,0,0]}");
    IslandLinkPoint& point = LinkPoint(1, 100);
    g->player->TargetContactBegan(point.Owner());
    Seconds(1);
    ASSERT_EQ(point.cost, 70);
    user->SaveUserData();
    // Copied into a string of its own because the store belongs to the game that is destroyed
    // next.
    const std::string saved = g->game->store.Get(UserDataServices::kSaveKey).value_or("");

    g.reset();  // the game ends
    g = std::make_unique<PlayerGame>();
    Start(saved);
    // Asks for the full price again. The 70 comes from the saved record, which Init reads.
    IslandLinkPoint& restarted = LinkPoint(1, 100);
    EXPECT_EQ(restarted.cost, 70);
    EXPECT_EQ(Gold(), 0);
    g->player->TargetContactBegan(restarted.Owner());
    g->Frames(1);
    // The 30 gold were spent before the save, so the new contact has nothing to pay with and the
    // debt stays as loaded.
    EXPECT_EQ(restarted.cost, 70) << "no gold left";
}

// ---- the drone window ------------------------------------------------------------------------

class PlayerDroneWindow : public PlayerInteraction {
  protected:
    SceneObject& Building(int id) {
        SceneObject& o = g->Thing("Building_" + std::to_string(id), {40, 40}, Player::kBuildingLayer);
        // The leading colons are needed because the helper's own name hides the Building class
        // inside this fixture. The id is set before the contact is reported.
        o.AddComponent<::Building>().buildingID = id;
        g->player->TargetContactBegan(o);
        return o;
    }
};

TEST_F(PlayerDroneWindow, OpensOneSecondAfterEmptyingForTheBuildingThePlayerStandsAt) {
    Start();
    Building(2);
    // Arms the wait of one second. The checks fall at 54 and 66 frames, on either side of its 60.
    g->player->SubBuildingInteractive();
    Seconds(0.9f);
    EXPECT_TRUE(droneWindow->opened.empty());
    Seconds(0.2f);
    EXPECT_EQ(droneWindow->opened, std::vector<int>{2});
    EXPECT_FALSE(g->player->delayOpenDroneMenuDB);
    // The flag was cleared on opening, so waiting longer must not open the window a second time.
    Seconds(2);
    EXPECT_EQ(droneWindow->opened.size(), 1u) << "once";
}

TEST_F(PlayerDroneWindow, ArmingAgainRestartsTheWait) {
    Start();
    // Uses id 0 to show that it is an ordinary building and is not taken for having none.
    Building(0);
    g->player->SubBuildingInteractive();
    Seconds(0.7f);
    g->player->SubBuildingInteractive();
    Seconds(0.7f);
    // 1.4 s after the first arming but only 0.7 s after the second. An unrestarted wait would have
    // opened the window by now, and the next 0.4 s bring the second wait to 1.1 s.
    EXPECT_TRUE(droneWindow->opened.empty());
    Seconds(0.4f);
    EXPECT_EQ(droneWindow->opened, std::vector<int>{0});
}

TEST_F(PlayerDroneWindow, LeavingTheLastBuildingWithinTheSecondCancelsIt) {
    Start();
    SceneObject& b = Building(1);
    g->player->SubBuildingInteractive();
    Seconds(0.5f);
    g->player->TargetContactEnded(b);
    // Two seconds after arming in total, so the window is cancelled and not merely late.
    Seconds(1.5f);
    EXPECT_TRUE(droneWindow->opened.empty());
}

TEST_F(PlayerDroneWindow, LeavingOneOfTwoBuildingsKeepsItForTheOneStillTouched) {
    Start();
    Building(1);
    SceneObject& second = Building(3);
    g->player->SubBuildingInteractive();
    // The building touched last is left first, so the player falls back to building 1. The wait
    // goes on running, and the window opens for that one.
    g->player->TargetContactEnded(second);
    Seconds(1.1f);
    EXPECT_EQ(droneWindow->opened, std::vector<int>{1});
}

// ---- plots and livestock ---------------------------------------------------------------------

TEST_F(PlayerInteraction, APlotIsWorkedByHandRipeOrNotWithThePlayerAsPicker) {
    Start();
    SceneObject& o = g->Thing("Plot", {40, 40}, 0, "ProductionArea");
    auto& plot = o.AddComponent<RecordingPlot>();
    g->player->CollectProductionArea();
    // The plot is already in the scene, but it becomes the target only once a contact is reported.
    EXPECT_EQ(plot.collects, 0) << "no target yet";
    g->player->TargetContactBegan(o);
    g->player->CollectProductionArea();
    plot.ripe = true;
    g->player->CollectProductionArea();
    // One call came while the plot was unripe and one while it was ripe. Both arrive, so the
    // player does not look at ripeness and leaves that decision to the plot.
    EXPECT_EQ(plot.collects, 2);
    EXPECT_EQ(plot.lastPicker, &g->player->Owner());
    EXPECT_TRUE(plot.lastIsPlayer);
}

TEST_F(PlayerInteraction, LivestockDropsItsGoodsWhenReadyAndOnlyToastsDuringItsCooldownWithTheEventEachTime) {
    Start();
    SceneObject& o = g->Thing("Hen", {40, 40}, 0, "PastureAnimal");
    auto& hen = o.AddComponent<PastureAnimal>();
    hen.animalID = 7;
    // The animal is built by hand, so the window manager and the pool it works with are handed to
    // it here.
    hen.uIManager.Reset(ui);
    hen.poolManager.Reset(pools);
    hen.dropCount = 2;
    hen.dropItemConfig = items->GetItemConfig(1201);
    hen.livestockConfig.CollectCoolDown = 30;
    // Zero means ready to be collected. The collection then sets it to the 30 of the livestock
    // configuration.
    hen.collectCoolDown = 0;
    g->player->TargetContactBegan(o);

    // Created before the first collection so that it covers both calls. Toasts are recognised by
    // their log line.
    engine::LogCapture log;
    g->player->CollectPastureBiological();
    EXPECT_EQ(Flying().size(), 2u) << "the goods lie for the player";
    // Unlike the coins of a sale, these drops have no target and do not fly to anyone.
    for (DropItem* d : Flying()) EXPECT_FALSE(d->pickUpTarget);
    EXPECT_FLOAT_EQ(hen.collectCoolDown, 30);
    EXPECT_FALSE(log.Contains("toast:"));

    // No frame has passed since the first call, so the full 30 s are still to run and the number
    // of drops must stay at two.
    g->player->CollectPastureBiological();
    EXPECT_EQ(log.Count("toast:"), 1) << "during the cooldown only a toast";
    EXPECT_EQ(Flying().size(), 2u);
    // The event reports the click and not the yield, so the refused collection sends it as well.
    EXPECT_EQ(g->analytics.events, (std::vector<std::string>{"Click_Hen_7", "Click_Hen_7"}));
}

}  // namespace
