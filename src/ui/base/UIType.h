#pragma once
// The layer a window lives in; it decides the root the window is placed under.
enum class UIType {
    MainUI = 0,   ///< base root; never released
    BaseUI = 1,   ///< base root (the default of every window)
    PopUI = 2,    ///< pop-up root
    GuideUI = 3,  ///< guide root
};
