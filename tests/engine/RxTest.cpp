// Streams: subjects, the Where/First filters, subscription groups and the clock-driven scheduler.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/rx/Scheduler.h"
#include "engine/rx/Subject.h"

using engine::rx::Observable;
using engine::rx::Scheduler;
using engine::rx::Subject;
using engine::rx::Subscription;
using engine::rx::SubscriptionGroup;

namespace {

using Log = std::vector<std::string>;

// The handles returned by Subscribe are dropped here, yet all three callbacks keep running.
// Letting go of a Subscription doesn't unsubscribe; only Dispose does.
TEST(Subject, PublishesToSubscribersInSubscriptionOrder) {
    Subject<int> s;
    Log log;
    s.Subscribe([&](int v) { log.push_back("a" + std::to_string(v)); });
    s.Subscribe([&](int v) { log.push_back("b" + std::to_string(v)); });
    s.Subscribe([&](int v) { log.push_back("c" + std::to_string(v)); });
    s.OnNext(1);
    s.OnNext(2);
    EXPECT_EQ(log, (Log{"a1", "b1", "c1", "a2", "b2", "c2"}));
    EXPECT_EQ(s.SubscriberCount(), 3u);
}

TEST(Subject, SubscribingAndDisposingInsideACallback) {
    Subject<int> s;
    Log log;
    // The handles are declared before the callbacks because the lambdas capture them by reference
    // and dispose them while a publish is running.
    Subscription self, later;
    Subscription added;
    self = s.Subscribe([&](int v) {
        log.push_back("self" + std::to_string(v));
        self.Dispose();  // only ever sees the first value
    });
    s.Subscribe([&](int v) {
        log.push_back("killer" + std::to_string(v));
        if (v == 1) later.Dispose();  // a subscriber behind us in the same publish
        if (v == 1) added = s.Subscribe([&](int w) { log.push_back("added" + std::to_string(w)); });
    });
    later = s.Subscribe([&](int v) { log.push_back("later" + std::to_string(v)); });
    // During this publish "self" removes itself, then "killer" removes "later" before its turn and
    // adds "added". The new subscriber doesn't see 1, so the second publish reaches only "killer"
    // and "added".
    s.OnNext(1);
    s.OnNext(2);
    EXPECT_EQ(log, (Log{"self1", "killer1", "killer2", "added2"}))
        << "disposed ones are not called again, even later in the same publish; an added one sees the next "
           "value";
    EXPECT_EQ(s.SubscriberCount(), 2u);
    EXPECT_FALSE(self.IsActive());
    EXPECT_TRUE(added.IsActive());
}

TEST(Subject, SubjectDestroyedByItsOwnSubscriberFinishesThePublish) {
    auto s = std::make_unique<Subject<int>>();
    Log log;
    s->Subscribe([&](int) {
        log.push_back("first");
        // This deletes the subject while its OnNext is still on the stack. The publish has to keep
        // its subscriber list alive by itself, or the step to the second callback would read freed
        // memory.
        s.reset();  // the owner goes away mid-publish
    });
    s->Subscribe([&](int) { log.push_back("second"); });
    s->OnNext(1);
    // The second subscriber still gets the value, so destroying the subject doesn't cut short a
    // publish already under way.
    EXPECT_EQ(log, (Log{"first", "second"}));
}

TEST(Subject, DisposingTwiceAndAfterTheSubjectIsGoneIsHarmless) {
    Subscription sub;
    {
        Subject<int> s;
        sub = s.Subscribe([](int) {});
        EXPECT_TRUE(sub.IsActive());
    }
    // The subject died at the end of the block above, so the handle must cope with a target that
    // no longer exists.
    sub.Dispose();
    sub.Dispose();
    EXPECT_FALSE(sub.IsActive());
    EXPECT_FALSE(Subscription().IsActive());
}

TEST(Observable, WhereFirstAndTheirChain) {
    Subject<int> s;
    std::vector<int> evens, first, firstBig;
    auto obs = s.AsObservable();
    obs.Where([](int v) { return v % 2 == 0; }).Subscribe([&](int v) { evens.push_back(v); });
    Subscription f = obs.First().Subscribe([&](int v) { first.push_back(v); });
    // The order of the chain matters: First counts only what Where lets through. Of 3, 4, 12, 6,
    // 20 the first value above 10 is 12, and 20 is no longer delivered.
    obs.Where([](int v) { return v > 10; }).First().Subscribe([&](int v) { firstBig.push_back(v); });
    Subscription never = obs.First().Subscribe([](int) { ADD_FAILURE() << "disposed before any value"; });
    // ADD_FAILURE in the callback would fail the test if any value still arrived after this call.
    never.Dispose();
    for (int v : {3, 4, 12, 6, 20}) s.OnNext(v);
    EXPECT_EQ(evens, (std::vector<int>{4, 12, 6, 20}));
    EXPECT_EQ(first, (std::vector<int>{3}));
    EXPECT_EQ(firstBig, (std::vector<int>{12}));
    // Four subscriptions were made. Two ended after their first value and one was disposed, which
    // leaves the one for even numbers.
    EXPECT_EQ(s.SubscriberCount(), 1u) << "First lets go of the subject once it has delivered";
    EXPECT_FALSE(Observable<int>().Subscribe([](int) {}).IsActive())
        << "an empty stream gives no subscription";
}

TEST(SubscriptionGroup, DisposesEveryMemberAndCanBeReused) {
    Subject<int> s;
    int calls = 0;
    SubscriptionGroup group;
    group += s.Subscribe([&](int) { ++calls; });
    group.Add(s.Subscribe([&](int) { ++calls; }));
    s.OnNext(0);
    EXPECT_EQ(calls, 2);
    group.Dispose();
    // Disposing empties the group but doesn't close it, so a later += starts a new set of members.
    EXPECT_EQ(group.Size(), 0u);
    s.OnNext(0);
    EXPECT_EQ(calls, 2);
    group += s.Subscribe([&](int) { ++calls; });
    s.OnNext(0);
    // Only the new member runs: the count goes from 2 to 3, where revived old members would have
    // taken it to 5.
    EXPECT_EQ(calls, 3);
    group.Dispose();
    group.Dispose();
    EXPECT_EQ(s.SubscriberCount(), 0u);
}

// ---- the scheduler --------------------------------------------------------------------------

TEST(Scheduler, FiresByDueTimeThenCreationOrder) {
    Scheduler sch;
    Log log;
    sch.After(0.5, [&] { log.push_back("after-a@0.5"); });
    sch.Timer(0.25).Subscribe([&](int64_t v) { log.push_back("timer@0.25=" + std::to_string(v)); });
    sch.After(0.5, [&] { log.push_back("after-c@0.5"); });
    sch.Interval(0.25).Subscribe([&](int64_t v) { log.push_back("interval=" + std::to_string(v)); });
    // At 0.2 nothing is due yet, as the earliest timers wait for 0.25. AdvanceClock only moves the
    // time; callbacks run in RunDue.
    sch.AdvanceClock(0.2);
    sch.RunDue();
    EXPECT_TRUE(log.empty());
    // The clock jumps to 0.5, and one RunDue must replay everything in between by due time: first
    // both 0.25 entries, then those at 0.5. The interval fires twice in this one call, with values
    // 0 and 1.
    sch.AdvanceClock(0.3);  // one long frame past several due times
    sch.RunDue();
    // The interval keeps its creation place: at 0.5 it comes after both earlier-made timers.
    EXPECT_EQ(log, (Log{"timer@0.25=0", "interval=0", "after-a@0.5", "after-c@0.5", "interval=1"}));
    EXPECT_EQ(sch.PendingTimers(), 1u) << "only the interval is left";
}

TEST(Scheduler, IntervalOverSeveralFramesOfTheSceneClock) {
    engine::Scene scene;
    std::vector<std::pair<int64_t, long long>> fired;  // value, frame
    auto sub =
        scene.Interval(0.1).Subscribe([&](int64_t v) { fired.emplace_back(v, scene.time().frameCount); });
    // Sixty frames of 1/60 s make one second, enough for ten values at an interval of 0.1 s.
    for (int i = 0; i < 60; ++i) scene.Frame(1 / 60.f);
    ASSERT_EQ(fired.size(), 10u);
    for (int64_t k = 0; k < 10; ++k) {
        EXPECT_EQ(fired[k].first, k);
        // Value k belongs to frame 6 * (k + 1), so 0 comes in frame 6 and 9 in frame 60. Timing
        // errors that added up would shift the later values to another frame.
        EXPECT_EQ(fired[k].second, 6 * (k + 1)) << "one value every 6 frames of 1/60 s";
    }
    sub.Dispose();
    for (int i = 0; i < 30; ++i) scene.Frame(1 / 60.f);
    // Another half second would have brought five more values had the subscription still been
    // active.
    EXPECT_EQ(fired.size(), 10u);
}

TEST(Scheduler, DisposingInsideCallbacks) {
    Scheduler sch;
    std::vector<int64_t> values;
    Subscription interval;
    // The callback disposes the very timer that is firing. Values 0, 1 and 2 come at t = 1, 2 and
    // 3, and the interval must not be queued again after the last one.
    interval = sch.Interval(1).Subscribe([&](int64_t v) {
        values.push_back(v);
        if (v == 2) interval.Dispose();
    });
    bool victimFired = false;
    Subscription victim;
    // Both timers are due in the same RunDue, so the scheduler must check for cancellation right
    // before each call and not just when it collects what is due.
    sch.After(5, [&] { victim.Dispose(); });             // made first: runs first at t = 5
    victim = sch.After(5, [&] { victimFired = true; });  // due at the same moment, cancelled just before
    Subscription cancelled = sch.After(1, [] { ADD_FAILURE() << "cancelled before it was due"; });
    cancelled.Dispose();
    for (int i = 0; i < 10; ++i) {
        sch.AdvanceClock(1);
        sch.RunDue();
    }
    EXPECT_EQ(values, (std::vector<int64_t>{0, 1, 2}));
    EXPECT_FALSE(victimFired);
    // One-shot timers leave after firing and disposed ones are dropped, so nothing stays queued
    // after ten seconds.
    EXPECT_EQ(sch.PendingTimers(), 0u);
}

TEST(Scheduler, TimersMadeInsideACallbackStartFromNow) {
    Scheduler sch;
    Log log;
    sch.After(1, [&] {
        log.push_back("outer");
        // The delay counts from the clock at the time of the call. Made at t = 1, the inner timer
        // is due at t = 2, so the check at 1.5 still finds only "outer".
        sch.After(1, [&] { log.push_back("inner"); });
    });
    sch.AdvanceClock(1);
    sch.RunDue();
    EXPECT_EQ(log, (Log{"outer"}));
    sch.AdvanceClock(0.5);
    sch.RunDue();
    EXPECT_EQ(log, (Log{"outer"}));
    sch.AdvanceClock(0.5);
    sch.RunDue();
    EXPECT_EQ(log, (Log{"outer", "inner"}));
}

TEST(Scheduler, EveryFramePublishesTheFrameNumber) {
    Scheduler sch;
    std::vector<int64_t> a, b;
    Subscription sa = sch.EveryFrame().Subscribe([&](int64_t f) { a.push_back(f); });
    sch.RunEveryFrame();
    // This subscription is made after the first run, so its first value is 2: the frame number
    // belongs to the scheduler and isn't counted per subscriber. First then ends it before frame
    // 3.
    sch.EveryFrame().First().Subscribe([&](int64_t f) { b.push_back(f); });
    sch.RunEveryFrame();
    sch.RunEveryFrame();
    EXPECT_EQ(a, (std::vector<int64_t>{1, 2, 3}));
    EXPECT_EQ(b, (std::vector<int64_t>{2}));
}

// The stream outlives the scheduler that made it. Subscribing must notice that and return an
// inactive handle instead of reaching into the destroyed object.
TEST(Scheduler, AStreamOfAGoneSchedulerSubscribesToNothing) {
    Observable<int64_t> timer;
    {
        Scheduler sch;
        timer = sch.Timer(1);
    }
    EXPECT_FALSE(timer.Subscribe([](int64_t) {}).IsActive());
}

}  // namespace
