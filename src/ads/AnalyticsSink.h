#pragma once
// The analytics SDK as the game sees it: initialisation and named design events. Platforms that
// must ask the player before tracking (iOS) request that first and answer through the listener.
#include <string>

/// The four answers of a tracking-authorisation request, in the SDK's order.
class TrackingAuthorizationListener {
  public:
    virtual ~TrackingAuthorizationListener() = default;
    virtual void OnTrackingNotDetermined() = 0;
    virtual void OnTrackingRestricted() = 0;
    virtual void OnTrackingDenied() = 0;
    virtual void OnTrackingAuthorized() = 0;
};

class AnalyticsSink {
  public:
    virtual ~AnalyticsSink() = default;
    /// True on a platform that asks for tracking authorisation before analytics start.
    virtual bool AsksTrackingAuthorization() const { return false; }
    /// Asks the player; exactly one operation of `listener` answers, now or later.
    virtual void RequestTrackingAuthorization(TrackingAuthorizationListener& listener) {}
    virtual void Initialize() = 0;
    /// Sends one design event.
    virtual void DesignEvent(const std::string& eventName) = 0;
};
