#pragma once
// One record of the current-window stream: a window opened, closed, or now on top.
#include <string>

#include "ui/base/UIType.h"

struct UIPanelInfo {
    UIType type = UIType::BaseUI;
    /// The window object's name (the HUD recognises itself by its class name in it).
    std::string name;
    /// True for an opening or the window now on top, false for a closing.
    bool isOpen = false;
    /// The window's isOpening flag when the record was made.
    bool isActive = false;

    bool operator==(const UIPanelInfo&) const = default;
};
