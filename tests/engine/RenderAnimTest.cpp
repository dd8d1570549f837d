/*
 * Checks that animation changes the pictures, scale, position and alpha of scene objects as time
 * passes, and that particles come and go. Most tests build a small object tree from JSON, start a
 * state or clip, advance the scene in frames of 1/60 s and read the result from the sprite
 * renderer or the transform; the widget test applies a clip directly at a given time. Frame counts
 * are chosen to land on a key of a curve or just past its end, so changing a clip's times means
 * changing the counts too.
 */
#include <gtest/gtest.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/TemplateLoader.h"
#include "engine/platform/EngineComponents.h"
#include "engine/render/AnimClip.h"
#include "engine/render/AnimStateMachine.h"
#include "engine/render/ClipPlayer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {

// The registry is static and shared by the tests, so the engine's components are registered on the
// first call only. The object belongs to the scene passed in, so the returned pointer must not be
// used after the scene is gone.
SceneObject* Build(Scene& scene, const char* json) {
    static ComponentRegistry registry;
    if (!registry.Has("SpriteRenderer")) RegisterEngineComponents(registry);
    TemplateLoader loader({&registry, nullptr});
    return loader.Build(scene, Json::parse(json), nullptr, "test.json");
}

// The state machine sits on the root but drives the child through `target`. "idle" and "move" are
// picked by the value of State, while "take" has no condition and is reached through Play. Its
// scale keys are time, x and y.
constexpr const char* kCharacter = R"({"name": "NPC_1", "components": [
    {"type": "AnimStateMachine", "target": {"ref": "Visual"}, "defaultState": "idle", "states": [
        {"name": "idle", "frames": ["Npc/idle_0", "Npc/idle_1"], "fps": 2, "when": {"State": 0}},
        {"name": "move", "frames": ["Npc/walk_0", "Npc/walk_1", "Npc/walk_2"], "fps": 10, "when": {"State": 1}},
        {"name": "take", "frames": ["Npc/take"], "loop": false, "length": 0.5,
         "scale": [[0, 1, 1], [0.25, 1.2, 0.8], [0.5, 1, 1]]}]}],
    "children": [{"name": "Visual", "components": [{"type": "SpriteRenderer", "pivot": [0.5, 0]}]}]})";

}  // namespace

TEST(RenderAnim, StateParameterPicksTheStateAndPlayKeepsItRunning) {
    Scene scene;
    SceneObject* npc = Build(scene, kCharacter);
    auto* anim = npc->GetComponent<AnimStateMachine>();
    auto* sprite = npc->Find("Visual")->GetComponent<SpriteRenderer>();
    ASSERT_TRUE(anim && sprite);
    // No frame has run yet: the default state and its first picture are in place as soon as the
    // object is built.
    EXPECT_EQ(anim->CurrentState(), "idle");
    EXPECT_EQ(sprite->sprite.ref, "Npc/idle_0");

    anim->SetInteger("State", 1);
    EXPECT_EQ(anim->CurrentState(), "move");
    // 7 / 60 s at 10 fps is 1.17 pictures, so index 1. If Play restarted a state that is already
    // running, the time would never pass one frame and the picture would stay walk_0.
    for (int i = 0; i < 7; ++i) {
        anim->Play("move");  // every step, as the walkers do: the walk goes on
        scene.Frame(1 / 60.f);
    }
    EXPECT_EQ(sprite->sprite.ref, "Npc/walk_1") << "7 frames at 10 fps is the second picture";
    EXPECT_EQ(anim->GetInteger("State"), 1);
    anim->SetInteger("State", 0);
    EXPECT_EQ(anim->CurrentState(), "idle");
    // A parameter that was never set reads as 0.
    EXPECT_EQ(anim->GetInteger("Missing"), 0);
}

TEST(RenderAnim, CurvesScaleTheTargetAndKeepItsMirror) {
    Scene scene;
    SceneObject* npc = Build(scene, kCharacter);
    auto* anim = npc->GetComponent<AnimStateMachine>();
    SceneObject* visual = npc->Find("Visual");
    visual->transform().SetLocalScale({-1, 1, 1});  // facing left
    anim->Play("take");
    for (int i = 0; i < 15; ++i) scene.Frame(1 / 60.f);  // 0.25 s
    // The key at 0.25 s says 1.2, and the sign comes from the scale set before. Writing the
    // curve's value alone would turn the character round.
    EXPECT_NEAR(visual->transform().LocalScale().x, -1.2f, 1e-3f);
    EXPECT_NEAR(visual->transform().LocalScale().y, 0.8f, 1e-3f);
    // 0.75 s in all, past the length of 0.5. The state does not loop, so it stays finished at its
    // last key.
    for (int i = 0; i < 30; ++i) scene.Frame(1 / 60.f);
    EXPECT_TRUE(anim->StateFinished());
    EXPECT_NEAR(visual->transform().LocalScale().y, 1.f, 1e-3f);
}

// A clip knows widgets only through ClipPicture and ClipAnchor: on a widget, its frames and alpha
// go to the Image, its offset to the anchored position (the transform stays where it is); a
// sprite renderer on the same object comes first, wherever it is in the component list.
TEST(RenderAnim, ClipsAnimateAWidgetsImageAndAnchoredPosition) {
    Scene scene;
    SceneObject& widget = scene.CreateObject("Badge");
    auto& rect = widget.AddComponent<RectTransform>();
    rect.anchoredPosition = {10, 20};
    auto& image = widget.AddComponent<Image>();
    image.color.a = 0.8f;
    AnimClip clip;
    clip.frames = {Sprite("Ui/badge_0"), Sprite("Ui/badge_1")};
    clip.fps = 2;
    clip.offset = {{0, 0, 0}, {1, 4, -2}};
    clip.alpha = {{0, 1, 0}, {1, 0.5f, 0}};

    // Taken before any clip is applied, since the offset and alpha curves work on top of this pose
    // and not in place of it.
    const ClipPose rest = CapturePose(widget);
    EXPECT_EQ(rest.anchoredPosition, (Vec2{10, 20}));
    EXPECT_FLOAT_EQ(rest.alpha, 0.8f);
    // 0.5 s at 2 fps is picture 1. The offset is half of (4, -2), so (10, 20) becomes (12, 19),
    // and the alpha curve is at 0.75, which multiplies the resting 0.8 to 0.6.
    ApplyClip(clip, 0.5f, widget, rest);
    EXPECT_EQ(image.sprite.ref, "Ui/badge_1");
    EXPECT_EQ(rect.anchoredPosition, (Vec2{12, 19})) << "half way along the offset curve";
    EXPECT_EQ(widget.transform().LocalPosition(), (Vec3{0, 0, 0}));
    EXPECT_FLOAT_EQ(image.color.a, 0.8f * 0.75f);

    // Added after the Image, to show that the order of the components does not decide. Time 0 asks
    // for badge_0, so an image still at badge_1 was not written to.
    auto& sprite = widget.AddComponent<SpriteRenderer>();
    ApplyClip(clip, 0, widget, CapturePose(widget));
    EXPECT_EQ(sprite.sprite.ref, "Ui/badge_0");
    EXPECT_EQ(image.sprite.ref, "Ui/badge_1") << "the image is left alone";
}

TEST(RenderAnim, UnknownStateIsLoggedAndIgnored) {
    Scene scene;
    SceneObject* npc = Build(scene, kCharacter);
    auto* anim = npc->GetComponent<AnimStateMachine>();
    // Must exist before Play is called, so that the error is caught.
    LogCapture log;
    anim->Play("dance");
    EXPECT_EQ(anim->CurrentState(), "idle");
    EXPECT_EQ(log.Count(LogLevel::Error, "dance"), 1);
}

TEST(RenderAnim, ClipPlayerPlaysItsDefaultOnEachActivationAndNamedClipsOnRequest) {
    Scene scene;
    SceneObject* tree = Build(scene, R"({"name": "Tree", "components": [
        {"type": "SpriteRenderer", "sprite": "World/Tree"},
        {"type": "ClipPlayer", "defaultClip": "WorldResourceOnApper", "clips": [
            {"name": "WorldResourceOnApper", "loop": false, "scale": [[0, 0, 0], [0.2, 1, 1]]},
            {"name": "WorldResourceOnCollect", "loop": false, "offset": [[0, 0, 0], [0.1, 0.1, 0], [0.2, 0, 0]],
             "alpha": [[0, 1], [0.2, 0.5]]}]}]})");
    auto* clips = tree->GetComponent<ClipPlayer>();
    ASSERT_NE(clips, nullptr);
    EXPECT_TRUE(clips->IsPlaying("WorldResourceOnApper"));
    // The first key applies on activation, before any frame, so the tree is not seen at full size
    // for a moment.
    EXPECT_EQ(tree->transform().LocalScale().x, 0.f);
    // 13 frames are 0.217 s. 12 would end exactly on 0.2, where rounding could leave the clip
    // still playing.
    for (int i = 0; i < 13; ++i) scene.Frame(1 / 60.f);
    EXPECT_FALSE(clips->IsPlaying());
    EXPECT_EQ(tree->transform().LocalScale().x, 1.f);

    clips->Play("WorldResourceOnCollect");
    // 6 frames are 0.1 s, the middle key where the offset is largest.
    for (int i = 0; i < 6; ++i) scene.Frame(1 / 60.f);
    EXPECT_NEAR(tree->transform().LocalPosition().x, 0.1f, 1e-3f);
    for (int i = 0; i < 7; ++i) scene.Frame(1 / 60.f);
    EXPECT_NEAR(tree->transform().LocalPosition().x, 0.f, 1e-3f);
    // The clip is over, but its last alpha stays: nothing puts the colour back when it ends.
    EXPECT_NEAR(tree->GetComponent<SpriteRenderer>()->color.a, 0.5f, 1e-3f);

    tree->SetActive(false);  // back to its pool
    tree->SetActive(true);   // taken again: it appears again
    // The default clip starts again although another one was played last.
    EXPECT_TRUE(clips->IsPlaying("WorldResourceOnApper"));
}

TEST(RenderAnim, ParticlesFollowPlayAndStopAndNeverTouchTheGameRandom) {
    // Two scenes with the same seed, of which the reference never runs. If the emitter drew from
    // the scene's random numbers, the next draws compared at the end would differ.
    Scene scene(42);
    Scene reference(42);
    SceneObject& o = scene.CreateObject("Player");
    auto& fx = o.AddComponent<ParticleEmitter>();
    fx.rate = 60;
    fx.lifetime = 0.5f;
    fx.Play();
    for (int i = 0; i < 30; ++i) scene.Frame(1 / 60.f);
    // Half a second at 60 per second is about 30 particles; the limit is kept low so as not to
    // depend on the exact count.
    EXPECT_GT(fx.Particles().size(), 10u);
    fx.Stop();
    // One second, twice the lifetime, so particles made just before Stop have run out too.
    for (int i = 0; i < 60; ++i) scene.Frame(1 / 60.f);
    EXPECT_TRUE(fx.Particles().empty()) << "stopped: the last ones fade out";
    EXPECT_EQ(scene.random().Range(0, 1000000), reference.random().Range(0, 1000000));
}
