// The path follower: waypoints in order, its three reports, waits, the loop kinds, pause and
// resume, and its editor values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/TemplateLoader.h"
#include "engine/motion/MotionComponents.h"
#include "engine/motion/PathFollower.h"

using engine::PathFollower;
using engine::Scene;
using engine::SceneObject;
using engine::Vec2;

namespace {

// Drives a path follower frame by frame and compares its position and the order of its reports
// with worked-out values. Each walker owns a scene with one moving object, and its subscriptions
// turn the three reports into lines of one log: "start", "end" and "to", each with a waypoint
// index. Tests set the path up first, then call Play, which reports the first target before any
// frame runs, then step the scene. Run times sit slightly past or short of an arrival, so rounding
// in the frame sums cannot tip a result.
constexpr float kFrame = 1.f / 60.f;

/// A walker on a fresh scene that writes every report into one log, in order.
struct Walker {
    // Subscribes before the test can call Play, as Play itself already reports. The handlers hold
    // this walker's address, so it must stay where it was built. The depth of 0.5 is there to show
    // that walking leaves it alone.
    explicit Walker(std::vector<Vec2> points, float speed = 1.f, float wait = 0.f,
                    PathFollower::LoopType loop = PathFollower::LoopType::PingPong, Vec2 start = {0, 0}) {
        object = &scene.CreateObject("Walker");
        object->transform().SetPosition({start.x, start.y, 0.5f});
        path = &object->AddComponent<PathFollower>();
        path->points = std::move(points);
        path->speed = speed;
        path->waitTime = wait;
        path->loopType = loop;
        subs += path->OnMoveStart().Subscribe(
            [this](const int& i) { log.push_back("start " + std::to_string(i)); });
        subs +=
            path->OnMoveEnd().Subscribe([this](const int& i) { log.push_back("end " + std::to_string(i)); });
        subs += path->OnWaypointChange().Subscribe(
            [this](const int& i) { log.push_back("to " + std::to_string(i)); });
    }
    void Run(float seconds) {
        // Adding a half rounds to the nearest frame count. 1.05 s is 63 frames, and plain
        // truncation could drop one when the division lands just below a whole number.
        for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5f); i < n; ++i) scene.Frame(kFrame);
    }
    Vec2 At() const { return object->transform().Position2D(); }

    Scene scene;
    SceneObject* object = nullptr;
    PathFollower* path = nullptr;
    std::vector<std::string> log;
    // Declared last so that it is destroyed first: the handlers go before the log they write to
    // and the scene that reports to them.
    engine::rx::SubscriptionGroup subs;
};

using Reports = std::vector<std::string>;

}  // namespace

TEST(PathFollower, WalksTheWaypointsInOrderAndReportsEachTarget) {
    // Standing on the first point, it sets off for the second at once.
    Walker w({{0, 0}, {2, 0}, {2, 1}}, 1.f, 0.f, PathFollower::LoopType::Once);
    w.path->Play();
    EXPECT_EQ(w.log, (Reports{"start 1", "to 1"}));
    w.Run(1.0f);
    EXPECT_NEAR(w.At().x, 1.f, 1e-3) << "1 unit a second";
    EXPECT_FLOAT_EQ(w.object->transform().Position().z, 0.5f) << "the depth is kept";
    // 2.5 s in all at 1 unit a second is 2.5 units: 2 along the first leg and 0.5 up the second.
    w.Run(1.5f);
    EXPECT_NEAR(w.At().x, 2.f, 1e-3);
    EXPECT_NEAR(w.At().y, 0.5f, 1e-2) << "the distance left over at a waypoint goes on to the next";
    w.Run(1.0f);
    // With no wait time the middle waypoint gives only a new target, with no "end" or "start"
    // around it.
    EXPECT_EQ(w.log, (Reports{"start 1", "to 1", "to 2", "end 2"}))
        << "walked once: the end is reported at the last";
    // A finished walk counts as waiting too, although no wait time was set.
    EXPECT_TRUE(w.path->IsWaiting());
    EXPECT_NEAR(w.At().y, 1.f, 1e-4);
    w.Run(1.0f);
    EXPECT_EQ(w.log.size(), 4u) << "then it stands";
}

TEST(PathFollower, StartingAwayFromThePathWalksToTheFirstWaypoint) {
    // From (1, 0) it is 2 units to the first waypoint and 2 more to the second, so at speed 2 the
    // walk takes 2 s and 2.1 s covers it.
    Walker w({{3, 0}, {3, 2}}, 2.f, 0.f, PathFollower::LoopType::Once, {1, 0});
    w.path->Play();
    EXPECT_EQ(w.log, (Reports{"start 0", "to 0"}));
    w.Run(2.1f);
    EXPECT_EQ(w.log, (Reports{"start 0", "to 0", "to 1", "end 1"}));
}

TEST(PathFollower, LoopKindsChooseTheNextWaypoint) {
    struct Case {
        PathFollower::LoopType loop;
        Reports targets;
    };
    const std::vector<Case> cases{
        {PathFollower::LoopType::PingPong, {"to 1", "to 2", "to 1", "to 0", "to 1"}},
        {PathFollower::LoopType::Loop, {"to 1", "to 2", "to 0", "to 1", "to 2"}},
        {PathFollower::LoopType::Once, {"to 1", "to 2"}},
    };
    for (const Case& c : cases) {
        Walker w({{0, 0}, {1, 0}, {1, 1}}, 1.f, 0.f, c.loop);
        w.path->Play();
        // Long enough for five targets. Ping-pong legs are 1 unit each, with arrivals at 1, 2, 3
        // and 4 s. The loop's way back from (1, 1) to (0, 0) is a diagonal of about 1.41, so its
        // fourth arrival comes at about 4.41 s, and a shorter run would miss the last target.
        w.Run(4.5f);
        Reports targets;
        for (const std::string& line : w.log)
            if (line.rfind("to ", 0) == 0) targets.push_back(line);
        EXPECT_EQ(targets, c.targets) << static_cast<int>(c.loop);
    }
}

TEST(PathFollower, WaitsAtEachWaypointBetweenAnEndAndAStart) {
    Walker w({{0, 0}, {1, 0}}, 1.f, 2.f);
    w.path->Play();
    // The walker arrives at 1 s and its wait ends at 3 s. The checks fall at 1.05, 2.85 and 3.15
    // s, on both sides of that end.
    w.Run(1.05f);
    EXPECT_EQ(w.log, (Reports{"start 1", "to 1", "end 1"}));
    EXPECT_TRUE(w.path->IsWaiting());
    w.Run(1.8f);
    EXPECT_EQ(w.log.size(), 3u) << "still waiting";
    w.Run(0.3f);
    EXPECT_EQ(w.log, (Reports{"start 1", "to 1", "end 1", "start 0", "to 0"}))
        << "ping-pong: back to the first";
    EXPECT_FALSE(w.path->IsWaiting());
}

TEST(PathFollower, PauseFreezesTheWalkAndTheWaitAndResumeGoesOn) {
    Walker w({{0, 0}, {4, 0}}, 1.f, 1.f);
    w.path->Play();
    w.Run(1.f);
    w.path->Pause();
    // The position is compared exactly, with no tolerance, because a paused walker must not move
    // at all.
    const Vec2 held = w.At();
    w.Run(3.f);
    EXPECT_EQ(w.At(), held);
    EXPECT_TRUE(w.path->IsPaused());
    EXPECT_FALSE(w.path->IsWaiting()) << "paused on the way is not waiting at a waypoint";
    EXPECT_EQ(w.log, (Reports{"start 1", "to 1"})) << "pausing reports nothing";
    w.path->Resume();
    // With the second walked before the pause this makes 4.05 s, just past the arrival at 4 s.
    // About 0.05 s of the 1 s wait is used up when the next pause comes, so the final 1.1 s is
    // enough to finish it.
    w.Run(3.05f);
    EXPECT_EQ(w.log.back(), "end 1");
    w.path->Pause();
    w.Run(5.f);
    EXPECT_TRUE(w.path->IsWaiting()) << "a wait does not run out while paused";
    w.path->Resume();
    w.Run(1.1f);
    EXPECT_EQ(w.log.back(), "to 0");
}

TEST(PathFollower, DegeneratePathsNeverSpin) {
    // Nothing to walk, a single point, and points that all coincide.
    Walker none({}, 1.f);
    none.path->Play();
    none.Run(1.f);
    EXPECT_TRUE(none.log.empty());
    // An empty path reports nothing and reads as waiting, so code that checks for a walker
    // standing still needs no special case for it.
    EXPECT_TRUE(none.path->IsWaiting());

    Walker single({{0, 0}}, 1.f);
    single.path->Play();
    single.Run(1.f);
    EXPECT_TRUE(single.log.empty());

    // Legs of no length use up none of the frame's distance, so a looping walk could go round
    // forever inside one frame without a limit on turns.
    Walker same({{0, 0}, {0, 0}, {0, 0}}, 5.f, 0.f, PathFollower::LoopType::Loop);
    same.path->Play();
    same.Run(0.5f);  // returns: bounded turns per frame
    EXPECT_EQ(same.At(), (Vec2{0, 0}));
}

TEST(PathFollower, WaypointObjectsAreReadWhenWalkingStarts) {
    // The lone point (9, 9) is a decoy: if it were used, the path would have one entry instead of
    // two.
    Walker w({{9, 9}}, 1.f, 0.f, PathFollower::LoopType::Once);
    SceneObject& a = w.scene.CreateObject("W0");
    SceneObject& b = w.scene.CreateObject("W1");
    a.transform().SetPosition({0, 0, 0});
    b.transform().SetPosition({0, 5, 0});
    w.path->waypoints = {engine::Ref<SceneObject>(&a), engine::Ref<SceneObject>(&b)};
    b.transform().SetPosition({0, 1, 0});  // moved before Play: that is where it goes
    w.path->Play();
    ASSERT_EQ(w.path->Path().size(), 2u) << "the objects win over the points";
    // At speed 1 the old place (0, 5) would have the walker at y = 1.5 by now; the new one has it
    // standing at 1.
    w.Run(1.5f);
    EXPECT_NEAR(w.At().y, 1.f, 1e-4);
}

TEST(PathFollower, EditorValuesAndTheirErrors) {
    engine::ComponentRegistry registry;
    engine::RegisterMotionComponents(registry);
    engine::TemplateLoader loader(
        {&registry, [](const std::string&) -> const engine::Json* { return nullptr; }});
    Scene scene;
    engine::BuildReport report;
    // The third child is wrong in two ways, yet the root is still built: bad values end up in the
    // report instead of stopping the build. The errors are checked by index, with "points" ahead
    // of "loopType".
    SceneObject* root = loader.Build(scene, engine::Json::parse(R"({"name": "NPC", "children": [
        {"name": "A", "position": [1, 2]},
        {"name": "Walker", "components": [{"type": "PathFollower", "waypoints": [{"ref": "A"}],
          "points": [[1, 2], [3, 4]], "speed": 1.5, "waitTime": 2, "loopType": "Loop", "playOnStart": true}]},
        {"name": "Broken", "components": [{"type": "PathFollower", "points": [[1]], "loopType": "Zigzag"}]}]})"),
                                     nullptr, "test", &report);
    ASSERT_NE(root, nullptr);
    const PathFollower* p = root->Find("Walker")->GetComponent<PathFollower>();
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->waypoints.size(), 1u);
    EXPECT_EQ(p->points, (std::vector<Vec2>{{1, 2}, {3, 4}}));
    EXPECT_FLOAT_EQ(p->speed, 1.5f);
    EXPECT_FLOAT_EQ(p->waitTime, 2.f);
    EXPECT_EQ(p->loopType, PathFollower::LoopType::Loop);
    EXPECT_TRUE(p->playOnStart);
    ASSERT_EQ(report.errors.size(), 2u) << "a bad point list and an unknown loop kind";
    EXPECT_NE(report.errors[0].find("points"), std::string::npos) << report.errors[0];
    EXPECT_NE(report.errors[1].find("Zigzag"), std::string::npos) << report.errors[1];
}

// A report may pause or stop the walk it comes from (a character turning to greet the player at a
// waypoint): the rest of that frame's step is then not walked.
TEST(PathFollower, APauseOrStopFromInsideAWaypointReportHoldsTheWalkerThere) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, since the lambdas below capture nothing.
        void (*halt)(PathFollower&);
    };
    const Case cases[] = {{"pause", [](PathFollower& p) { p.Pause(); }},
                          {"stop", [](PathFollower& p) { p.Stop(); }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Walker w({{0, 0}, {1, 0}, {2, 0}}, 10.f, 0.f, PathFollower::LoopType::Once);
        engine::rx::SubscriptionGroup halt;
        halt += w.path->OnWaypointChange().Subscribe([&](const int& i) {
            // The report carries the next target, so 2 arrives while the walker is at waypoint 1.
            // The report of 1 that Play sends passes without halting anything.
            if (i == 2) c.halt(*w.path);
        });
        w.path->Play();
        // One long frame is needed: at 1/60 s a step is only about 0.17 units, which would leave
        // next to nothing over at the waypoint to show the halt.
        w.scene.Frame(0.15f);  // 1.5 units: past waypoint 1, where the report halts the walk
        EXPECT_EQ(w.At(), (Vec2{1, 0})) << "the half unit left of the step is not walked";
        w.Run(1.f);
        EXPECT_EQ(w.At(), (Vec2{1, 0})) << "and nothing is walked while halted";
    }
    Walker w({{0, 0}, {1, 0}, {2, 0}}, 10.f, 0.f, PathFollower::LoopType::Once);
    engine::rx::SubscriptionGroup halt;
    halt += w.path->OnWaypointChange().Subscribe([&](const int& i) {
        if (i == 2) w.path->Pause();
    });
    w.path->Play();
    w.scene.Frame(0.15f);
    // The walk picks up its old target without reporting it again. A second report of 2 would set
    // off the handler and pause the walker once more, short of the end.
    w.path->Resume();
    w.Run(1.f);
    EXPECT_EQ(w.At(), (Vec2{2, 0})) << "a resumed walk goes on to the end";
    EXPECT_EQ(w.log.back(), "end 2");
}
