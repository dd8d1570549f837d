#pragma once
// The base of every window. A window is a component on the root object of its layout
// (content/ui/<ClassName>.json), registered with the window manager under its class name.
// Opening moves it on screen and to the top of its root; closing moves it off-screen to the right
// and, unless it is a MainUI window, starts the countdown after which the manager releases it.
//
// Every window overrides Init, OnOpen and OnClose and calls the base version first. Subscriptions
// made while open go into `comp`, which is disposed on every open and close. A window that sets
// texts itself refills them in OnLanguageChanged, which runs on every language switch while the
// window is loaded (open or closed), so nothing shows the old language.
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/rx/Subscription.h"
#include "ui/base/UIType.h"

namespace engine {
class FieldReader;
class RectTransform;
}  // namespace engine

class UIManager;

class UIBase : public engine::Component {
  public:
    /// Once per load: keeps the manager and the window's rectangle and places the window open or
    /// closed by `isOpening`.
    virtual void Init();
    /// Renews `comp`; a closed window moves on screen, to the top of its root, and is open.
    virtual void OnOpen();
    /// Drops `comp`; an open window moves off-screen, to the bottom of its root, is closed and
    /// restarts its countdown.
    virtual void OnClose();
    /// The game's language was switched: a window that set texts itself sets them again (labels
    /// with a fixed key refresh on their own). Nothing by default.
    virtual void OnLanguageChanged() {}
    /// The registration name and asset key (TW_CLASS_NAME in every window).
    virtual std::string_view ClassName() const = 0;

    /// Opens another window (forwards to the manager). Defined in ui/base/UIManager.h.
    template <typename T>
    void OpenWindows();
    /// Closes a window (forwards to the manager). Defined in ui/base/UIManager.h.
    template <typename T>
    T* CloseWindows();

    engine::RectTransform* PanelRect() const { return panelRect.Get(); }

    UIType uIType = UIType::BaseUI;
    int lifeTime = 120;
    int currentLifeTime = 0;
    bool isOpening = false;
    engine::Ref<UIManager> uIManager;
    engine::Ref<engine::RectTransform> panelRect;
    engine::Vec2 enablePosition;
    engine::Vec2 disablePosition;
    engine::rx::SubscriptionGroup comp;

  protected:
    void Destroyed() override {
        comp.Dispose();
        languageDB.Dispose();
    }

  private:
    engine::rx::Subscription languageDB;
    /// 1.5 screen widths to the right, in the canvas units the window is placed in.
    engine::Vec2 ClosedPosition() const;
    void Place(engine::Vec2 anchoredPosition);
};

/// Reads the editor values every window has: "uIType" ("MainUI", "BaseUI", "PopUI", "GuideUI" or
/// 0 to 3), "lifeTime" and "isOpening". Each window's own reader calls it first.
void ReadUIBaseFields(UIBase& window, engine::FieldReader& fields);
