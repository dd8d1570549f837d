#pragma once
// The window manager: owns every window of the game.
//
// Windows are known by their class name, which is both the registry key and the asset key of the
// layout a window is loaded from (content/ui/<ClassName>.json). Opening and closing never create
// or destroy: a closed window is moved off-screen and stays loaded until it has been closed for
// its lifetime, when the one-second sweep releases it. The manager also publishes the
// current-window records, blocks touches while a window loads, and shows toasts through UI_NAG.
//
// Two requests for the same class while its layout is loading are served with the one window
// that load makes: each waiting opener receives it (after its Init, before its OnOpen) in the
// order they asked, so the second sees an already open window and only renews it. A layout that
// cannot be read or built opens nothing: its openers are dropped (their streams never yield).
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "engine/rx/Subscription.h"
#include "framework/ManagerBase.h"
#include "ui/base/UIBase.h"
#include "ui/base/UIPanelInfo.h"

namespace engine {
class Canvas;
class CanvasScaler;
class Image;
class RectTransform;
class SceneObject;
class Text;
struct JsonAsset;
}  // namespace engine

class UIManager : public ManagerBase {
  public:
    TW_CLASS_NAME(UIManager)

    /// Toast of the celebration when an island opens.
    static constexpr const char* kIslandOpenedKey = "20002";

    void Init() override;
    void OnAwake() override {}
    void OnStart() override;

    /// A cold stream: when subscribed, opens the window of class T (loading it first when it is
    /// not registered) and hands it to the subscriber once, after its Init and before its OnOpen.
    template <typename T>
    engine::rx::Observable<T*> OpenWindowsAsync();
    /// Opens the window of class T with nobody waiting for it.
    template <typename T>
    void OpenWindows() {
        OpenWindowsAsync(std::string(T::kClassName)).Subscribe([](UIBase* const&) {});
    }
    /// Closes the window of class T; returns the window now on top of the base root when it is a
    /// T, otherwise none. An unregistered class logs "<class> 此字段UI没有在字典中存在".
    template <typename T>
    T* CloseWindows() {
        return dynamic_cast<T*>(CloseWindows(std::string(T::kClassName)));
    }
    /// The registered window of class T, or none; never loads or opens.
    template <typename T>
    T* GetWindows() {
        return dynamic_cast<T*>(GetWindows(std::string(T::kClassName)));
    }

    /// The same operations by class name.
    engine::rx::Observable<UIBase*> OpenWindowsAsync(const std::string& key);
    UIBase* CloseWindows(const std::string& key);
    UIBase* GetWindows(const std::string& key);

    /// The window of the last child of the base root, or none.
    UIBase* GetCurrentPanel() const;
    /// That child's object name ("" when the base root is empty).
    std::string GetCurrentPanelName() const;
    /// Every record published from now on, in order.
    engine::rx::Observable<UIPanelInfo> SubUIOnChanged() const { return changedMenuSubject.AsObservable(); }
    /// Shows a rising toast with `text` (also written to the log).
    void ShowNAG(const std::string& text);
    /// The mask catches every touch and shows its label exactly while `active`.
    void SetLoadingMaskActive(bool active);
    /// Tablet check on the device model (the Screen's deviceModel; "desktop" without a screen).
    bool IsPad() const;
    /// The rule of IsPad: lower-cased and trimmed, at least three characters, not "iph…", "ipa…".
    static bool IsPadModel(const std::string& deviceModel);

    /// The root a window of that type is placed under.
    engine::SceneObject* RootFor(UIType type) const;
    /// Number of window layouts being loaded right now.
    int LoadsInFlight() const { return static_cast<int>(loading_.size()); }

    // Editor references (set by the code that builds the canvas, GameCanvas).
    engine::Ref<engine::Canvas> mainCanvas;
    engine::Ref<engine::CanvasScaler> canvasScaler;
    engine::Ref<engine::SceneObject> baseRoot;
    engine::Ref<engine::SceneObject> propRoot;
    engine::Ref<engine::SceneObject> guideRoot;
    engine::Ref<engine::SceneObject> loadingMask;
    engine::Ref<engine::Text> maskLoadingText;
    engine::Ref<engine::Image> loadingMaskImage;
    engine::Ref<engine::SceneObject> loadingMaskTextObject;

    UIPanelInfo panelInfo;
    std::map<std::string, engine::Ref<UIBase>> allUIBase;
    std::vector<engine::Ref<UIBase>> forUIArray;
    engine::rx::Subscription uiLifeDisposable;
    engine::rx::Subscription islandOpenedDB;
    engine::rx::Subscription advertToastDB;

  protected:
    void Destroyed() override;

  private:
    /// Windows that finished loading (after their Init).
    engine::rx::Subject<UIBase*> LoadedAsync;
    engine::rx::Subject<UIPanelInfo> changedMenuSubject;

    void LoadWindowsAsync(const std::string& key);
    void FinishLoad(const std::string& key, const engine::JsonAsset& asset);
    /// Builds the layout and returns its window, or none (with the error logged).
    UIBase* BuildWindow(const std::string& key, const engine::JsonAsset& asset);
    void LifeTimeSweep();
    void Publish(const UIBase& window, bool isOpen);
    void Register(const std::string& key, UIBase& window);

    /// Keys whose layouts are being loaded (one load per key, whoever asked).
    std::set<std::string> loading_;
    /// Keys whose load failed; their waiting openers drop out.
    engine::rx::Subject<std::string> loadFailed_;
};

template <typename T>
engine::rx::Observable<T*> UIManager::OpenWindowsAsync() {
    engine::rx::Observable<UIBase*> source = OpenWindowsAsync(std::string(T::kClassName));
    return engine::rx::Observable<T*>([source](std::function<void(T* const&)> fn) {
        return source.Subscribe([fn](UIBase* const& w) {
            if (T* t = dynamic_cast<T*>(w)) fn(t);
        });
    });
}

template <typename T>
void UIBase::OpenWindows() {
    if (UIManager* m = uIManager.Get()) m->OpenWindows<T>();
}

template <typename T>
T* UIBase::CloseWindows() {
    UIManager* m = uIManager.Get();
    return m ? m->CloseWindows<T>() : nullptr;
}
