// The player's start: the saved position and when it is refused, the camera jump, and the position
// going back into the save record.
#include <gtest/gtest.h>

#include "engine/core/Json.h"
#include "player/PlayerTestKit.h"
#include "save/UserDataServices.h"
#include "world/MapManager.h"

using namespace player_test;
using engine::Vec2;

namespace {

// Writes only the two position fields, so tests that use it also rely on a partial record being
// accepted. std::to_string gives six decimals, so 5.5 becomes 5.500000, well inside the 1e-4
// tolerance used below.
std::string Record(Vec2 p) {
    return "{\"playerPositionX\":" + std::to_string(p.x) + ",\"playerPositionY\":" + std::to_string(p.y) +
           "}";
}

// Each row: the saved position, whether the map knows its island areas (one area: x and y from
// 0 to 10), and where the player starts. The scene places it at (3, 3); cell (7, 7) is a wall.
struct StartCase {
    const char* name;
    Vec2 saved;
    bool withAreas;
    Vec2 expected;
};

class PlayerStart : public ::testing::TestWithParam<StartCase> {};

TEST_P(PlayerStart, TheSavedPositionIsUsedOnlyWhereThePlayerCanStand) {
    const StartCase& c = GetParam();
    PlayerGame g;
    // The record goes in before Start, which launches the services and runs until loading is done.
    // Set any later, it would come too late to decide where the player starts.
    g.game->store.Set(UserDataServices::kSaveKey, Record(c.saved));
    g.Walls({{7, 7}});
    g.Start({Make<UserDataServices>()}, {3, 3}, [&](engine::Scene& scene) {
        if (!c.withAreas) return;
        auto& map = scene.CreateObject("MapManager").AddComponent<MapManager>();
        // The two triples are the centre and the half size: 5 - 5 = 0 and 5 + 5 = 10 on both axes.
        // That makes (30, 30) lie outside, and only the row without areas accepts it.
        map.mapResourceUpdateBounds.push_back({0, engine::Bounds{{5, 5, 0}, {5, 5, 1}}});
    });
    ASSERT_TRUE(g.loaded);
    EXPECT_NEAR(g.Position().x, c.expected.x, 1e-4f);
    EXPECT_NEAR(g.Position().y, c.expected.y, 1e-4f);
    const engine::Vec3 cam = g.camera->transform().Position();
    EXPECT_NEAR(cam.x, c.expected.x, 1e-4f) << "the camera jumps to where the player starts";
    EXPECT_NEAR(cam.y, c.expected.y, 1e-4f);
    // Compared exactly, unlike x and y: the jump must leave the depth alone, not recompute it.
    EXPECT_EQ(cam.z, -10.f) << "keeping its depth";
}

INSTANTIATE_TEST_SUITE_P(Cases, PlayerStart,
                         ::testing::Values(StartCase{"NothingSaved", {0, 0}, true, {3, 3}},
                                           StartCase{"OnOpenGround", {5.5f, 6.5f}, true, {5.5f, 6.5f}},
                                           StartCase{"InsideAWall", {7.5f, 7.5f}, true, {3, 3}},
                                           StartCase{"FeetOverlapAWall", {6.9f, 7.5f}, true, {3, 3}},
                                           StartCase{"OutsideEveryIsland", {30, 30}, true, {3, 3}},
                                           StartCase{"NoAreasKnown", {30, 30}, false, {30, 30}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PlayerSave, LosingFocusStoresTheCurrentPositionInTheRecord) {
    PlayerGame g;
    g.Start({Make<UserDataServices>()}, {3, 3});
    ASSERT_TRUE(g.loaded);
    g.player->PlayerMove({1, 0});
    g.Frames(30);
    g.player->PlayerMove({0, 0});
    // The player is halted before the position is read, so the saved value and the one compared
    // with it belong to the same spot.
    g.player->PlayerStop();
    const Vec2 at = g.Position();
    // No frame runs between this event and the read of the store, so the save has to happen while
    // the event is handled.
    g.game->SendAppEvent({engine::AppEventKind::Focus, false});
    auto stored = engine::ParseJson(g.game->store.Get(UserDataServices::kSaveKey).value_or(""));
    ASSERT_TRUE(stored);
    EXPECT_FLOAT_EQ((*stored)["playerPositionX"].template get<float>(), at.x);
    EXPECT_FLOAT_EQ((*stored)["playerPositionY"].template get<float>(), at.y);
    // Guards the two comparisons above: a player that never walked would match its record too.
    // From x = 3 it must have covered more than 1.5 units.
    EXPECT_GT(at.x, 4.5f);
}

TEST(PlayerSave, ASaveDuringLoadingKeepsTheSavedPosition) {
    PlayerGame g;
    g.game->env.settings.loadedWaitingTime = 1;  // still loading for a second
    g.game->store.Set(UserDataServices::kSaveKey, Record({5.5f, 6.5f}));
    // Launches directly instead of through PlayerGame::Start, which would run on until loading is
    // done and leave no time to save during it.
    g.game->Launch({Make<UserDataServices>()}, [&](engine::Scene& scene) {
        auto* p = g.loader.Instantiate(scene, "Player", nullptr);
        scene.CreateObject("GameManager").AddComponent<GameManager>();
        scene.CreateObject("PlayerManager")
            .AddComponent<PlayerManager>()
            .player.Reset(p->GetComponent<Player>());
    });
    g.Frames(5);
    ASSERT_FALSE(g.game->launcher->allProgramLoadDone);
    g.game->SendAppEvent({engine::AppEventKind::Pause, true});
    auto stored = engine::ParseJson(g.game->store.Get(UserDataServices::kSaveKey).value_or(""));
    ASSERT_TRUE(stored);
    EXPECT_FLOAT_EQ((*stored)["playerPositionX"].template get<float>(), 5.5f)
        << "the player has not started yet";
}

}  // namespace

namespace {

TEST(PlayerStartContacts, ATreeTouchedWhileTheGameLoadsIsTakenInAtTheStart) {
    PlayerGame g;
    g.game->env.settings.loadedWaitingTime = 0.5;  // the physics runs for half a second first
    g.Start(NoServices(), {3, 3}, [&](engine::Scene&) {
        // The tree is about 0.36 from the player's position, beyond its own radius of 0.3, so the
        // touch also needs the player's collider. It begins during the loading wait, and the
        // player does not move before the checks.
        g.Thing("Tree", {3.2f, 3.3f}, Player::kResourceLayer);
    });
    ASSERT_TRUE(g.loaded);
    ASSERT_EQ(g.player->resourcesTargets.size(), 1u);
    EXPECT_EQ(g.player->resourcesTarget->Name(), "Tree");
    // The recorder listens from before the launch, so this exact text also shows that the contact
    // was announced once, not once while loading and again at the start.
    EXPECT_EQ(g.bus.Take(), "data 1 0, button on");
    g.player->PlayerMove({1, 0});
    g.Frames(30);
    EXPECT_TRUE(g.player->resourcesTargets.empty()) << "walking away ends it as usual";
}

}  // namespace
