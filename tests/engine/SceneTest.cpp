/*
 * Drives a Scene by hand, frame by frame, and checks what its objects and components did. Small
 * components write a line to a vector owned by the test from their hooks, and the test compares
 * the whole list, so a hook that is missing, extra or out of order fails it. Other cases read back
 * positions, sibling order or step counts instead. Where a test looks at one change it clears the
 * list first, because building the scene has already written lines. A destroyed object goes only
 * when a frame ends, so a frame has to run before its absence can be checked.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Ref.h"
#include "engine/core/Scene.h"

using namespace engine;

namespace {
// The hooks write through log without a null check, so a test has to pass a list although the
// parameter has a default.
struct Probe : Component {
    std::vector<std::string>* log;
    explicit Probe(std::vector<std::string>* l = nullptr) : log(l) {}
    void Created() override { log->push_back("created"); }
    void Activated() override { log->push_back("activated"); }
    void FirstFrame() override { log->push_back("first"); }
    void Tick(float) override { log->push_back("tick"); }
    void Deactivated() override { log->push_back("deactivated"); }
    void Destroyed() override { log->push_back("destroyed"); }
};
}  // namespace

TEST(Scene, HooksRunInLifecycleOrder) {
    Scene scene;
    std::vector<std::string> log;
    auto& o = scene.CreateObject("A");
    o.AddComponent<Probe>(&log);
    scene.Frame(1 / 60.f);
    // The frame after this adds nothing to the list: an inactive object gets no tick.
    o.SetActive(false);
    scene.Frame(1 / 60.f);
    o.SetActive(true);
    // Called before the frame, yet the list has one more tick ahead of the last "deactivated" and
    // "destroyed": the object still takes part in that frame.
    o.Destroy();
    scene.Frame(1 / 60.f);
    // "first" stands here once though the object is activated twice: FirstFrame is not repeated
    // when an object is switched on again.
    std::vector<std::string> want{"created",   "activated", "first",       "tick",     "deactivated",
                                  "activated", "tick",      "deactivated", "destroyed"};
    EXPECT_EQ(log, want);
}

TEST(Scene, RefReadsNoneAfterDestroy) {
    Scene scene;
    std::vector<std::string> log;
    auto& o = scene.CreateObject("A");
    // The Ref points at the component, not the object, so this also shows that destroying the
    // owner empties references to its components.
    Ref<Probe> ref(&o.AddComponent<Probe>(&log));
    EXPECT_TRUE(ref);
    o.Destroy();
    EXPECT_TRUE(ref) << "destroy is deferred to the end of the frame";
    scene.Frame(1 / 60.f);
    EXPECT_FALSE(ref);
}

namespace {
/// Logs "<object>:<hook>" for the hooks that activation and destruction drive.
struct Witness : Component {
    std::vector<std::string>* log;
    explicit Witness(std::vector<std::string>* l) : log(l) {}
    void Activated() override { log->push_back(Owner().Name() + ":on"); }
    void Deactivated() override { log->push_back(Owner().Name() + ":off"); }
    void Destroyed() override { log->push_back(Owner().Name() + ":destroyed"); }
};

using Lines = std::vector<std::string>;
}  // namespace

TEST(Scene, ActivationCascadesThroughTheSubtree) {
    Scene scene;
    Lines log;
    auto& p = scene.CreateObject("P");
    auto& c = p.CreateChild("C");
    auto& g = c.CreateChild("G");
    auto& off = p.CreateChild("Off");
    for (SceneObject* o : {&p, &c, &g, &off}) o->AddComponent<Witness>(&log);
    off.SetActive(false);
    // Drops the lines written while the objects were built and Off was switched off.
    log.clear();

    p.SetActive(false);
    EXPECT_EQ(log, (Lines{"G:off", "C:off", "P:off"})) << "children first; the inactive child gets nothing";
    EXPECT_FALSE(g.ActiveInHierarchy());
    // Only P was switched off. G keeps its own flag, which is why switching P on again can bring G
    // back without touching it.
    EXPECT_TRUE(g.ActiveSelf());
    EXPECT_EQ(scene.Find("G"), nullptr) << "Find skips inactive objects";
    log.clear();

    p.SetActive(true);
    EXPECT_EQ(log, (Lines{"P:on", "C:on", "G:on"})) << "parents first; Off stays off";
    log.clear();

    // Switching off a component on an active object calls its Deactivated at once, without waiting
    // for a frame.
    g.GetComponent<Witness>()->SetEnabled(false);
    EXPECT_EQ(log, (Lines{"G:off"}));
    // The list is not cleared here, so the "G:off" expected first below is the line from
    // SetEnabled above, not from this cascade.
    c.SetActive(false);
    c.SetActive(true);
    EXPECT_EQ(log, (Lines{"G:off", "C:off", "C:on"})) << "a disabled component follows no cascade";
    // G's component is still disabled and is counted all the same: the search goes by active
    // objects, not by enabled components. Off is inactive, so its component is left out.
    EXPECT_EQ(scene.FindComponents<Witness>().size(), 3u) << "on active objects: P, C, G";
}

TEST(Scene, SetParentKeepsTheWorldPositionOrTheLocalOne) {
    Scene scene;
    Lines log;
    auto& parent = scene.CreateObject("Parent");
    parent.transform().SetLocalPosition({10, 5, 0});
    parent.transform().SetLocalScale({2, 2, 1});
    auto& o = scene.CreateObject("O");
    o.AddComponent<Witness>(&log);
    o.transform().SetLocalPosition({3, 3, 0});

    // Without a second argument the world position is kept and the local one is worked out from
    // the parent's position and scale: (3 - 10) / 2 = -3.5 and (3 - 5) / 2 = -1.
    o.SetParent(&parent);
    EXPECT_EQ(o.Parent(), &parent);
    EXPECT_EQ(o.transform().Position(), (Vec3{3, 3, 0}));
    EXPECT_EQ(o.transform().LocalPosition(), (Vec3{-3.5f, -1, 0}));
    // O has left the list of roots, and Parent alone remains.
    EXPECT_EQ(scene.Roots().size(), 1u);

    auto& other = scene.CreateObject("Other");
    other.transform().SetLocalPosition({100, 0, 0});
    other.SetActive(false);
    log.clear();
    // With false the local position is kept, so the object moves in the world: 100 - 3.5 = 96.5,
    // with no scaling since Other has scale 1.
    o.SetParent(&other, false);
    EXPECT_EQ(o.transform().LocalPosition(), (Vec3{-3.5f, -1, 0}));
    EXPECT_EQ(o.transform().Position(), (Vec3{96.5f, -1, 0}));
    EXPECT_EQ(log, (Lines{"O:off"})) << "moving under an inactive parent deactivates";

    // The chain is now Other, O, Parent. Putting O under Parent would close a loop, so the next
    // SetParent must leave O where it is.
    parent.SetParent(&o);
    EXPECT_EQ(parent.Parent(), &o);
    o.SetParent(&parent);  // under its own child: a cycle, refused
    EXPECT_EQ(o.Parent(), &other);

    log.clear();
    // A null parent makes O a root again, placed last. Its own flag was on all along, so leaving
    // the inactive Other activates it, and the world position stays as it was.
    o.SetParent(nullptr);
    EXPECT_EQ(o.Parent(), nullptr);
    EXPECT_EQ(o.transform().Position(), (Vec3{96.5f, -1, 0}));
    EXPECT_EQ(log, (Lines{"O:on"}));
    EXPECT_EQ(scene.Roots().back().get(), &o);
}

TEST(Scene, DestroyWaitsForTheEndOfTheFrame) {
    struct Destroyer : Component {
        SceneObject* victim;
        bool sawVictimAfter = false;
        explicit Destroyer(SceneObject* v) : victim(v) {}
        void Tick(float) override {
            if (!victim) return;
            victim->Destroy();
            victim->Destroy();  // twice is harmless
            sawVictimAfter = GetScene().Find("Victim") != nullptr;
            // Cleared so that later ticks return early and do not use a pointer to an object that
            // is gone.
            victim = nullptr;
        }
    };
    Scene scene;
    Lines log;
    auto& victim = scene.CreateObject("Victim");
    victim.AddComponent<Witness>(&log);
    victim.CreateChild("Kid").AddComponent<Witness>(&log);
    // The Ref is taken on the child, while Destroy is called on the parent alone.
    Ref<SceneObject> kidRef(victim.Find("Kid"));
    auto& d = scene.CreateObject("D").AddComponent<Destroyer>(&victim);
    log.clear();
    scene.Frame(1 / 60.f);
    EXPECT_TRUE(d.sawVictimAfter) << "still there for the rest of the frame";
    EXPECT_EQ(scene.Find("Victim"), nullptr);
    EXPECT_FALSE(kidRef) << "the subtree goes with it";
    // Each object is switched off and destroyed before the next one, child before parent, and the
    // second Destroy call adds no lines.
    EXPECT_EQ(log, (Lines{"Kid:off", "Kid:destroyed", "Victim:off", "Victim:destroyed"}));
    EXPECT_EQ(scene.Roots().size(), 1u);
}

TEST(Scene, SiblingOrder) {
    Scene scene;
    auto& p = scene.CreateObject("P");
    auto& a = p.CreateChild("A");
    auto& b = p.CreateChild("B");
    auto& c = p.CreateChild("C");
    auto names = [&] {
        std::string s;
        for (auto& ch : p.Children()) s += ch->Name();
        return s;
    };
    EXPECT_EQ(names(), "ABC");
    EXPECT_EQ(c.SiblingIndex(), 2);
    c.SetSiblingIndex(0);
    EXPECT_EQ(names(), "CAB");
    a.SetSiblingIndex(99);
    EXPECT_EQ(names(), "CBA") << "an index past the end means last";
    // A negative index counts as 0, so B moves to the front of "CBA".
    b.SetSiblingIndex(-5);
    EXPECT_EQ(names(), "BCA");
    auto& d = scene.CreateObject("D");
    d.SetParent(&p);
    EXPECT_EQ(names(), "BCAD") << "a new child goes last";
    // D was a root until it moved under P, so P is now the only root and has index 0.
    EXPECT_EQ(p.SiblingIndex(), 0);
    EXPECT_EQ(p.Child(3), &d);
    // Four children take the indices 0 to 3; one past the last gives null, not an error.
    EXPECT_EQ(p.Child(4), nullptr);
}

namespace {
// Sums the step lengths as well as counting the calls, so a step of the wrong length shows even
// when the count is right.
struct FixedCounter : Component {
    int steps = 0;
    double simulated = 0;
    void FixedTick(float h) override {
        ++steps;
        simulated += h;
    }
};
}  // namespace

// Below 50 frames a second a frame must run several fixed steps, or the world runs in slow motion.
TEST(Scene, FixedStepsCatchUpWithGameTimeAtAnyFrameRate) {
    struct Rate {
        int fps;
        int maxStepsInAFrame;
    };
    // Two seconds hold 100 steps, so a step is 0.02 s. A frame at 20 a second lasts 0.05 s, or 2.5
    // steps, and runs two or three; at 12 a second it lasts about 4.2 steps and runs up to five.
    for (const Rate& rate : {Rate{60, 1}, Rate{50, 2}, Rate{30, 2}, Rate{20, 3}, Rate{12, 5}}) {
        SCOPED_TRACE(std::to_string(rate.fps) + " frames a second");
        Scene scene;
        auto& counter = scene.CreateObject("Counter").AddComponent<FixedCounter>();
        const float dt = 1.0f / static_cast<float>(rate.fps);
        int before = 0, most = 0;
        for (int frame = 0; frame < rate.fps * 2; ++frame) {  // two seconds of game time
            scene.Frame(dt);
            most = std::max(most, counter.steps - before);
            before = counter.steps;
        }
        // The tolerance is one step of 0.02 s plus a little rounding, since a part of a step may
        // still be waiting when the last frame ends.
        EXPECT_NEAR(counter.simulated, 2.0, 0.021) << "the fixed steps keep up with the frames' time";
        EXPECT_NEAR(counter.steps, 100, 1);
        EXPECT_LE(most, rate.maxStepsInAFrame);
    }
}

// One long frame (a stall, a debugger, the machine asleep) runs the most steps a frame may run and
// drops the rest: carrying the backlog on would run the world at full steps for frames after.
TEST(Scene, OneLongFrameRunsTheStepLimitAndDropsTheBacklog) {
    Scene scene;
    auto& counter = scene.CreateObject("Counter").AddComponent<FixedCounter>();
    scene.Frame(1.0f / 60.0f);
    // Leaves out any step the short first frame ran, so the difference below belongs to the long
    // frame alone.
    const int before = counter.steps;
    scene.Frame(2.0f);  // a hundred steps' worth
    EXPECT_EQ(counter.steps - before, Scene::kMaxFixedStepsPerFrame);
    const int afterLong = counter.steps;
    for (int frame = 0; frame < 6; ++frame) scene.Frame(1.0f / 60.0f);
    // A tenth of a second of frames: five steps, as at any steady rate, not the backlog of 90.
    EXPECT_NEAR(counter.steps - afterLong, 5, 1);
}

namespace {
/// Logs "<object>:<hook>" for the per-frame hooks it is given; the others stay the defaults.
struct FrameHooks : Component {
    // Bits to combine in a mask. The mask decides only what is logged; which hooks a component has
    // is decided by what its type overrides.
    enum : int { kFirst = 1, kTick = 2, kFixed = 4, kLate = 8 };
    std::vector<std::string>* log;
    int hooks;
    FrameHooks(std::vector<std::string>* l, int h) : log(l), hooks(h) {}
    // Overridden in the base, so the derived types log "first" too if their mask allows it.
    void FirstFrame() override { Note(kFirst, "first"); }
    void Note(int hook, const char* name) {
        if (hooks & hook) log->push_back(Owner().Name() + ":" + name);
    }
};
struct Ticks : FrameHooks {
    using FrameHooks::FrameHooks;
    void Tick(float) override { Note(kTick, "tick"); }
};
struct FixedTicks : FrameHooks {
    using FrameHooks::FrameHooks;
    void FixedTick(float) override { Note(kFixed, "fixed"); }
};
struct LateTicks : FrameHooks {
    using FrameHooks::FrameHooks;
    void LateTick(float) override { Note(kLate, "late"); }
};
// Overrides all three per-frame hooks, so one left out of the mask still runs but writes nothing.
struct AllTicks : FrameHooks {
    using FrameHooks::FrameHooks;
    void Tick(float) override { Note(kTick, "tick"); }
    void FixedTick(float) override { Note(kFixed, "fixed"); }
    void LateTick(float) override { Note(kLate, "late"); }
};
}  // namespace

// Components without a per-frame hook are left out of that pass; the ones with it must still run,
// in tick order, also after destroyed components before them are compacted away (each one's note
// of its default hooks has to move with it) and after a switch off and on.
TEST(Scene, PerFrameHooksRunWhereOverriddenAfterCompactionToo) {
    Scene scene;
    std::vector<std::string> log;
    const int all = FrameHooks::kFirst | FrameHooks::kTick | FrameHooks::kFixed | FrameHooks::kLate;
    auto& a = scene.CreateObject("A");
    a.AddComponent<AllTicks>(&log, all);
    auto& b = scene.CreateObject("B");
    b.AddComponent<FixedTicks>(&log, all);
    auto& c = scene.CreateObject("C");
    c.AddComponent<LateTicks>(&log, all);
    scene.CreateObject("D").AddComponent<FrameHooks>(&log, all);
    scene.CreateObject("E").AddComponent<Ticks>(&log, all);
    // With frames exactly one fixed step long, each frame is expected to run one FixedTick, which
    // keeps the lists below exact.
    const float step = scene.time().fixedDeltaTime;

    scene.Frame(step);
    // FirstFrame and Tick share a pass: "A:tick" comes before "B:first". The fixed pass follows
    // for all components, then the late one. D overrides no per-frame hook and still gets its
    // FirstFrame.
    EXPECT_EQ(log, (std::vector<std::string>{"A:first", "A:tick", "B:first", "C:first", "D:first", "E:first",
                                             "E:tick", "A:fixed", "B:fixed", "A:late", "C:late"}));
    log.clear();
    a.Destroy();
    scene.Frame(step);  // A's last frame; the list is compacted at its end
    log.clear();
    scene.Frame(step);
    EXPECT_EQ(log, (std::vector<std::string>{"E:tick", "B:fixed", "C:late"}));
    log.clear();
    c.SetActive(false);
    // A second component on B, added after E's. Its mask has neither kFirst nor kFixed, so the
    // single "B:fixed" in each frame comes from the older component.
    b.AddComponent<AllTicks>(&log, FrameHooks::kTick | FrameHooks::kLate);
    scene.Frame(step);
    c.SetActive(true);
    scene.Frame(step);
    // The first four lines are the frame with C off. B's new component ticks after E because it
    // was added later, whatever its object's place. Once on again, C is back ahead of it in the
    // late pass, with no second "first".
    EXPECT_EQ(log, (std::vector<std::string>{"E:tick", "B:tick", "B:fixed", "B:late", "E:tick", "B:tick",
                                             "B:fixed", "C:late", "B:late"}));
}
