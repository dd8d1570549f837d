// The map's scene side: island areas, link points and their deliveries, blocking cells, cloud
// masks, the spawn passes with their chances and limits, the spawn clock and collect-all.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/physics/TilemapCollider2D.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/WorldText.h"
#include "save/UserData.h"
#include "tables/LanguageServices.h"
#include "world/DropItem.h"
#include "world/IslandLinkPoint.h"
#include "world/IslandResourcePools.h"
#include "world/MapCloudMask.h"
#include "world/NeutralAnimal.h"
#include "world/WorldResources.h"
#include "world/WorldTestKit.h"

using world_test::WorldGame;

namespace {

// Two islands side by side: 0 on x 0..10, 1 on x 10..20, both y 0..10.
//   tree marks (2, 2), (6, 2), (14, 8): their rectangle is x 2..14, y 2..8
//   stone marks (4, 4), (12, 4) inside it, (16, 4) outside it
//   animal marks every other cell of row 8 on island 0, and (16, 8) on island 1
//   blocking cells (10, 4), (10, 5), (11, 5) under island 1's link point at (10.5, 5), and (12, 5)
class MapTest : public ::testing::Test {
  protected:
    // The order of the arguments differs from WriteCommon's, so take care when passing them by
    // position. `common1` is the chance for trees and stones (100 fills the free points, 0 none),
    // `neutralWeight` does the same for animals, and `common0` is the seconds between resource
    // passes. The tables must be written before the launch that reads them.
    void Start(int common1 = 100, int neutralWeight = 0, int common0 = 5, int neutralInterval = 10) {
        w.WriteCommon(common0, common1, neutralInterval, neutralWeight, 0);
        w.Launch([this](engine::Scene& scene) { Build(scene); }, true);
        map = w.game.launcher->GetManager<MapManager>();
        ASSERT_NE(map, nullptr);
    }
    // Runs during the launch, so the manager's maps and roots are set before a test can see it.
    // What the tests expect in counts and positions follows from the marks placed here.
    void Build(engine::Scene& scene) {
        auto& o = scene.CreateObject("MapManager", w.managers);
        MapManager& m = o.AddComponent<MapManager>();
        // Each area is a centre and a half size: centre (5, 5) with half size (5, 5) covers 0 to
        // 10 on both axes, and the second one covers x 10 to 20.
        m.mapResourceUpdateBounds = {{0, {{5, 5, 0}, {5, 5, 1}}}, {1, {{15, 5, 0}, {5, 5, 1}}}};
        engine::TileMap& blocking =
            WorldGame::Tiles(scene, "tile_Collider", {{10, 4}, {10, 5}, {11, 5}, {12, 5}}, 4);
        blocking.Owner().AddComponent<engine::TilemapCollider2D>();
        m.tile_Collider.Reset(&blocking);
        m.tile_TreeResourcePoint.Reset(
            &WorldGame::Tiles(scene, "tile_TreeResourcePoint", {{2, 2}, {6, 2}, {14, 8}}));
        m.tile_StoneResourcePoint.Reset(
            &WorldGame::Tiles(scene, "tile_StoneResourcePoint", {{4, 4}, {12, 4}, {16, 4}}));
        std::vector<engine::CellPos> animals;
        // Gives x = 1, 3, 5, 7 and 9, so five marks on island 0; with the one on island 1 there
        // are six.
        for (int x = 1; x < 10; x += 2) animals.push_back({x, 8});
        animals.push_back({16, 8});
        m.tile_NeutralAnimalPoint.Reset(&WorldGame::Tiles(scene, "tile_NeutralAnimalPoint", animals));

        auto& links = scene.CreateObject("IslandLinkPoints");
        engine::SceneObject* link = w.loader->Instantiate(scene, "IslandLinkPoint", &links);
        link->transform().SetPosition({10.5f, 5, 0});
        link->GetComponent<IslandLinkPoint>()->cost = 100;
        m.islandLinkPointRoot.Reset(&links);

        auto& clouds = scene.CreateObject("CloudMasks");
        // The same island appears twice on purpose: an island may have several clouds, and opening
        // it must clear them all.
        for (int id : {1, 1}) {
            engine::SceneObject* cloud = w.loader->Instantiate(scene, "CloudMask", &clouds);
            cloud->GetComponent<MapCloudMask>()->mapID = id;
        }
        m.cloudMaskRoot.Reset(&clouds);
        // Comes last so that a test's addition can use what is already set, such as the root of
        // the link points, or replace what stands there.
        if (extraBuild) extraBuild(scene, m);
    }
    IslandLinkPoint& Link() { return *map->GetIslandLinkPoint(1); }
    // Reads only the first tree pool, and only its active objects. A hidden tree counts as gone,
    // and trees from an island's own pools do not appear here.
    std::vector<WorldResources*> Trees() const {
        return WorldGame::Active<WorldResources>(w.pools->treeWorldResourcePools[0]->Owner());
    }
    std::vector<WorldResources*> Stones() const {
        return WorldGame::Active<WorldResources>(w.pools->stoneWorldResourcePools[0]->Owner());
    }
    std::vector<NeutralAnimal*> Animals() const {
        return WorldGame::Active<NeutralAnimal>(w.pools->neutralAnimalPools[0]->Owner());
    }
    // Keeps the order of the list it is given. Resources stand in the middle of their cell, so
    // cell (2, 2) shows up as (2.5, 2.5).
    static std::vector<engine::Vec2> Places(const std::vector<WorldResources*>& list) {
        std::vector<engine::Vec2> out;
        for (auto* r : list) out.push_back(r->transform().Position2D());
        return out;
    }

    WorldGame w;
    MapManager* map = nullptr;
    // Must be set before Start; setting it later has no effect, since the scene is built only
    // once.
    std::function<void(engine::Scene&, MapManager&)> extraBuild;
};

}  // namespace

TEST_F(MapTest, PointsAreGatheredOnceInScanOrderWithinTheTreeMapsRectangle) {
    Start(0);
    EXPECT_EQ(map->tileTreeResourcePoints, (std::vector<engine::CellPos>{{2, 2}, {6, 2}, {14, 8}}));
    // (16, 4) lies outside the tree marks' rectangle: never gathered.
    EXPECT_EQ(map->tileStoneResourcePoints, (std::vector<engine::CellPos>{{4, 4}, {12, 4}}));
    // All six animal marks count, although (1, 8) and (16, 8) lie outside the trees' rectangle, so
    // that rectangle limits the stones but not the animals.
    EXPECT_EQ(map->tileNeutralAnimalPoints.size(), 6u);
    EXPECT_EQ(map->tileColliderPoints.size(), 4u);
    EXPECT_EQ(map->animalMaxCount.at(11), 6);
    // The kind has its entry at zero even before an animal has appeared, because the animal weight
    // is 0 in this start.
    EXPECT_EQ(map->animalCount.at(11), 0);
}

TEST_F(MapTest, IslandAreasFirstAreaInListOrderDecides) {
    Start(0);
    // A closed island's box first, an open one's overlapping it after.
    map->mapResourceUpdateBounds = {{1, {{2, 2, 0}, {2, 2, 1}}}, {0, {{5, 2, 0}, {5, 2, 1}}}};
    struct Case {
        engine::Vec2 point;
        bool open;
        int index;
    };
    // The first box covers 0 to 4 on both axes, the second x 0 to 10 and y 0 to 4. So (6, 1) is
    // past the first box, and (4, 4) shows that a box includes its edge.
    const std::vector<Case> cases{
        {{3, 1}, false, 1},     // in both: the first one's island, closed
        {{6, 1}, true, 0},      // only in the second
        {{4, 4}, false, 1},     // on the first box's corner
        {{50, 50}, false, -1},  // in none
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.point.x) + ", " + std::to_string(c.point.y));
        EXPECT_EQ(map->PointInMapUnlock(c.point), c.open);
        EXPECT_EQ(map->GetPointInMapIndex(c.point), c.index);
    }
}

TEST_F(MapTest, StartFillsFreePointsOfOpenIslandsOnlyAndNeverTwice) {
    Start(100);
    // The third tree mark (14, 8) and the stone mark (12, 4) are on island 1, which is still
    // closed, so they stay empty.
    EXPECT_EQ(Places(Trees()), (std::vector<engine::Vec2>{{2.5f, 2.5f}, {6.5f, 2.5f}}));
    EXPECT_EQ(Places(Stones()), (std::vector<engine::Vec2>{{4.5f, 4.5f}}));
    // With a chance of 100 each free point would be filled, so unchanged counts after two more
    // passes show that a taken point is skipped.
    map->CreateWorldResource();
    map->CreateWorldResource();
    EXPECT_EQ(Trees().size(), 2u);
    EXPECT_EQ(Stones().size(), 1u);
}

TEST_F(MapTest, PointRefillsOnceItsTreeIsGoneOrReusedElsewhere) {
    Start(100);
    const std::vector<WorldResources*> first = Trees();
    ASSERT_EQ(first.size(), 2u);
    // Felled, then taken by another spot before the next pass: its point is free again.
    first[0]->OnCollect(99, nullptr, false);
    WorldResources* moved = w.pools->GetWorldResource_Tree({30.5f, 30.5f});
    // The pool hands back the very object that was felled. It is active again but far from its old
    // point, so a check that asked only whether the point's last tree is active would leave that
    // point empty for good.
    EXPECT_EQ(moved, first[0]);
    map->CreateWorldResource();
    std::vector<engine::Vec2> places = Places(Trees());
    // The list follows the pool's order, in which the reused tree keeps its old place, so it is
    // sorted by x before comparing.
    std::sort(places.begin(), places.end(), [](engine::Vec2 a, engine::Vec2 b) { return a.x < b.x; });
    EXPECT_EQ(places, (std::vector<engine::Vec2>{{2.5f, 2.5f}, {6.5f, 2.5f}, {30.5f, 30.5f}}));
    // A point whose own tree stands elsewhere but is covered by another one stays as it is.
    map->CreateWorldResource();
    EXPECT_EQ(Trees().size(), 3u);
}

TEST_F(MapTest, NoChanceNoTreesEvenOnTheClock) {
    Start(0);
    // Eleven seconds cover two passes at the default five seconds, so the empty result comes from
    // the chance and not from a clock that has not yet run.
    w.Seconds(11);
    EXPECT_TRUE(Trees().empty());
    EXPECT_TRUE(Stones().empty());
}

TEST_F(MapTest, ClockRunsThePassEveryCommon0Seconds) {
    Start(100, 0, 5);
    // The trees placed at the start are hidden to free their points, so any tree seen later was
    // put there by the clock.
    for (WorldResources* t : Trees()) t->Owner().SetActive(false);
    w.Seconds(4.9);
    EXPECT_TRUE(Trees().empty());
    w.Seconds(0.2);
    EXPECT_EQ(Trees().size(), 2u);
    for (WorldResources* t : Trees()) t->Owner().SetActive(false);
    // The clock stands at 5.1 s here. Waiting 4.8 s reaches 9.9 s, still short of the second pass,
    // and 0.2 s more goes past 10 s, so the interval runs on from the first pass.
    w.Seconds(4.8);
    EXPECT_TRUE(Trees().empty());
    w.Seconds(0.2);
    EXPECT_EQ(Trees().size(), 2u);
}

TEST_F(MapTest, ClosedIslandStartsLockedAndOpeningItClearsTheWayAtOnce) {
    Start(100);
    IslandLinkPoint& link = Link();
    engine::TileMap& blocking = *map->tile_Collider.Get();
    EXPECT_TRUE(link.Owner().ActiveSelf());
    // The point covers three of the four blocking cells; (12, 5) is outside its bounds and must
    // survive the opening.
    EXPECT_EQ(link.tileInBoundsPoints, (std::vector<engine::CellPos>{{10, 4}, {10, 5}, {11, 5}}));
    EXPECT_EQ(blocking.TileCount(), 4u);
    ASSERT_EQ(map->cloudMaskDIC.at(1).size(), 2u);
    for (auto& cloud : map->cloudMaskDIC.at(1)) EXPECT_TRUE(cloud->Owner().ActiveSelf());

    // No frame runs between this call and the checks that follow, so hiding the point, clearing
    // its cells and filling the island must all happen inside it.
    w.mapServices->UnlockMap(1);
    EXPECT_TRUE(w.mapServices->MapIsUnlock(1));
    EXPECT_FALSE(link.Owner().ActiveSelf());
    EXPECT_EQ(blocking.TileCount(), 1u);
    EXPECT_TRUE(blocking.HasTile(12, 5));
    // The new island fills without waiting for the clock.
    EXPECT_EQ(Trees().size(), 3u);
    EXPECT_EQ(Stones().size(), 2u);
    EXPECT_EQ(w.user->GetGuideStep(), 3);  // opening island 1 completes step 2

    // The clouds fade and are hidden after their time.
    MapCloudMask& cloud = *map->cloudMaskDIC.at(1)[0].Get();
    EXPECT_EQ(cloud.anim->CurrentState(), "Cloud");
    // Halfway through the fade the colour should be about half transparent, with the object still
    // active. At 5.1 s in all it must be hidden.
    w.Seconds(2.5);
    auto* picture = cloud.Owner().GetComponentInChildren<engine::SpriteRenderer>();
    ASSERT_NE(picture, nullptr);
    EXPECT_LT(picture->color.a, 0.6f);
    EXPECT_GT(picture->color.a, 0.3f);
    EXPECT_TRUE(cloud.Owner().ActiveSelf());
    w.Seconds(2.6);
    EXPECT_FALSE(cloud.Owner().ActiveSelf());
    EXPECT_FALSE(map->cloudMaskDIC.at(1)[1]->Owner().ActiveSelf());
}

TEST_F(MapTest, DeliveryOfTwelveAtFiveOpensTheIslandAndTakesFive) {
    Start(0);
    IslandLinkPoint& link = Link();
    link.cost = 5;
    std::vector<int> opened;
    // Subscribed after the start, so the list holds only what the delivery itself sets off.
    engine::rx::Subscription listen =
        w.mapServices->SubMapUnlocked().Subscribe([&](const int& id) { opened.push_back(id); });
    ASSERT_NE(link.celebration.Get(), nullptr);
    EXPECT_FALSE(link.celebration->ActiveSelf());
    // The return value is what the carrier loses, and it is capped at what was owed: 5 of the 12.
    // The point's own `cost` still goes down by the full delivery, 5 - 12 = -7.
    EXPECT_EQ(link.OnDelivery(12), 5);
    EXPECT_EQ(opened, std::vector<int>{1}) << "the HUD hears of the opening once";
    // The celebration outlives the hidden point: it stands beside it and its particles fly.
    engine::SceneObject& effect = *link.celebration.Get();
    EXPECT_TRUE(effect.ActiveInHierarchy());
    // Sharing the point's parent, rather than hanging below the point, keeps the effect visible
    // once the point is hidden.
    EXPECT_EQ(effect.Parent(), link.Owner().Parent());
    // The emitters need some frames to send out particles; checked at once, their lists could
    // still be empty.
    w.Seconds(0.5);
    const auto emitters = effect.GetComponentsInChildren<engine::ParticleEmitter>();
    ASSERT_GE(emitters.size(), 2u);
    for (const engine::ParticleEmitter* e : emitters) EXPECT_FALSE(e->Particles().empty());
    EXPECT_NE(emitters[0]->Particles()[0].position.x, emitters[1]->Particles()[0].position.x)
        << "each colour flies its own paths";
    EXPECT_EQ(link.cost, -7);
    EXPECT_EQ(link.costTMP->text, "x-7");
    EXPECT_TRUE(w.mapServices->MapIsUnlock(1));
    EXPECT_FALSE(link.Owner().ActiveSelf());
    EXPECT_EQ(std::count(w.analytics.events.begin(), w.analytics.events.end(), "UnlockMap_1"), 1);
    // Owing nothing, it takes nothing.
    EXPECT_EQ(link.OnDelivery(3), 0);
    EXPECT_EQ(link.cost, -7);
}

TEST_F(MapTest, DeliveriesOfZeroOrAtAPaidPointTakeNothing) {
    Start(0);
    IslandLinkPoint& link = Link();
    EXPECT_EQ(link.costTMP->text, "x100");
    EXPECT_EQ(link.OnDelivery(0), 0);
    EXPECT_EQ(link.cost, 100);
    EXPECT_FALSE(w.mapServices->MapIsUnlock(1));
    // A part payment is taken whole and lowers the price from 100 to 70, but neither opens the
    // island nor reports the event.
    EXPECT_EQ(link.OnDelivery(30), 30);
    EXPECT_EQ(link.costTMP->text, "x70");
    EXPECT_FALSE(w.mapServices->MapIsUnlock(1));
    EXPECT_EQ(std::count(w.analytics.events.begin(), w.analytics.events.end(), "UnlockMap_1"), 0);
    // The price is set directly, without a delivery, to test the boundary itself: at exactly 0
    // nothing more is taken.
    link.cost = 0;
    EXPECT_EQ(link.OnDelivery(10), 0);
    EXPECT_EQ(link.cost, 0);
}

TEST_F(MapTest, CaptionIsLanguageEntry10013) {
    Start(0);
    auto* language = w.game.launcher->GetService<LanguageServices>();
    // Checked first so that the comparison below cannot pass merely because both texts are empty.
    EXPECT_FALSE(Link().desTMP->text.empty());
    EXPECT_EQ(Link().desTMP->text, language->GetLanguage("10013"));
}

TEST_F(MapTest, PartialPaymentSurvivesARestart) {
    UserData stored;
    // The pair is the island and what is still owed. It has to be in the store before Start, where
    // it takes the place of the 100 the scene gives the point.
    stored.mapUnlockDatas = {{1, 70}};
    w.game.store.Set(UserDataServices::kSaveKey, engine::Json(stored).dump());
    Start(0);
    EXPECT_EQ(Link().cost, 70);
    EXPECT_EQ(Link().costTMP->text, "x70");
}

TEST_F(MapTest, OpenedIslandStartsInItsFinalState) {
    UserData stored;
    stored.mapUnlockDatas = {{1, -3}};
    w.game.store.Set(UserDataServices::kSaveKey, engine::Json(stored).dump());
    // The list of open islands decides the state. The remainder of -3 in the user data is a
    // separate value, and the point keeps its 100 from the scene.
    w.game.store.Set(MapServices::kMapDataKey, R"({"unlockMapChunks": [0, 1], "mapFruiterDatas": []})");
    Start(100);
    IslandLinkPoint& link = Link();
    EXPECT_FALSE(link.Owner().ActiveSelf());
    EXPECT_EQ(link.cost, 100);  // a remainder of 0 or below is ignored
    EXPECT_EQ(map->tile_Collider->TileCount(), 1u);
    // No time has passed since the start, so the clouds are hidden outright and do not play their
    // fade again.
    for (auto& cloud : map->cloudMaskDIC.at(1)) EXPECT_FALSE(cloud->Owner().ActiveSelf());
    EXPECT_EQ(Trees().size(), 3u);
}

TEST_F(MapTest, AnIslandWithPoolsOfItsOwnGrowsItsOwnKindsTheOthersTheSharedOnes) {
    // Island 1 grows pines and ore stones of its own; island 0 the shared oaks and grey stones.
    SinglePool* ownTrees = nullptr;
    SinglePool* ownStones = nullptr;
    // The pointers are captured by reference because the pools do not exist until the launch calls
    // this. The locals outlive that call, since Start returns only afterwards.
    extraBuild = [this, &ownTrees, &ownStones](engine::Scene& scene, MapManager&) {
        auto& o = scene.CreateObject("PoolManager", w.managers);
        // From here on the kit's pools are the ones built in this test, so Trees() and Stones()
        // read the shared oaks and grey stones.
        w.pools = &o.AddComponent<PoolManager>();
        for (auto [name, key] :
             std::vector<std::pair<const char*, const char*>>{{"Pool_DropItem", "DropItem"},
                                                              {"Pool_Chest", "Chest"},
                                                              {"Pool_Fruit", "Fruit"},
                                                              {"Pool_Tree_Oak", "Tree_Oak"},
                                                              {"Pool_Stone_Grey", "Stone_Grey"}})
            WorldGame::AddPool(o, name, key);
        ownTrees = &WorldGame::AddPool(o, "IslandPool_Tree_Pine", "Tree_Pine");
        ownStones = &WorldGame::AddPool(o, "IslandPool_Stone_Ore", "Stone_Ore");
        auto& island = scene.CreateObject("IslandPools_1", &o).AddComponent<IslandResourcePools>();
        island.mapID = 1;
        island.treePools = {engine::Ref<SinglePool>(ownTrees)};
        island.stonePools = {engine::Ref<SinglePool>(ownStones)};
    };
    Start(100);
    EXPECT_EQ(Places(Trees()), (std::vector<engine::Vec2>{{2.5f, 2.5f}, {6.5f, 2.5f}}));
    w.mapServices->UnlockMap(1);
    const auto islandTrees = WorldGame::Active<WorldResources>(ownTrees->Owner());
    const auto islandStones = WorldGame::Active<WorldResources>(ownStones->Owner());
    ASSERT_EQ(islandTrees.size(), 1u);
    EXPECT_EQ(islandTrees[0]->transform().Position2D(), engine::Vec2(14.5f, 8.5f));
    EXPECT_EQ(islandTrees[0]->resourceID, 2) << "a pine";
    ASSERT_EQ(islandStones.size(), 1u);
    EXPECT_EQ(islandStones[0]->transform().Position2D(), engine::Vec2(12.5f, 4.5f));
    // The shared pools gave island 1 nothing, and the asking by island goes the same way.
    EXPECT_EQ(Trees().size(), 2u);
    EXPECT_EQ(Stones().size(), 1u);
    // These two requests put further trees in the shared pool, so they come after the counts.
    // Island 7 has no pools listed for it and falls back to the shared ones, as island 0 does.
    EXPECT_EQ(w.pools->GetWorldResource_Tree({30.5f, 30.5f}, 0)->resourceID, 1) << "island 0: an oak";
    EXPECT_EQ(w.pools->GetWorldResource_Tree({31.5f, 30.5f}, 7)->resourceID, 1)
        << "no pools of its own: shared";
}

TEST_F(MapTest, SecondLinkPointOfAnIslandIsAnErrorAndTheFirstStays) {
    // The point is rejected while the map starts, so the capture has to be open before that.
    engine::LogCapture log;
    extraBuild = [this](engine::Scene& scene, MapManager& m) {
        engine::SceneObject* second =
            w.loader->Instantiate(scene, "IslandLinkPoint", m.islandLinkPointRoot.Get());
        // The new name and the distant place tell the two points apart; both belong to island 1,
        // so the lookup by island could return either.
        second->SetName("Second");
        second->transform().SetPosition({30, 30, 0});
    };
    Start(0);
    EXPECT_EQ(Link().Owner().Name(), "IslandLinkPoint");
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "a second link point for island 1"), 1);
}

// ---- wild animals ---------------------------------------------------------------------------------

TEST_F(MapTest, AnimalPassKeepsEachKindUnderItsLimit) {
    // Island 0 has five animal marks and the limit is 3, so it is the limit that stops the pass
    // and not a lack of room.
    w.WriteTable("Store_LivestockConfig", R"([{"ID": 11, "DropID": 121, "CollectCoolDown": 0, "Limit": 3},)"
                                          R"( {"ID": 12, "DropID": 122, "CollectCoolDown": 0, "Limit": 3}])");
    Start(0, 100);
    EXPECT_EQ(Animals().size(), 3u);
    EXPECT_EQ(map->animalCount.at(11), 3);
    map->CreateNeutralAnimal();
    EXPECT_EQ(Animals().size(), 3u);
    for (NeutralAnimal* a : Animals()) EXPECT_LT(a->transform().Position().x, 10);  // island 1 is closed

    // One caught: the next pass may place one again.
    engine::SceneObject& player = w.Player({0, 0});
    NeutralAnimal* caught = Animals()[0];
    // Three hits catch this animal, and catching it lowers the count of its kind from 3 to 2,
    // which is what lets the next pass add one.
    for (int i = 0; i < 3; ++i) caught->OnHit(1, &player);
    EXPECT_EQ(map->animalCount.at(11), 2);
    map->CreateNeutralAnimal();
    EXPECT_EQ(Animals().size(), 3u);
    EXPECT_EQ(map->animalCount.at(11), 3);
}

TEST_F(MapTest, AnimalCountNeverGoesBelowZero) {
    Start(0);
    map->SubNeutralAnimalCount(11);
    EXPECT_EQ(map->animalCount.at(11), 0);
    map->SubNeutralAnimalCount(999);  // no such kind: nothing
    // An unknown kind must not get an entry either, so the test looks for the key itself instead
    // of reading a count.
    EXPECT_EQ(map->animalCount.count(999), 0u);
}

TEST_F(MapTest, NewAnimalStartsItsFirstWalkFromWhereItAppears) {
    Start(0, 100);
    for (NeutralAnimal* a : Animals()) {
        const engine::Vec2 p = a->transform().Position2D();
        EXPECT_NEAR(p.y, 8.5f, 1e-4);
        if (a->isMoving) {
            // The target lies one walk length from where the animal stands. Had it been chosen
            // before the animal was put in place, the distance would be measured from some other
            // spot. Animals that begin by resting have no walk to check.
            EXPECT_NEAR(engine::Vec2::Distance(a->moveTarget, p), a->moveLength, 1e-3);
        }
    }
}

TEST_F(MapTest, NoAnimalWithoutChance) {
    // The last argument makes the animal pass run every second, so three seconds give it several
    // occasions to place one.
    Start(0, 0, 5, 1);
    w.Seconds(3);
    EXPECT_TRUE(Animals().empty());
}

// ---- collect-all ------------------------------------------------------------------------------------

TEST_F(MapTest, CollectAllFellsEveryResourceOfEveryAreaTowardThePlayer) {
    // Stones of kind 3 last 120 strikes.
    w.WriteTable("Store_ResourceConfig",
                 R"([{"ID": 1, "Type": 1, "LanguageID": 70001, "Endurance": 3, "Drop": 1},)"
                 R"( {"ID": 3, "Type": 2, "LanguageID": 70003, "Endurance": 120, "Drop": 3}])");
    Start(100);
    engine::SceneObject& player = w.Player({5, 5});
    // A tree on the closed island, and one whose cell corner lies outside every area.
    WorldResources* closed = w.pools->GetWorldResource_Tree({14.5f, 8.5f});
    WorldResources* outside = w.pools->GetWorldResource_Tree({21.5f, 2.5f});
    // Adds the point by hand, since no tree mark lies there. The tree is thus on the list and is
    // spared only because x = 21 is past the last area, which ends at 20.
    map->tileTreeResourcePoints.push_back({21, 2});
    ASSERT_EQ(Trees().size(), 4u);

    map->CollectAssignMapAllResource();
    std::vector<WorldResources*> standing = Trees();
    ASSERT_EQ(standing.size(), 1u);
    EXPECT_EQ(standing[0], outside);
    EXPECT_FALSE(closed->Owner().ActiveSelf());
    ASSERT_EQ(Stones().size(), 1u);
    // One blow of 99 is dealt: 120 - 99 = 21, so the stone stays up, while trees with an endurance
    // of 3 fall to the same blow.
    EXPECT_EQ(Stones()[0]->curEndurance, 21);

    const std::vector<DropItem*> drops = WorldGame::Active<DropItem>(w.pools->dropItemPool->Owner());
    ASSERT_FALSE(drops.empty());
    for (DropItem* d : drops) {
        // Each drop must already be bound to the player, with the target fixed, as soon as the
        // call returns; no frame has run since.
        EXPECT_EQ(d->pickUpTarget.Get(), &player);
        EXPECT_TRUE(d->fixedTarget);
    }
}

TEST_F(MapTest, LongPricesAreDrawnSmallerToStayOnTheSign) {
    Start(0);
    IslandLinkPoint& link = Link();
    const float base = link.costTMP->fontSize;
    const struct {
        int cost;
        float scale;
    } cases[] = {{1303 + 30, 4.f / 5}, {99999 + 30, 4.f / 6}, {130, 1.f}};
    // The size is 4 divided by the length of the text, at most 1. After the delivery of 30,
    // "x1303" has five characters and gives 4/5, "x99999" gives 4/6, and "x100" fits at full size.
    // The short price comes last to show that the size is worked out from the base and grows back.
    for (const auto& c : cases) {
        // Each price is set 30 too high because the delivery is what redraws the text. What
        // remains is above 0, so the island stays closed and the point keeps accepting.
        link.cost = c.cost;
        link.OnDelivery(30);
        EXPECT_NEAR(link.costTMP->fontSize, base * c.scale, 1e-5f) << link.costTMP->text;
    }
}
