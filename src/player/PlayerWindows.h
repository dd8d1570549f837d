#pragma once
// The windows the player opens, as the player sees them: each names the window class that
// implements it, so the player opens it through the window manager
// (`OpenWindowsAsync<DroneWindowView>()`) without including a window. Each window's header checks,
// when compiled, that the name given here is still its own.
#include <string>
#include <string_view>

/// The drone window, opened after emptying a building's stock (UI_DroneLevelUp).
class DroneWindowView {
  public:
    static constexpr std::string_view kClassName = "UI_DroneLevelUp";
    virtual ~DroneWindowView() = default;
    /// The building whose drones the window shows.
    virtual void SetBuildingID(int building) = 0;
};

/// The window of a hint sign (UI_TipsMenu).
class SignWindowView {
  public:
    static constexpr std::string_view kClassName = "UI_TipsMenu";
    virtual ~SignWindowView() = default;
    /// The sign's title and text, as language keys.
    virtual void SetTipsLanguage(const std::string& tileLanguage, const std::string& language) = 0;
};
