/*
 * Imitates an advert SDK with timers: loading takes loadDelay_ and a shown advert counts down for
 * countdown_. A unit goes from Load to ready, then Show uses it up and starts the countdown, and
 * Hide ends it. One advert shows at a time, and showing_ holds its unit's id.
 */
#include "ads/LocalAdvertProvider.h"

#include <algorithm>

#include "engine/core/Log.h"

LocalAdvertProvider::LocalAdvertProvider(engine::rx::Scheduler& scheduler, double loadDelay, double countdown)
    : scheduler_(scheduler), loadDelay_(loadDelay), countdown_(countdown) {}

// The pending timers capture `this`, so they are cancelled before the object goes away.
LocalAdvertProvider::~LocalAdvertProvider() {
    countdownDB_.Dispose();
    for (auto& [id, unit] : units_) unit.loadDB.Dispose();
}

void LocalAdvertProvider::Initialize(CallBack<> onInitialized) {
    if (onInitialized) onInitialized();
}

void LocalAdvertProvider::SetListener(AdFormat format, const std::string& adUnitId, AdUnitListener listener) {
    // Creates the unit if it is new. For a known one, readiness and a running load carry over to
    // the new listener.
    Unit& unit = units_[adUnitId];
    unit.format = format;
    unit.listener = std::move(listener);
}

void LocalAdvertProvider::RemoveListener(const std::string& adUnitId) {
    auto it = units_.find(adUnitId);
    // Only the callbacks go; a loaded advert stays ready.
    if (it != units_.end()) it->second.listener = AdUnitListener{};
}

void LocalAdvertProvider::Load(const std::string& adUnitId) {
    Unit& unit = units_[adUnitId];
    if (unit.loadDB.IsActive() || neverReady_) return;  // one load in flight per unit
    // The outcome is fixed when loading starts, so changing the setting later affects only later
    // loads.
    const bool fail = loadsFail_;
    unit.loadDB = scheduler_.After(loadDelay_, [this, adUnitId, fail] {
        Unit& u = units_[adUnitId];
        // Cleared before the callbacks, because a handle still active would make a Load called
        // from them return early.
        u.loadDB.Dispose();
        if (fail) {
            if (auto cb = u.listener.loadFailed) cb("no local advert (loads set to fail)");
            return;
        }
        u.ready = true;
        if (auto cb = u.listener.loaded) cb();
    });
}

bool LocalAdvertProvider::IsReady(const std::string& adUnitId) const {
    auto it = units_.find(adUnitId);
    // While an advert is showing, no unit is ready, even one that has loaded.
    return it != units_.end() && it->second.ready && !IsShowing();
}

void LocalAdvertProvider::ShowMediationDebugger() {
    engine::Log::Info("advert mediation debugger: " + std::to_string(units_.size()) + " ad unit(s)");
    for (const auto& [id, unit] : units_)
        engine::Log::Info("  " + id +
                          (unit.format == AdFormat::Rewarded ? " rewarded: " : " interstitial: ") +
                          (unit.ready ? "ready" : "not ready"));
}

void LocalAdvertProvider::Show(const std::string& adUnitId) {
    if (!IsReady(adUnitId)) {
        if (auto cb = units_[adUnitId].listener.displayFailed)
            cb(IsShowing() ? "another advert is showing" : "no advert loaded");
        return;
    }
    Unit& unit = units_[adUnitId];
    // Each load pays for one showing; the unit must load again before the next.
    unit.ready = false;
    showing_ = adUnitId;
    showEndsAt_ = scheduler_.Now() + countdown_;
    countdownDB_ = scheduler_.After(countdown_, [this] { FinishCountdown(); });
    if (auto cb = unit.listener.displayed) cb();
}

bool LocalAdvertProvider::ShowingRewarded() const {
    auto it = units_.find(showing_);
    return IsShowing() && it != units_.end() && it->second.format == AdFormat::Rewarded;
}

double LocalAdvertProvider::CountdownRemaining() const {
    // With a countdown of 5 started at 100, the time 103 leaves 2; a late timer gives 0, not a
    // negative number.
    return IsShowing() ? std::max(0.0, showEndsAt_ - scheduler_.Now()) : 0.0;
}

void LocalAdvertProvider::FinishCountdown() {
    countdownDB_.Dispose();
    if (!IsShowing()) return;
    const Unit& unit = units_[showing_];
    // Revenue and reward are told before `hidden`, and only here, so an advert ended by Close
    // before the countdown finishes gives no reward.
    if (unit.format == AdFormat::Rewarded) {
        AdUnitListener l = unit.listener;  // a subscriber may replace itself while being told
        if (l.revenuePaid) l.revenuePaid();
        if (l.rewardReceived) l.rewardReceived();
    }
    Hide();
}

void LocalAdvertProvider::Close() {
    if (!IsShowing()) return;
    countdownDB_.Dispose();
    Hide();
}

void LocalAdvertProvider::Hide() {
    // The id is taken out and showing_ cleared before the callback, so that `hidden` can show
    // another advert at once.
    std::string id = std::move(showing_);
    showing_.clear();
    if (auto cb = units_[id].listener.hidden) cb();
}
