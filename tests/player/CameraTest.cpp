// The camera: the follow step's figures, no overshoot, the follow in the physics step, the
// GameManager's framing operations and the mini-map camera.
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "player/BasicCameraFollow.h"
#include "player/GameManager.h"
#include "player/MiniMapCamera.h"

using engine::Vec3;

namespace {

TEST(CameraFollowStep, TenUnitsAwayWithRateTwoAndAStepOfTwentyMillisecondsMovesAbout038) {
    const Vec3 next = BasicCameraFollow::Step({0, 0, -10}, {10, 0, -10}, 2, 0.02f);
    // e = 1 / (1 + 0.04 + 0.48 * 0.04^2 + 0.235 * 0.04^3); the gap is first cut to 0.02.
    const double x = 0.04, e = 1 / (1 + x + 0.48 * x * x + 0.235 * x * x * x);
    // With these numbers e is about 0.9608 and the bracket 0.3792, so the result is 0.02 + 0.3643
    // = 0.3843, the figure other tests here reuse.
    const double expected = 0.02 + (-0.02 + (20 + 2 * -0.02) * 0.02) * e;
    EXPECT_NEAR(next.x, expected, 1e-5);
    EXPECT_NEAR(next.x, 0.38, 0.005);
    // Axes without a gap must stay exactly as they were, hence no tolerance.
    EXPECT_EQ(next.y, 0.f);
    EXPECT_EQ(next.z, -10.f);
}

TEST(CameraFollowStep, TheStepIsTheSameInEveryDirection) {
    const Vec3 a = BasicCameraFollow::Step({0, 0, 0}, {0, -10, 0}, 2, 0.02f);
    // The offset (6, 8) has length 10 and direction (0.6, 0.8), so the step must be 0.3843 along
    // that line. Limiting x and y separately would bend the path and fail the two checks on b.
    const Vec3 b = BasicCameraFollow::Step({1, 1, 0}, {1 + 6, 1 + 8, 0}, 2, 0.02f);
    EXPECT_NEAR(a.y, -0.3843, 1e-3);
    EXPECT_NEAR(b.x - 1, 0.3843 * 0.6, 1e-3);
    EXPECT_NEAR(b.y - 1, 0.3843 * 0.8, 1e-3);
}

// Each row: the follow rate and the step; the camera must close in on a still goal without ever
// passing it, and reach it.
struct ApproachCase {
    const char* name;
    // Multiplied by h it says how hard one step pulls: 2 * 0.02 = 0.04 for Gentle, 80 * 0.02 = 1.6
    // for RateAboveOneStep.
    float moveSpeed;
    // Length of one step in seconds.
    float h;
};

class CameraApproach : public ::testing::TestWithParam<ApproachCase> {};

TEST_P(CameraApproach, AStillGoalIsReachedWithoutOvershooting) {
    const ApproachCase& c = GetParam();
    const Vec3 goal{4, -3, 0};
    Vec3 p{0, 0, 0};
    // The goal (4, -3) is 5 units from the start, so the first step already may not increase the
    // gap.
    float lastGap = 5;
    for (int i = 0; i < 5000; ++i) {
        p = BasicCameraFollow::Step(p, goal, c.moveSpeed, c.h);
        const float gap = Vec3::Distance(p, goal);
        ASSERT_LE(gap, lastGap + 1e-6f) << "step " << i;
        // The camera comes from below in x and from above in y, so passing the goal means x over 4
        // or y under -3; that is why the two checks point opposite ways.
        ASSERT_LE(p.x, goal.x + 1e-6f) << "passed the goal at step " << i;
        ASSERT_GE(p.y, goal.y - 1e-6f) << "passed the goal at step " << i;
        lastGap = gap;
    }
    // Never passing the goal is not enough: a camera that stood still would meet the checks in the
    // loop, and this one catches it.
    EXPECT_LT(lastGap, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Cases, CameraApproach,
                         ::testing::Values(ApproachCase{"Gentle", 2, 0.02f},
                                           ApproachCase{"Template", 4, 0.02f},
                                           ApproachCase{"RateAboveOneStep", 80, 0.02f},
                                           ApproachCase{"LongStep", 3, 0.1f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CameraFollowStep, ARateThatWouldJumpPastTheGoalStopsOnIt) {
    const Vec3 next = BasicCameraFollow::Step({0, 0, 0}, {1, 0, 0}, 80, 0.02f);
    // Exact equality: the step has to land on the goal itself, not within a tolerance of it.
    EXPECT_EQ(next, (Vec3{1, 0, 0}));
}

class CameraScene : public ::testing::Test {
  protected:
    engine::Scene scene;
    // The members are initialised in the order they are declared, so the scene must stay above the
    // objects made from it.
    engine::SceneObject& target = scene.CreateObject("Player");
    engine::SceneObject& cameraObject = scene.CreateObject("MainCamera");
    engine::Camera& camera = cameraObject.AddComponent<engine::Camera>();
    BasicCameraFollow& follow = cameraObject.AddComponent<BasicCameraFollow>();

    void SetUp() override {
        cameraObject.SetTag("MainCamera");
        cameraObject.transform().SetPosition({0, 0, -10});
        camera.orthographicSize = 6;
    }
};

TEST_F(CameraScene, TheFollowRunsInThePhysicsStepAtTheCamerasOwnDepth) {
    target.transform().SetPosition({10, 0, 3});
    follow.moveSpeed = 2;
    // 0.015 s is less than the physics step of 0.02 s, so the camera has not moved, yet the frame
    // has already recorded its starting position.
    scene.Frame(0.015f);  // no physics step yet
    EXPECT_EQ(cameraObject.transform().Position(), (Vec3{0, 0, -10}));
    EXPECT_EQ(follow.startingPosition, (Vec3{0, 0, -10}));
    follow.followTarget.Reset(&target);
    // 0.015 + 0.01 = 0.025 s, enough for exactly one step. The gap of 10 and the rate of 2 then
    // give the 0.3843 worked out above.
    scene.Frame(0.01f);  // the accumulator passes one step of 0.02 s
    const Vec3 p = cameraObject.transform().Position();
    EXPECT_NEAR(p.x, 0.3843, 1e-3);
    // The target stands at z = 3, but the goal takes the camera's own z, so following never
    // changes the depth.
    EXPECT_EQ(p.z, -10.f);
    EXPECT_EQ(follow.targetPos, (Vec3{10, 0, -10}));
}

TEST_F(CameraScene, WithoutATargetTheCameraStaysStill) {
    cameraObject.transform().SetPosition({2, 3, -10});
    // Half a second of frames, long enough for many physics steps, none of which may move the
    // camera.
    for (int i = 0; i < 30; ++i) scene.Frame(1 / 60.f);
    EXPECT_EQ(cameraObject.transform().Position(), (Vec3{2, 3, -10}));
}

TEST_F(CameraScene, TheManagerPlacesFramesAndZoomsTheMainCamera) {
    auto& manager = scene.CreateObject("GameManager").AddComponent<GameManager>();
    manager.mainCamera.Reset(&camera);
    manager.basicCameraFollow.Reset(&follow);
    // SetCameraViewToDefault returns to this value, so it has to be stored before the zoom below
    // changes the size.
    manager.defaultViewSize = camera.orthographicSize;

    manager.SetCameraPosition({4, 5});
    // The position given has only x and y; the depth of -10 must survive.
    EXPECT_EQ(cameraObject.transform().Position(), (Vec3{4, 5, -10}));

    manager.SetCameraTarget(&target);
    EXPECT_EQ(follow.followTarget.Get(), &target);
    // Puts the target under the camera, so that the goal differs from the camera's place by the
    // offset alone: (4 - 1, 5 + 2) = (3, 7).
    target.transform().SetPosition({4, 5, 0});
    manager.SetCameraOffset({-1, 2});
    EXPECT_EQ(follow.offset, (Vec3{-1, 2, 0}));
    // The offset reaches targetPos only in a physics step, and a frame of 0.02 s supplies one.
    scene.Frame(0.02f);
    EXPECT_EQ(follow.targetPos, (Vec3{3, 7, -10})) << "the goal moves by the offset";

    // 0.8 * 6 = 4.8; the argument is the new size itself, not a factor.
    manager.SetCameraViewSize(0.8f * camera.orthographicSize);
    EXPECT_FLOAT_EQ(camera.orthographicSize, 4.8f);
    manager.SetCameraOffset({0, 0});
    manager.SetCameraViewToDefault();
    EXPECT_FLOAT_EQ(camera.orthographicSize, 6.f);
    EXPECT_EQ(follow.offset, (Vec3{0, 0, 0}));
}

TEST_F(CameraScene, TheMiniMapCameraSitsOnItsTargetEveryFrame) {
    auto& mini = scene.CreateObject("MiniMapCamera");
    mini.transform().SetPosition({0, 0, -20});
    mini.AddComponent<engine::Camera>();
    auto& follower = mini.AddComponent<MiniMapCamera>();
    follower.followTarget.Reset(&target);
    target.transform().SetPosition({7, -2, 0});
    scene.Frame(1 / 60.f);
    // One frame is enough and the match is exact: unlike the main camera this one does not ease
    // towards its target. Its own depth of -20 is kept.
    EXPECT_EQ(mini.transform().Position(), (Vec3{7, -2, -20}));
    target.transform().SetPosition({8, -1, 0});
    scene.Frame(1 / 60.f);
    EXPECT_EQ(mini.transform().Position(), (Vec3{8, -1, -20}));
}

TEST_F(CameraScene, TheMiniMapStaysASquareInTheCornerAndMarksThePlayerAndThePlaces) {
    // The local camera declared below hides the fixture's member, so the main camera gets a name
    // of its own first.
    engine::Camera& mainCamera = CameraScene::camera;
    auto& mini = scene.CreateObject("MiniMapCamera");
    auto& camera = mini.AddComponent<engine::Camera>();
    camera.depth = 1;
    auto& follower = mini.AddComponent<MiniMapCamera>();
    follower.followTarget.Reset(&target);
    // These objects carry nothing but their names, so the names are all the mini-map has to find
    // them by.
    engine::SceneObject& shop = scene.CreateObject("Shop");
    engine::SceneObject& farm = scene.CreateObject("Building_0");
    engine::SceneObject& link = scene.CreateObject("IslandLinkPoint_1");
    scene.Frame(1 / 60.f);

    // 1280 x 720 (the scene's screen without a Screen module): 302 reference units are 201 px.
    const float side = 302 * 2 / 3.f;
    // The viewport holds fractions of the screen: 201.3 px is about 0.157 of the width but 0.280
    // of the height, so equal fractions would not make a square.
    EXPECT_NEAR(camera.viewport[2] * 1280, side, 0.5f);
    EXPECT_NEAR(camera.viewport[3] * 720, side, 0.5f) << "square in pixels";
    // The far edges end 38 * 2/3 = 25.3 px short of the width and 14.7 px short of the height.
    EXPECT_NEAR((camera.viewport[0] + camera.viewport[2]) * 1280, 1280 - 38 * 2 / 3.f, 0.5f);
    EXPECT_NEAR((camera.viewport[1] + camera.viewport[3]) * 720, 720 - 22 * 2 / 3.f, 0.5f);

    // markerLayer is a layer number, and the culling masks hold one bit for each layer. The
    // markers' bit must be off in the main camera and on in this one.
    const uint32_t bit = 1u << follower.markerLayer;
    EXPECT_EQ(mainCamera.cullingMask & bit, 0u) << "the main view never shows the markers";
    EXPECT_NE(camera.cullingMask & bit, 0u);
    for (engine::SceneObject* o : {&target, &shop, &farm, &link}) {
        engine::SceneObject* marker = o->Find("MiniMapMarker");
        // Asserted, since the next line goes through the pointer.
        ASSERT_NE(marker, nullptr) << o->Name();
        EXPECT_EQ(marker->Layer(), follower.markerLayer) << o->Name();
    }

    // A place beyond the map's edge keeps its whole marker inside the map (they were cut in half).
    link.transform().SetPosition({target.transform().Position().x + 500, target.transform().Position().y, 0});
    shop.transform().SetPosition({target.transform().Position().x + 1, target.transform().Position().y, 0});
    scene.Frame(1 / 60.f);
    // Read after the frame, like the centre below, so both belong to the view in which the markers
    // were placed.
    const float halfView = camera.orthographicSize;  // a square map: as wide as tall
    const engine::Vec3 centre = mini.transform().Position();
    const engine::Vec3 far = link.Find("MiniMapMarker")->transform().Position();
    // The place is 500 units to the right, far outside the view. Its marker stops 2 units short of
    // the edge, and y is unchanged because the place lies level with the centre.
    EXPECT_NEAR(far.x, centre.x + halfView - 2, 1e-3) << "at the edge toward the place, all of it inside";
    EXPECT_NEAR(far.y, centre.y, 1e-3);
    EXPECT_EQ(shop.Find("MiniMapMarker")->transform().Position().x, shop.transform().Position().x)
        << "a place inside the map keeps its marker on it";
}

}  // namespace
