// Pastures and livestock: breeding every 10 s in prototype order up to each kind's limit, restoring
// the saved livestock, saving them with the building, the livestock's collect cooldown and the
// barn door they keep clear.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "engine/core/Log.h"
#include "production/ProductionTestKit.h"
#include "support/UserRecordAccess.h"

using namespace production_test;

namespace {

/// Livestock kinds in creation order.
std::vector<int> Kinds(const Building_Pasture& p) {
    // The IDs follow the order of the pasture's own list, so comparing the result checks the
    // breeding order as well as the numbers.
    std::vector<int> ids;
    for (const auto& a : p.animals) ids.push_back(a->animalID);
    return ids;
}

struct PastureGame {
    /// Hens (limit 2, cooldown 30) before sheep (limit 1); cows have limit 0.
    explicit PastureGame(const std::string& record = Unlocked({1}),
                         std::vector<std::string> prototypes = {"Livestock_Hen", "Livestock_Sheep"}) {
        // Stored before the launch because the pasture reads its state while the game starts. The
        // record's key and the pasture's building ID are both 1 and must stay the same.
        g.Store(BuildingServices::kBuildingDataKey, record);
        g.Launch([&](ProductionGame& w) { pasture = &w.Pasture(1, {10, 10}, prototypes); });
    }
    ProductionGame g;
    Building_Pasture* pasture = nullptr;
};

}  // namespace

TEST(PastureBreeding, OneAtUnlockThenOneEveryTenSecondsInPrototypeOrderUpToTheLimits) {
    PastureGame p;
    EXPECT_EQ(Kinds(*p.pasture), (std::vector<int>{kHen})) << "the first livestock comes at once";
    const engine::Vec2 out = p.pasture->outProductionPoint->transform().Position2D();
    EXPECT_EQ(p.pasture->animals[0]->transform().Position2D(), out);
    EXPECT_EQ(p.pasture->animals[0]->Owner().Parent(), p.pasture->animalRoot.Get());
    // Nine ticks must bring nothing and the tenth the second hen, which pins the interval to 10 s
    // from the unlock.
    p.g.Ticks(9);
    EXPECT_EQ(Kinds(*p.pasture).size(), 1u);
    p.g.Ticks(1);
    EXPECT_EQ(Kinds(*p.pasture), (std::vector<int>{kHen, kHen}));
    p.g.Ticks(10);
    EXPECT_EQ(Kinds(*p.pasture), (std::vector<int>{kHen, kHen, kSheep}));
    // Three more breeding turns pass without a birth, since two hens and one sheep fill both
    // limits.
    p.g.Ticks(30);
    EXPECT_EQ(Kinds(*p.pasture), (std::vector<int>{kHen, kHen, kSheep})) << "every kind is full";
    EXPECT_EQ(p.pasture->animalCount[kHen], 2);
    EXPECT_EQ(p.pasture->animalCount[kSheep], 1);
    EXPECT_EQ(p.pasture->animalCount[kCow], 0);
    for (const auto& a : p.pasture->animals) EXPECT_EQ(a->Owner().Tag(), PastureAnimal::kTag);
}

TEST(PastureBreeding, AKindWithoutRoomIsPassedOver) {
    PastureGame p(Unlocked({1}), {"Livestock_Cow", "Livestock_Sheep"});
    EXPECT_EQ(Kinds(*p.pasture), (std::vector<int>{kSheep})) << "cows have a limit of 0";
    // Two further turns bring nothing: the sheep has used its limit of 1, and the cows before it
    // in the list must not block the turn or be bred.
    p.g.Ticks(20);
    EXPECT_EQ(Kinds(*p.pasture), (std::vector<int>{kSheep}));
}

// Livestock stored beyond a kind's limit (a content update lowered it) are the player's and come
// back; the pasture breeds no more of that kind. Unknown kinds are dropped when it is read.
TEST(PastureRestore, SavedLivestockComeBackWhereTheyStoodEvenPastTheirLimit) {
    // Four entries, of which the second has an unknown kind. The remaining hens move up, so
    // animals[1] is the third entry, at (12.5, 9), and animals[2] the fourth, at (13, 8).
    const std::string record =
        R"({"1":{"animalDatas":[{"animalID":1,"positionX":11,"positionY":9},)"
        R"({"animalID":9,"positionX":1,"positionY":1},)"
        R"({"animalID":1,"positionX":12.5,"positionY":9},{"animalID":1,"positionX":13,"positionY":8}]}})";
    PastureGame p(record);
    ASSERT_EQ(Kinds(*p.pasture), (std::vector<int>{kHen, kHen, kHen}))
        << "the unknown kind is dropped, the third hen past the limit of 2 is kept";
    EXPECT_EQ(p.pasture->animals[1]->transform().Position2D(), (engine::Vec2{12.5f, 9}));
    EXPECT_EQ(p.pasture->animals[2]->transform().Position2D(), (engine::Vec2{13, 8}));
    EXPECT_EQ(p.pasture->animalCount[kHen], 3);
    // The count of 3 is already above the limit of 2, so the room check has to hold for counts
    // past the limit and not only for an exact match.
    p.g.Ticks(10);
    EXPECT_EQ(Kinds(*p.pasture), (std::vector<int>{kHen, kHen, kHen, kSheep})) << "no more hens, a sheep";
    p.g.Ticks(20);
    EXPECT_EQ(Kinds(*p.pasture).size(), 4u);

    // Saving stores every livestock with where it stands now; the dropped entries are gone.
    p.g.buildings->SaveBuildingDatas();
    const auto& saved = p.g.buildings->GetBuildingData(1)->animalDatas;
    ASSERT_EQ(saved.size(), 4u);
    // The livestock have wandered for 30 s since they were restored, so the saved positions are
    // compared with where they stand now and not with the record above.
    for (size_t i = 0; i < saved.size(); ++i) {
        const engine::Vec2 at = p.pasture->animals[i]->transform().Position2D();
        EXPECT_EQ(saved[i].animalID, p.pasture->animals[i]->animalID);
        EXPECT_FLOAT_EQ(saved[i].positionX, at.x);
        EXPECT_FLOAT_EQ(saved[i].positionY, at.y);
    }
}

TEST(PastureRestore, ALivestockSavedFarOutsideTheWorldIsPlacedAnewAtThePasture) {
    const std::string record = R"({"1":{"animalDatas":[{"animalID":1,"positionX":100000000,"positionY":3},)"
                               R"({"animalID":1,"positionX":11,"positionY":9}]}})";
    // Has to exist before the launch, because the error is logged while the record is being
    // restored.
    engine::LogCapture log;
    PastureGame p(record);
    ASSERT_EQ(Kinds(*p.pasture), (std::vector<int>{kHen, kHen}));
    // Follows the rule for placing livestock: at the out point if the pasture has one, else at the
    // pasture itself.
    const engine::SceneObject* out = p.pasture->outProductionPoint.Get();
    const engine::Vec2 anew = out ? out->transform().Position2D() : p.pasture->transform().Position2D();
    EXPECT_EQ(p.pasture->animals[0]->transform().Position2D(), anew);
    EXPECT_EQ(p.pasture->animals[1]->transform().Position2D(), (engine::Vec2{11, 9})) << "the other stays";
    // The message names the record, the path of the entry and the bad value. Exactly one is
    // expected, so the valid second entry must not be reported.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, R"(record "BuildingData": 1.animalDatas[0] = (100000000)"),
              1);
}

TEST(PastureRestore, ALockedPastureStoresNothingAndAnUnlockedOneSurvivesARestart) {
    std::string stored;
    {
        // An empty record leaves the pasture locked, although it stands in the scene.
        PastureGame p("{}");
        p.g.buildings->SaveBuildingDatas();
        EXPECT_EQ(p.g.game.store.Get(BuildingServices::kBuildingDataKey).value_or(""), "{}");
        // Gives the player enough of each resource to pay for the unlock.
        UserRecord(*p.g.user).resources = {10000, 10000, 10000};
        p.g.buildings->UnLockBuilding(1);
        EXPECT_EQ(Kinds(*p.pasture), (std::vector<int>{kHen}));
        // Brings the second hen, so that the saved state differs from what a fresh unlock would
        // give.
        p.g.Ticks(10);
        p.g.buildings->SaveBuildingDatas();
        stored = p.g.game.store.Get(BuildingServices::kBuildingDataKey).value_or("");
    }
    // The first game has ended with its block, and only the stored text is handed on. Two hens
    // right after the launch must therefore come from the record, since a new pasture starts with
    // one.
    PastureGame again(stored);
    EXPECT_EQ(Kinds(*again.pasture), (std::vector<int>{kHen, kHen}));
}

TEST(PastureLivestock, ACooldownRunsFromTheStartAndEndsUpToASecondEarly) {
    PastureGame p;
    PastureAnimal& hen = *p.pasture->animals.at(0);
    EXPECT_FLOAT_EQ(hen.collectCoolDown, 30);
    EXPECT_FALSE(hen.CanCollect());
    ASSERT_TRUE(hen.readyRoot);
    EXPECT_FALSE(hen.readyRoot->ActiveSelf());

    // Collecting too early raises a toast and drops nothing. The capture starts before the call so
    // that the toast is in it.
    engine::LogCapture log;
    hen.OnCollect(nullptr);
    EXPECT_TRUE(log.Contains("toast: " + p.g.language->GetLanguage("10028")));
    EXPECT_TRUE(p.g.ActiveDrops().empty());

    // After 28.9 s there is 1.1 s left, so the hen is not ready; another 0.2 s leaves 0.9 s, which
    // is below the one-second mark.
    p.g.Seconds(28.9);
    EXPECT_FALSE(hen.CanCollect());
    p.g.Seconds(0.2);
    EXPECT_TRUE(hen.CanCollect()) << "collectable once less than a second is left";
    EXPECT_TRUE(hen.readyRoot->ActiveSelf());
}

TEST(PastureLivestock, CollectingByHandLeavesTheGoodsLyingAndRestartsTheCooldown) {
    PastureGame p;
    PastureAnimal& hen = *p.pasture->animals.at(0);
    hen.collectCoolDown = 0;
    // Without a collector the egg has no one to fly to and stays where it falls.
    hen.OnCollect(nullptr);
    const auto drops = p.g.ActiveDrops();
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0]->itemConfig.ID, kEgg);
    EXPECT_FALSE(drops[0]->isPickUp) << "they wait for the player to walk over them";
    EXPECT_FLOAT_EQ(hen.collectCoolDown, 30);
    EXPECT_FALSE(hen.CanCollect());
}

TEST(PastureLivestock, ALivestockThatYieldsNothingKeepsItsCooldownOver) {
    ProductionGame g;
    // The hen's drop row is replaced by one with a count of 0. This has to happen before the
    // launch, so that the game starts with the changed table.
    g.ReplaceDropRows({{111, kEgg, 0}});
    g.Store(BuildingServices::kBuildingDataKey, Unlocked({1}));
    Building_Pasture* pasture = nullptr;
    g.Launch([&](ProductionGame& w) { pasture = &w.Pasture(1, {10, 10}, {"Livestock_Hen"}); });
    PastureAnimal& hen = *pasture->animals.at(0);
    hen.collectCoolDown = 0;
    hen.OnCollect(nullptr);
    EXPECT_TRUE(g.ActiveDrops().empty());
    // The cooldown restarts only when something was dropped. A collection without yield leaves it
    // at 0, and the hen can be tried again at once.
    EXPECT_TRUE(hen.CanCollect());
}

TEST(PastureLivestock, LivestockWanderFromWhereTheyAppear) {
    PastureGame p;
    PastureAnimal& hen = *p.pasture->animals.at(0);
    const engine::Vec2 start = hen.transform().Position2D();
    bool moved = false;
    // Livestock may stand for a while before they walk, so the loop allows up to 20 s, or 1200
    // frames, and ends at the first move of more than 0.1 units.
    for (int i = 0; i < 60 * 20 && !moved; ++i) {
        p.g.Frames(1);
        moved = engine::Vec2::Distance(hen.transform().Position2D(), start) > 0.1f;
    }
    EXPECT_TRUE(moved) << "the pasture drives its livestock every frame";
}

// The player empties the stock standing at the barn door: livestock born there walk out of the way
// without standing about, and once out none walks back within reach of the door.
TEST(PastureLivestock, LivestockLeaveTheBarnDoorAndKeepClearOfIt) {
    PastureGame p;
    const engine::Vec2 door = p.pasture->outProductionPoint->transform().Position2D();
    const float clearance = Building_Pasture::kDoorClearance;
    auto away = [&](const PastureAnimal& a) {
        return engine::Vec2::Distance(a.transform().Position2D(), door);
    };
    // Both times are kept for each animal: when it was first seen and when it first stood outside
    // the clearance. An animal missing from leftAt has not got away from the door yet.
    std::map<const PastureAnimal*, double> bornAt, leftAt;
    // Starts well above the clearance, so that the first distance measured near it replaces the
    // value.
    float nearestAfterLeaving = clearance * 10;
    // Five minutes of frames: the births are over after 20 s, and the rest gives the livestock
    // time to wander back if nothing kept them away.
    for (int frame = 0; frame < 60 * 300; ++frame) {
        p.g.Frames(1);
        const double now = frame / 60.0;
        for (const auto& ref : p.pasture->animals) {
            const PastureAnimal* a = ref.Get();
            // emplace leaves an existing entry alone, so the time of the first sighting is kept on
            // later frames.
            bornAt.emplace(a, now);
            if (!leftAt.count(a) && away(*a) >= clearance) leftAt[a] = now;
            // Also runs on the frame in which the animal leaves. That distance is at least the
            // clearance, so only a later return can push the minimum below it.
            if (leftAt.count(a)) nearestAfterLeaving = std::min(nearestAfterLeaving, away(*a));
        }
    }
    ASSERT_EQ(bornAt.size(), 3u) << "two hens and a sheep";
    for (const auto& [animal, born] : bornAt) {
        // Checked before the time is read, because leftAt[animal] would otherwise add an entry of
        // 0 for an animal that stayed and make the difference look small.
        ASSERT_TRUE(leftAt.count(animal)) << "a livestock stayed at the door";
        EXPECT_LT(leftAt[animal] - born, 30) << "it walks out of the way without standing about";
    }
    EXPECT_GE(nearestAfterLeaving, clearance) << "a livestock came back within reach of the door";
}
