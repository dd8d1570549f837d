#pragma once
// The advertising SDK as the game sees it: initialisation, then per ad unit load, is-ready and
// show, with notifications delivered on the main thread. A platform without adverts can provide
// one whose adverts are never ready.
#include <string>

#include "framework/CallBack.h"

enum class AdFormat { Interstitial, Rewarded };

/// Notifications of one ad unit. Any of them may be left empty. The reward and revenue
/// notifications come for rewarded units only.
struct AdUnitListener {
    CallBack<> loaded;
    CallBack<const std::string&> loadFailed;  ///< the SDK's reason
    CallBack<> displayed;
    CallBack<const std::string&> displayFailed;  ///< the SDK's reason
    CallBack<> clicked;
    CallBack<> hidden;  ///< the player closed the advert
    CallBack<> rewardReceived;
    CallBack<> revenuePaid;
};

class AdvertProvider {
  public:
    virtual ~AdvertProvider() = default;
    /// Starts the SDK; `onInitialized` runs once it is ready (possibly inside this call).
    virtual void Initialize(CallBack<> onInitialized) = 0;
    /// Subscribes `listener` to the notifications of `adUnitId`, replacing an earlier subscriber.
    virtual void SetListener(AdFormat format, const std::string& adUnitId, AdUnitListener listener) = 0;
    /// Drops the subscriber of `adUnitId`; nothing is delivered for it afterwards.
    virtual void RemoveListener(const std::string& adUnitId) = 0;
    /// Starts loading an advert for the unit; answered by `loaded` or `loadFailed`.
    virtual void Load(const std::string& adUnitId) = 0;
    /// True when an advert of the unit has loaded and can be shown now.
    virtual bool IsReady(const std::string& adUnitId) const = 0;
    /// Shows the loaded advert; answered by `displayed` (then `hidden`) or `displayFailed`.
    virtual void Show(const std::string& adUnitId) = 0;
    /// Opens the SDK's mediation debugging screen for testers; an SDK without one does nothing.
    virtual void ShowMediationDebugger() {}
};
