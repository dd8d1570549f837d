#pragma once
// Keeps the first playthrough's clock and sees its end. Once start-up has ended it adds every
// second of play to the summary (the figures of the events are counted where they happen), and
// after each building unlocked or island opened it asks whether everything is open now. The first
// time it is, the playthrough is finished in the record at once (so no later start celebrates
// again) and, a moment after the last unlock's own confetti, the closing celebration follows:
// confetti over the player, the unlock sound and a toast, then the summary window once the
// confetti has been seen.
#include "engine/core/Component.h"
#include "engine/rx/Subscription.h"
#include "guide/NextGoal.h"

class PlaythroughWatch : public engine::Component {
  public:
    /// Seconds between the last unlock and the closing celebration.
    static constexpr double kCelebrationDelay = 1;
    /// Seconds between the celebration's confetti and the summary window over it.
    static constexpr double kSummaryDelay = 2;
    /// Seconds the celebration's confetti is kept before it goes.
    static constexpr double kConfettiSeconds = 3;
    static constexpr const char* kFinishedToastKey = "12016";
    static constexpr const char* kConfettiTemplate = "Celebration";

    /// Finishes the playthrough when everything is open and it was not finished; true then (the
    /// celebration is on its way).
    bool CheckTheEnd();
    /// Celebrates now: confetti, sound and toast, then (after kSummaryDelay) the summary window at
    /// its closing caption.
    void Celebrate();

  protected:
    void Tick(float dt) override;
    void Destroyed() override;

  private:
    void StartWatching();
    NextGoalSources Sources() const;

    bool watching_ = false;
    double unCounted_ = 0;  ///< play time not yet counted, under a second
    engine::rx::Subscription buildingDB;
    engine::rx::Subscription islandDB;
    engine::rx::Subscription celebrationDB;
    engine::rx::Subscription confettiDB;
    engine::rx::Subscription summaryDB;
};
