/*
 * Keeps two advert units in a repeating load cycle and passes analytics and attribution on to the
 * environment's providers. Init fetches services and providers; the advert provider's answer then
 * starts attribution, registers a listener for each unit and begins its first load. From there the
 * listeners drive the cycle: a hidden advert or a failed display loads again at once, while a
 * failed load waits on the scene's scheduler. Listener and timer callbacks first check a shared
 * flag, which Destroyed clears.
 */
#include "ads/SDKManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "framework/GameLookup.h"
#include "tables/BMSServices.h"
#include "tables/LanguageServices.h"

SDKManager* SDKManager::ins = nullptr;

SDKManager::~SDKManager() {
    if (ins == this) ins = nullptr;
}

// The flag falls first, so a callback arriving during the rest of the teardown does nothing.
void SDKManager::Destroyed() {
    *alive_ = false;
    interstitialRetryDB_.Dispose();
    rewardedRetryDB_.Dispose();
    if (adverts_) {
        adverts_->RemoveListener(interstitialID);
        adverts_->RemoveListener(rewardedAdsID);
    }
    if (ins == this) ins = nullptr;
}

// The weak pointer covers both ways the front can go: after Destroyed the flag reads false, and
// after destruction the lock fails because alive_ was its owner. Only when both checks pass is the
// front touched.
template <typename... Args>
CallBack<Args...> SDKManager::Guarded(void (SDKManager::*fn)(Args...)) {
    std::weak_ptr<bool> alive = alive_;
    return [this, alive, fn](Args... args) {
        if (auto a = alive.lock(); a && *a) (this->*fn)(args...);
    };
}

// Attempt 1 gives 2 s, attempt 3 gives 8 s, and from attempt 6 on the delay stays at 64 s.
double SDKManager::RetryDelay(int retryAttempt) {
    return std::pow(2.0, std::min(6, retryAttempt));
}

bool SDKManager::IsDebug() const {
    return bmsServices && bmsServices->bmsConfig.Debug > 0;
}

void SDKManager::LogError(const std::string& msg) {
    if (IsDebug()) engine::Log::Error(msg);
}

// --- start ------------------------------------------------------------------------------------

void SDKManager::Init() {
    ins = this;
    bmsServices = &Game().Service<BMSServices>();
    languageServices = &Game().Service<LanguageServices>();
    GameEnvironment& env = Game().Env();
    adverts_ = env.adverts;
    analytics_ = env.analytics;
    attribution_ = env.attribution;
    interstitialID = env.settings.interstitialID;
    rewardedAdsID = env.settings.rewardedAdsID;
    attributionAppToken_ = env.settings.attributionAppToken;

    // The IDs and the token are copied before this call because OnAdvertsInitialized reads them,
    // possibly before Initialize returns.
    if (adverts_) adverts_->Initialize(Guarded(&SDKManager::OnAdvertsInitialized));

    if (analytics_) {
        if (analytics_->AsksTrackingAuthorization())
            analytics_->RequestTrackingAuthorization(*this);
        else
            analytics_->Initialize();
    }

    GAEvent(kEnterEvent);
}

void SDKManager::OnAdvertsInitialized() {
    if (attribution_) attribution_->Start(attributionAppToken_, AttributionEnvironment::Production);
    // Both calls use adverts_ unchecked, which holds because this method runs only as that
    // provider's answer.
    InitializeInterstitialAds();
    InitializeRewardedAds();
}

void SDKManager::InitializeAnalytics() {
    if (analytics_) analytics_->Initialize();
}

void SDKManager::OnTrackingNotDetermined() {
    InitializeAnalytics();
}
void SDKManager::OnTrackingRestricted() {
    InitializeAnalytics();
}
void SDKManager::OnTrackingDenied() {
    InitializeAnalytics();
}
void SDKManager::OnTrackingAuthorized() {
    InitializeAnalytics();
}

// --- interstitial adverts ---------------------------------------------------------------------

void SDKManager::InitializeInterstitialAds() {
    std::weak_ptr<bool> alive = alive_;
    AdUnitListener l;
    l.loaded = [this, alive] {
        if (auto a = alive.lock(); a && *a) interstitialRetryAttempt = 0;
    };
    l.loadFailed = Guarded(&SDKManager::OnInterstitialLoadFailed);
    // LoadInterstitial takes no reason string, so Guarded does not fit this callback and the flag
    // is checked by hand.
    l.displayFailed = [this, alive](const std::string&) {
        if (auto a = alive.lock(); a && *a) LoadInterstitial();
    };
    l.hidden = Guarded(&SDKManager::LoadInterstitial);
    adverts_->SetListener(AdFormat::Interstitial, interstitialID, std::move(l));
    LoadInterstitial();
}

void SDKManager::LoadInterstitial() {
    // Drops a waiting retry, so a load started by another event is not followed by a second one
    // from the timer.
    interstitialRetryDB_.Dispose();
    if (adverts_) adverts_->Load(interstitialID);
}

void SDKManager::OnInterstitialLoadFailed(const std::string& reason) {
    ++interstitialRetryAttempt;
    // The count has already gone up, so the first failure waits 2 s and the second 4 s, until a
    // successful load resets it.
    const double delay = RetryDelay(interstitialRetryAttempt);
    LogError("插屏广告加载失败 interstitial load failed (" + reason + "); retry in " +
             std::to_string(static_cast<int>(delay)) + " s");
    interstitialRetryDB_.Dispose();
    interstitialRetryDB_ = GetScene().scheduler().After(delay, Guarded(&SDKManager::LoadInterstitial));
}

void SDKManager::ShowInterstitial() {
    if (adverts_ && adverts_->IsReady(interstitialID))
        adverts_->Show(interstitialID);
    else
        ShowNoAdvertToast();
}

// --- rewarded adverts -------------------------------------------------------------------------

void SDKManager::InitializeRewardedAds() {
    std::weak_ptr<bool> alive = alive_;
    AdUnitListener l;
    l.loaded = [this, alive] {
        if (auto a = alive.lock(); a && *a) rewardedAdsRetryAttempt = 0;
    };
    l.loadFailed = Guarded(&SDKManager::OnRewardedAdLoadFailed);
    l.displayFailed = [this, alive](const std::string&) {
        if (auto a = alive.lock(); a && *a) LoadRewardedAd();
    };
    l.hidden = Guarded(&SDKManager::LoadRewardedAd);
    l.rewardReceived = Guarded(&SDKManager::OnRewardedAdReceivedReward);
    adverts_->SetListener(AdFormat::Rewarded, rewardedAdsID, std::move(l));
    LoadRewardedAd();
}

void SDKManager::LoadRewardedAd() {
    rewardedRetryDB_.Dispose();
    if (adverts_) adverts_->Load(rewardedAdsID);
}

void SDKManager::OnRewardedAdLoadFailed(const std::string& reason) {
    ++rewardedAdsRetryAttempt;
    const double delay = RetryDelay(rewardedAdsRetryAttempt);
    LogError("激励广告加载失败 rewarded load failed (" + reason + "); retry in " +
             std::to_string(static_cast<int>(delay)) + " s");
    rewardedRetryDB_.Dispose();
    rewardedRetryDB_ = GetScene().scheduler().After(delay, Guarded(&SDKManager::LoadRewardedAd));
}

void SDKManager::OnRewardedAdReceivedReward() {
    // Taken out before it runs, so a reward that starts the next advert keeps that one's callback.
    CallBack<> reward = std::move(rewardedCallBack);
    // A moved-from callback is not guaranteed to be empty, so it is cleared explicitly to keep a
    // reward from running twice.
    rewardedCallBack = nullptr;
    if (reward) reward();
}

void SDKManager::ShowMediationDebugger() {
    if (adverts_) adverts_->ShowMediationDebugger();
}

void SDKManager::ShowRewardedAd(CallBack<> callBack) {
    if (adverts_ && adverts_->IsReady(rewardedAdsID)) {
        // Stored before Show, so a reward reported during that call already finds it.
        rewardedCallBack = std::move(callBack);
        adverts_->Show(rewardedAdsID);
    } else {
        ShowNoAdvertToast();
    }
}

void SDKManager::ShowNoAdvertToast() {
    // Before Init there is no language service, and the toast is published with empty text.
    toast_.OnNext(languageServices ? languageServices->GetLanguage(kNoAdvertKey) : std::string());
}

// --- analytics --------------------------------------------------------------------------------

void SDKManager::GAEvent(const std::string& eventName) {
    LogError("GA 触发埋点: " + eventName);
    if (analytics_) analytics_->DesignEvent(eventName);
}
