#pragma once
// The window manager. (Windows, loading by key and the toast widget arrive with the desktop front;
// until then a toast is written to the log.)
#include <string>

#include "framework/ManagerBase.h"

class UIManager : public ManagerBase {
public:
    TW_CLASS_NAME(UIManager)
    /// Shows a rising toast with `text`.
    void ShowNAG(const std::string& text);
};
