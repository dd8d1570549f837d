#pragma once
// The game's one front to the advertising, analytics and attribution SDKs. Windows ask it for a
// rewarded advert with a callback that grants the reward; gameplay reports design events through
// GAEvent. The SDKs are the environment's providers; any of them may be missing, and then the
// front does without it (adverts are never ready, events go nowhere).
#include <memory>
#include <string>

#include "ads/AdvertProvider.h"
#include "ads/AnalyticsSink.h"
#include "ads/AttributionService.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/rx/Subject.h"
#include "engine/rx/Subscription.h"
#include "framework/CallBack.h"

class BMSServices;
class LanguageServices;

class SDKManager : public engine::Component, public TrackingAuthorizationListener {
  public:
    /// The one front; set in Init.
    static SDKManager* ins;

    /// Language key of the toast shown when no advert is ready.
    static constexpr const char* kNoAdvertKey = "20012";
    static constexpr const char* kEnterEvent = "Crazed_Eenter";

    ~SDKManager() override;

    /// Called once by the launcher on its first frame: looks up its services, starts the advertising
    /// SDK, then analytics, and sends "Crazed_Eenter".
    void Init();
    /// Plays a rewarded advert; `callBack` runs on the reward notification only. With no advert
    /// ready, shows the toast "20012" and drops `callBack`.
    void ShowRewardedAd(CallBack<> callBack);
    /// Plays an interstitial advert when one is ready, else shows the toast "20012".
    void ShowInterstitial();
    /// Opens the advertising SDK's mediation debugging screen (the settings window's debug button).
    void ShowMediationDebugger();
    /// Sends the design event `eventName` (logged first when IsDebug).
    void GAEvent(const std::string& eventName);
    /// Writes `msg` at error level only when the remote configuration's Debug is above 0.
    void LogError(const std::string& msg);
    bool IsDebug() const;

    /// Seconds before the next load after `retryAttempt` consecutive failures: 2, 4, ... 64.
    static double RetryDelay(int retryAttempt);
    /// Toasts to show (no advert ready), published in the call that met the case; the window
    /// manager shows them.
    engine::rx::Observable<std::string> SubToast() const { return toast_.AsObservable(); }

    // Tracking authorisation: whatever the answer, analytics start.
    void OnTrackingNotDetermined() override;
    void OnTrackingRestricted() override;
    void OnTrackingDenied() override;
    void OnTrackingAuthorized() override;

    BMSServices* bmsServices = nullptr;
    LanguageServices* languageServices = nullptr;
    std::string interstitialID = "3f0a7e24b9d1c605";
    int interstitialRetryAttempt = 0;
    std::string rewardedAdsID = "a91e5f07d2c83b46";
    int rewardedAdsRetryAttempt = 0;
    /// The reward of the advert now shown; empty when none is pending.
    CallBack<> rewardedCallBack;

  protected:
    void Destroyed() override;

  private:
    void OnAdvertsInitialized();
    void InitializeInterstitialAds();
    void InitializeRewardedAds();
    void LoadInterstitial();
    void LoadRewardedAd();
    void OnInterstitialLoadFailed(const std::string& reason);
    void OnRewardedAdLoadFailed(const std::string& reason);
    void OnRewardedAdReceivedReward();
    void ShowNoAdvertToast();
    void InitializeAnalytics();
    /// Wraps a member callback so that it does nothing once this front is gone.
    template <typename... Args>
    CallBack<Args...> Guarded(void (SDKManager::*fn)(Args...));

    AdvertProvider* adverts_ = nullptr;
    AnalyticsSink* analytics_ = nullptr;
    AttributionService* attribution_ = nullptr;
    std::string attributionAppToken_;
    engine::rx::Subscription interstitialRetryDB_;
    engine::rx::Subscription rewardedRetryDB_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    engine::rx::Subject<std::string> toast_;
};
