// Tweens: easing, loops, callbacks, kill, tweens that die with their object, and their place in
// the scene's frame.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/tween/Easing.h"
#include "engine/tween/TweenManager.h"

using engine::Scene;
using engine::SceneObject;
using engine::Vec3;
using engine::tween::Ease;
using engine::tween::LoopType;
using engine::tween::Tween;
using engine::tween::TweenManager;
using engine::tween::Tweens;

namespace {

TEST(Tween, DefaultEaseIsOutQuad) {
    TweenManager tm;
    float plain = -1, linear = -1;
    // The two tweens differ only in SetEase, so the gap between their values at half time comes
    // from the default ease.
    tm.Float(0, 100, 1, [&](float v) { plain = v; });
    tm.Float(0, 100, 1, [&](float v) { linear = v; }).SetEase(Ease::Linear);
    tm.Update(0.5f);
    EXPECT_FLOAT_EQ(plain, 75.f) << "OutQuad at half time: 1 - (1 - 0.5)^2";
    EXPECT_FLOAT_EQ(linear, 50.f);
    // This update reaches exactly the full second. The end value is written and the tween is
    // removed within the same Update, so ActiveCount is 0 without a further call.
    tm.Update(0.5f);
    EXPECT_FLOAT_EQ(plain, 100.f);
    EXPECT_EQ(tm.ActiveCount(), 0u);
}

TEST(Tween, EasesStartAtZeroAndEndAtOne) {
    // The loop walks the enum by number up to OutElastic. An ease declared after OutElastic would
    // not be tried until this bound is moved.
    for (int e = 0; e <= static_cast<int>(Ease::OutElastic); ++e) {
        Ease ease = static_cast<Ease>(e);
        EXPECT_FLOAT_EQ(engine::tween::Evaluate(ease, 0.f), 0.f) << e;
        EXPECT_FLOAT_EQ(engine::tween::Evaluate(ease, 1.f), 1.f) << e;
        EXPECT_FLOAT_EQ(engine::tween::Evaluate(ease, 2.f), 1.f) << "clamped: " << e;
    }
}

TEST(Tween, YoyoLoopsPlayEveryOtherCycleBackwards) {
    TweenManager tm;
    float v = -1;
    int completions = 0;
    // SetLoops counts the cycles in total, the first included: four cycles of a second each end at
    // 4 s, not at 5.
    Tween t = tm.Float(0, 10, 1, [&](float x) { v = x; })
                  .SetEase(Ease::Linear)
                  .SetLoops(4, LoopType::Yoyo)
                  .OnComplete([&] { ++completions; });
    struct Step {
        float dt;
        float value;
    };
    const Step steps[] = {{0.25f, 2.5f},
                          {1.0f, 7.5f} /* t = 1.25, backwards */,
                          {1.0f, 2.5f} /* 2.25, forwards */,
                          {1.0f, 7.5f} /* 3.25 */};
    for (const Step& s : steps) {
        tm.Update(s.dt);
        EXPECT_FLOAT_EQ(v, s.value);
        EXPECT_TRUE(t.IsPlaying());
    }
    // This step takes the time to 4.25, a quarter second past the end. The value must stop at the
    // end of the fourth cycle, which runs backwards to 0, and not run on to 2.5.
    tm.Update(1.0f);
    EXPECT_FLOAT_EQ(v, 0.f) << "an even number of yoyo cycles ends where it began";
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(t.IsPlaying());

    float endless = 0;
    Tween forever = tm.Float(0, 1, 0.5f, [&](float x) { endless = x; }).SetLoops(-1, LoopType::Yoyo);
    // 1000 steps of 0.1 are 100 seconds, or 200 cycles of half a second, and a loop count of -1
    // still has not ended.
    for (int i = 0; i < 1000; ++i) tm.Update(0.1f);
    EXPECT_TRUE(forever.IsPlaying());
}

TEST(Tween, CallbacksDelayAndKill) {
    TweenManager tm;
    float v = -1;
    int updates = 0, completions = 0;
    // The value, the update count and the completion count are kept apart, so the test can tell
    // waiting, playing and finished from one another.
    Tween t = tm.Float(0, 8, 1, [&](float x) { v = x; })
                  .SetDelay(0.5f)
                  .OnUpdate([&] { ++updates; })
                  .OnComplete([&] { ++completions; });
    tm.Update(0.25f);
    EXPECT_EQ(updates, 0) << "still waiting on the delay";
    EXPECT_TRUE(t.IsPlaying()) << "waiting on its delay counts as playing";
    // The step outlasts the delay, and the rest of it must go to play: with the default ease the
    // value is then 8 * (1 - 0.75^2) = 3.5. Dropping the rest would leave it at the start.
    tm.Update(0.5f);  // 0.25 of delay left, then 0.25 of play
    EXPECT_EQ(updates, 1);
    EXPECT_GT(v, 0.f);

    t.Kill(true);
    EXPECT_FLOAT_EQ(v, 8.f) << "Kill(complete) jumps to the end";
    EXPECT_EQ(completions, 1);
    // The handle now stands for a finished tween. Killing it again, even with completion asked
    // for, must not run the callback a second time.
    t.Kill(true);
    tm.Update(1);
    EXPECT_EQ(completions, 1) << "no second completion";

    float w = -1;
    bool done = false;
    Tween quiet = tm.Float(0, 8, 1, [&](float x) { w = x; }).OnComplete([&] { done = true; });
    tm.Update(0.5f);
    // Half way through, the default ease has taken the value to 6. The plain kill must leave it
    // there, neither jumping to 8 nor going back to 0.
    float before = w;
    quiet.Kill();
    tm.Update(1);
    EXPECT_FLOAT_EQ(w, before) << "a plain kill leaves the value where it was";
    EXPECT_FALSE(done);
    EXPECT_FALSE(quiet.IsPlaying());
    EXPECT_FALSE(Tween().IsPlaying());
    Tween().Kill(true);  // a handle to nothing is harmless
}

TEST(Tween, StartValueIsReadWhenTheTweenStarts) {
    Scene scene;
    SceneObject& o = scene.CreateObject("Drop");
    // MoveY is given only its target. The height it starts from is read once the delay has run
    // out, so a move made during the delay counts.
    Tweens(scene).MoveY(o, 10, 1).SetDelay(0.5f).SetEase(Ease::Linear);
    o.transform().SetPosition({0, 4, 0});  // moved after the tween was made, before it starts
    // The first half second uses up the delay exactly, the second plays half of the move: 4 + 0.5
    // * (10 - 4) = 7.
    Tweens(scene).Update(0.5f);
    Tweens(scene).Update(0.5f);
    EXPECT_FLOAT_EQ(o.transform().Position().y, 7.f) << "half way from 4 to 10";
}

TEST(Tween, ChainedFromACompletion) {
    TweenManager tm;
    float a = 0, b = 0;
    // The callback adds a tween to the manager while its Update is still running, so Update has to
    // cope with new tweens arriving in the middle of its pass.
    tm.Float(0, 1, 0.5f, [&](float x) { a = x; }).OnComplete([&] {
        tm.Float(0, 2, 0.5f, [&](float x) { b = x; }).SetEase(Ease::Linear);
    });
    tm.Update(0.5f);
    EXPECT_FLOAT_EQ(a, 1);
    EXPECT_FLOAT_EQ(b, 0) << "a tween made during the update starts with the next one";
    // A quarter second is half of the second tween, and linear easing makes that 1 of 2. It would
    // be further on if it had been given time from the update that made it.
    tm.Update(0.25f);
    EXPECT_FLOAT_EQ(b, 1);
}

TEST(Tween, StopsWhenItsObjectIsDestroyed) {
    Scene scene;
    SceneObject& o = scene.CreateObject("Drone");
    bool completed = false;
    Tween move = Tweens(scene).Move(o, {10, 0, 0}, 1).OnComplete([&] { completed = true; });
    Tween scale = Tweens(scene).Scale(o, {2, 2, 1}, 1);
    scene.Frame(0.1f);
    EXPECT_TRUE(move.IsPlaying());
    // Destroy takes effect at the end of the next frame. After that frame the reference o is dead
    // and must not be used, which is why the checks go through the handles.
    o.Destroy();
    scene.Frame(0.1f);  // destroyed at the end of this frame
    EXPECT_FALSE(move.IsPlaying());
    scene.Frame(0.1f);
    // Completing would write the end scale to the object, so the handle has to know that its tween
    // ended along with the object.
    scale.Kill(true);  // must not touch the dead object
    // Two more seconds, twice the length of the tweens, so one that had outlived its object would
    // have completed by now.
    for (int i = 0; i < 20; ++i) scene.Frame(0.1f);
    EXPECT_FALSE(completed);
    EXPECT_EQ(Tweens(scene).ActiveCount(), 0u);
}

TEST(Tween, KillTweensOfOneObjectOnly) {
    Scene scene;
    SceneObject& a = scene.CreateObject("A");
    SceneObject& b = scene.CreateObject("B");
    Tween ta = Tweens(scene).LocalMove(a, {4, 0, 0}, 1);
    Tween tb = Tweens(scene).LocalMove(b, {4, 0, 0}, 1);
    Tweens(scene).KillTweensOf(a, true);
    EXPECT_FALSE(ta.IsPlaying());
    // No update has run: the kill itself writes the end position.
    EXPECT_EQ(a.transform().LocalPosition(), (Vec3{4, 0, 0}));
    EXPECT_TRUE(tb.IsPlaying());
}

// Records the tweened value at each fixed step.
struct FixedStepProbe : engine::Component {
    // Borrowed from the test and read without a null check, so it must be set before the first
    // fixed step.
    const float* value = nullptr;
    std::vector<float> seen;
    void FixedTick(float) override { seen.push_back(*value); }
};

TEST(Tween, TheSceneRunsItsTweensAfterItsTimersAndBeforeItsFixedSteps) {
    Scene scene;
    EXPECT_EQ(&Tweens(scene), &Tweens(scene)) << "one set of tweens per scene";
    float value = 0;
    FixedStepProbe& probe = scene.CreateObject("Probe").AddComponent<FixedStepProbe>();
    probe.value = &value;
    // A frame as long as one fixed step holds exactly one FixedTick, so the probe records one
    // value a frame.
    const float h = scene.time().fixedDeltaTime;
    // Due in the first frame: the tween it starts moves in that same frame, and the fixed step
    // of the frame sees where it moved to.
    auto started = scene.Timer(0).Subscribe([&](int64_t) {
        // The tween lasts ten frames of h, so a linear run gains 10 a frame. Timers run before
        // tweens, so unlike a tween made during the tween update, this one moves in the frame that
        // made it.
        Tweens(scene).Float(0, 100, 10 * h, [&](float v) { value = v; }).SetEase(Ease::Linear);
    });
    scene.Frame(h);
    EXPECT_FLOAT_EQ(value, 10.f);
    ASSERT_EQ(probe.seen.size(), 1u);
    // The probe saw 10 in the very first frame. Had the fixed steps run before the tweens, it
    // would have recorded 0.
    EXPECT_FLOAT_EQ(probe.seen[0], 10.f);
    scene.Frame(h);
    EXPECT_FLOAT_EQ(value, 20.f);
}

}  // namespace
