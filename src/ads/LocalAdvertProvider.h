#pragma once
// Adverts on a desktop without an advertising SDK. A load answers after a short moment on the
// scene's clock. Showing puts up a full-screen overlay with a countdown and a close button: when the
// countdown ends, a rewarded advert grants its reward and the overlay closes; closing it earlier
// grants nothing. The overlay widget reads this state; the countdown runs on the scene's clock.
//
// Tests can make every load fail, or make loads never answer (adverts that are never ready).
#include <map>
#include <string>

#include "ads/AdvertProvider.h"
#include "engine/rx/Scheduler.h"
#include "engine/rx/Subscription.h"

class LocalAdvertProvider : public AdvertProvider {
  public:
    static constexpr double kLoadDelay = 1.0;
    static constexpr double kCountdown = 5.0;

    explicit LocalAdvertProvider(engine::rx::Scheduler& scheduler, double loadDelay = kLoadDelay,
                                 double countdown = kCountdown);
    ~LocalAdvertProvider() override;
    LocalAdvertProvider(const LocalAdvertProvider&) = delete;
    LocalAdvertProvider& operator=(const LocalAdvertProvider&) = delete;

    void Initialize(CallBack<> onInitialized) override;
    void SetListener(AdFormat format, const std::string& adUnitId, AdUnitListener listener) override;
    void RemoveListener(const std::string& adUnitId) override;
    void Load(const std::string& adUnitId) override;
    bool IsReady(const std::string& adUnitId) const override;
    void Show(const std::string& adUnitId) override;
    /// The desktop has no debugging screen: the state of every ad unit goes to the log instead.
    void ShowMediationDebugger() override;

    /// Every later load answers `loadFailed` after the load delay.
    void SetLoadsFail(bool fail) { loadsFail_ = fail; }
    /// Every later load never answers, so no advert ever becomes ready.
    void SetNeverReady(bool never) { neverReady_ = never; }

    /// True while the overlay is up.
    bool IsShowing() const { return !showing_.empty(); }
    /// The unit whose advert the overlay shows; empty when none.
    const std::string& ShowingAdUnit() const { return showing_; }
    /// True while the advert shown is a rewarded one (its end grants the reward).
    bool ShowingRewarded() const;
    /// Seconds left on the overlay's countdown; 0 when nothing is shown.
    double CountdownRemaining() const;
    /// The overlay's close button: ends the advert now; before the countdown ends, without reward.
    void Close();

  private:
    struct Unit {
        AdFormat format = AdFormat::Interstitial;
        AdUnitListener listener;
        bool ready = false;
        engine::rx::Subscription loadDB;  ///< the load in flight
    };
    void FinishCountdown();
    /// Ends the overlay and tells the unit's subscriber it was hidden.
    void Hide();

    engine::rx::Scheduler& scheduler_;
    double loadDelay_;
    double countdown_;
    bool loadsFail_ = false;
    bool neverReady_ = false;
    std::map<std::string, Unit> units_;
    std::string showing_;
    double showEndsAt_ = 0;
    engine::rx::Subscription countdownDB_;
};
