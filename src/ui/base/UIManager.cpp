/*
 * Serves every open, close and toast request by window class name, with allUIBase as the registry.
 * An open request is answered at once from the registry, or waits on LoadedAsync and loadFailed_
 * while LoadWindowsAsync reads the layout, BuildWindow turns it into objects and FinishLoad
 * announces the outcome. The set loading_ decides both whether a request starts a load of its own
 * and when the touch mask comes down. Publish turns openings and closings into records, and a
 * repeating sweep ages closed windows until they are destroyed. Init has to run before OnStart,
 * since OnStart uses the mask label and streams prepared there.
 */
#include "ui/base/UIManager.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "ads/SDKManager.h"
#include "audio/SoundCue.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/TemplateLoader.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/GameLookup.h"
#include "player/services/InputService.h"
#include "tables/LanguageServices.h"
#include "ui/base/UI_NAG.h"
#include "world/services/MapServices.h"

using engine::Ref;
using engine::SceneObject;
namespace rx = engine::rx;

void UIManager::Init() {
    if (SceneObject* mask = loadingMask.Get()) {
        // The mask object itself stays active from here on; blocking is switched through its
        // image's raycastTarget and its label.
        mask->SetActive(true);
        loadingMaskImage.Reset(mask->GetComponent<engine::Image>());
        loadingMaskTextObject.Reset(mask->Find("Text"));
        // A label assigned beforehand is kept; only a missing one is looked up on the mask's
        // "Text" child.
        if (!maskLoadingText)
            if (SceneObject* text = loadingMaskTextObject.Get())
                maskLoadingText.Reset(text->GetComponent<engine::Text>());
    }
    // Has to follow the lookups above, because it does nothing for references that are still
    // empty.
    SetLoadingMaskActive(false);
    panelInfo = {};
    LoadedAsync = rx::Subject<UIBase*>();
    changedMenuSubject = rx::Subject<UIPanelInfo>();
    if (engine::Canvas* canvas = mainCanvas.Get())
        canvasScaler.Reset(canvas->Owner().GetComponent<engine::CanvasScaler>());
    // The input service turns touches into canvas units with the main canvas's rectangle.
    if (engine::Canvas* canvas = mainCanvas.Get())
        Game().Service<InputService>().canvasRect.Reset(
            canvas->Owner().GetComponent<engine::RectTransform>());
    // Tablets are nearer square than the 16:9 reference: fit the width so nothing is cut off.
    if (IsPad())
        if (engine::CanvasScaler* scaler = canvasScaler.Get()) scaler->matchWidthOrHeight = 0;
}

// Adopts the windows already present in the scene, then announces only the one on top, so
// subscribers get one record instead of one for each window.
void UIManager::OnStart() {
    for (UIBase* w : GetScene().FindComponents<UIBase>()) {
        const std::string name(w->ClassName());
        if (GetWindows(name) == w) continue;  // loaded (and initialised) before the start passes
        w->Init();
        if (w->isOpening) w->OnOpen();
        engine::Log::Info("初始化UI: " + name);
        // Two scene windows of one class share a key, so the one visited last stays registered.
        Register(name, *w);
    }
    if (SceneObject* base = baseRoot.Get(); base && base->ChildCount() > 0)
        if (UIBase* top = GetCurrentPanel()) Publish(*top, true);

    if (engine::Text* label = maskLoadingText.Get()) label->text = Game().LoadingCaption();

    // Ending the previous timer first keeps a repeated start from running two sweeps, which would
    // age closed windows twice as fast.
    uiLifeDisposable.Dispose();
    uiLifeDisposable = GetScene().Interval(1).Subscribe([this](const int64_t&) { LifeTimeSweep(); });

    // An island that opens is celebrated with a toast over whatever window shows.
    islandOpenedDB.Dispose();
    // So are the advert front's toasts (no advert ready).
    advertToastDB.Dispose();
    advertToastDB = Game().Adverts().SubToast().Subscribe([this](const std::string& text) { ShowNAG(text); });
    LanguageServices& language = Game().Service<LanguageServices>();
    islandOpenedDB = Game().Service<MapServices>().SubMapUnlocked().Subscribe(
        [this, &language](const int&) { ShowNAG(language.GetLanguage(kIslandOpenedKey)); });
}

// The three callbacks capture a bare this, so their subscriptions must not outlive the manager.
void UIManager::Destroyed() {
    uiLifeDisposable.Dispose();
    islandOpenedDB.Dispose();
    advertToastDB.Dispose();
}

// --- opening and closing ----------------------------------------------------------------------

rx::Observable<UIBase*> UIManager::OpenWindowsAsync(const std::string& key) {
    // The stream can be kept and subscribed later than this call, so it holds a Ref and yields
    // nothing once the manager is gone. The registry is also consulted at subscription, not here.
    Ref<UIManager> self(this);
    return rx::Observable<UIBase*>([self, key](std::function<void(UIBase* const&)> fn) -> rx::Subscription {
        UIManager* m = self.Get();
        if (!m) return {};
        if (UIBase* w = m->GetWindows(key)) {
            // The subscriber may destroy the window inside fn, so the Ref is tested before the
            // window is touched again.
            Ref<UIBase> window(w);
            fn(w);
            if (window) {
                w->OnOpen();
                m->Publish(*w, true);
            }
            return {};
        }

        // Wait for the first loaded window of this class; drop out if its load fails.
        struct Waiter {
            rx::Subscription loaded, failed;
        };
        // Shared by both callbacks so that whichever outcome comes first can cancel the wait for
        // the other.
        auto waiter = std::make_shared<Waiter>();
        waiter->loaded = m->LoadedAsync.AsObservable()
                             .Where([key](UIBase* const& w) { return w && w->ClassName() == key; })
                             .First()
                             .Subscribe([self, key, fn, waiter](UIBase* const& w) {
                                 waiter->failed.Dispose();
                                 UIManager* m = self.Get();
                                 if (!m) return;
                                 Ref<UIBase> window(w);
                                 fn(w);
                                 if (!window) return;
                                 w->OnOpen();
                                 m->Register(key, *w);
                                 m->Publish(*w, true);
                             });
        waiter->failed = m->loadFailed_.AsObservable()
                             .Where([key](const std::string& k) { return k == key; })
                             .First()
                             .Subscribe([waiter](const std::string&) { waiter->loaded.Dispose(); });
        // Both waits are in place before the load starts: without an asset store FinishLoad runs
        // inside this call, and its failure would otherwise reach nobody. A key already in
        // loading_ only joins the running load.
        if (!m->loading_.count(key)) m->LoadWindowsAsync(key);
        return rx::Subscription([waiter] {
            waiter->loaded.Dispose();
            waiter->failed.Dispose();
        });
    });
}

UIBase* UIManager::CloseWindows(const std::string& key) {
    UIBase* w = GetWindows(key);
    if (!w) {
        engine::Log::Error(key + " 此字段UI没有在字典中存在");
        return nullptr;
    }
    w->OnClose();
    // Published after OnClose, so the record carries isOpening as OnClose left it.
    Publish(*w, false);
    // The top is read from the base root alone, so closing a window under another root announces
    // the top base window again.
    UIBase* top = GetCurrentPanel();
    if (top) Publish(*top, true);
    return top;
}

// A window awaiting destruction counts as absent, and its entry is erased on the way. Since this
// lookup can change allUIBase, don't call it while iterating over that map.
UIBase* UIManager::GetWindows(const std::string& key) {
    auto it = allUIBase.find(key);
    if (it == allUIBase.end()) return nullptr;
    UIBase* w = it->second.Get();
    if (!w || w->Owner().IsDestroyPending()) {
        allUIBase.erase(it);  // destroyed behind our back: it is gone from the registry too
        return nullptr;
    }
    return w;
}

UIBase* UIManager::GetCurrentPanel() const {
    SceneObject* base = baseRoot.Get();
    if (!base || base->ChildCount() == 0) return nullptr;
    // Sibling order decides what is on top: the last child wins. If it is being destroyed the
    // answer is none, not the child below it.
    SceneObject* last = base->Child(base->ChildCount() - 1);
    if (!last || last->IsDestroyPending()) return nullptr;
    return last->GetComponent<UIBase>();
}

// Names the last child even when it holds no window or awaits destruction, cases where
// GetCurrentPanel gives none.
std::string UIManager::GetCurrentPanelName() const {
    SceneObject* base = baseRoot.Get();
    if (!base || base->ChildCount() == 0) return {};
    return base->Child(base->ChildCount() - 1)->Name();
}

// Stores the record in panelInfo before emitting it, so a subscriber can also read the current
// state from the member.
void UIManager::Publish(const UIBase& window, bool isOpen) {
    panelInfo = UIPanelInfo{window.uIType, window.Owner().Name(), isOpen, window.isOpening};
    // One line per window shown or closed, so a session (and a window test) can be followed. A
    // window that is only on top while it is still being opened (its opener closed the HUD in the
    // opening callback) is logged once, when it opens.
    if (!isOpen || window.isOpening)
        engine::Log::Info(std::string(isOpen ? "window open: " : "window closed: ") + panelInfo.name);
    changedMenuSubject.OnNext(panelInfo);
}

void UIManager::Register(const std::string& key, UIBase& window) {
    allUIBase[key] = Ref<UIBase>(&window);
}

// MainUI and BaseUI go to the base root, and so does a type whose own root is not set. The result
// is null when the base root is missing too.
engine::SceneObject* UIManager::RootFor(UIType type) const {
    SceneObject* root = nullptr;
    if (type == UIType::PopUI) root = propRoot.Get();
    if (type == UIType::GuideUI) root = guideRoot.Get();
    return root ? root : baseRoot.Get();
}

// --- loading by key ---------------------------------------------------------------------------

void UIManager::LoadWindowsAsync(const std::string& key) {
    loading_.insert(key);
    SetLoadingMaskActive(true);
    engine::AssetStore* assets = Game().Env().assets;
    if (!assets) {
        engine::Log::Error("窗口加载失败 " + key + ": there is no asset store to load its layout from");
        engine::JsonAsset none;
        none.key = key;
        // Takes the same route as a finished read, so the key leaves loading_ and the mask is
        // handled in one place.
        FinishLoad(key, none);
        return;
    }
    // The read may finish after the manager is gone; the callback then does nothing.
    Ref<UIManager> self(this);
    assets->LoadJson(key, [self, key](const engine::JsonAsset& asset) {
        if (UIManager* m = self.Get()) m->FinishLoad(key, asset);
    });
}

void UIManager::FinishLoad(const std::string& key, const engine::JsonAsset& asset) {
    // Erased first, so releaseMask counts only the other loads. With two keys loading, the first
    // to finish leaves one in the set and the mask stays; the second empties the set and lifts it.
    loading_.erase(key);
    auto releaseMask = [this] {
        if (loading_.empty()) SetLoadingMaskActive(false);
    };
    if (UIBase* existing = GetWindows(key)) {
        // Registered meanwhile (found in the scene at start): serve that one, build nothing.
        LoadedAsync.OnNext(existing);
        releaseMask();
        return;
    }
    // A failed read has been logged by the asset store (key and file); a failed build here.
    UIBase* w = asset.ok ? BuildWindow(key, asset) : nullptr;
    if (!w) {
        releaseMask();
        loadFailed_.OnNext(key);
        return;
    }
    Ref<UIBase> window(w);
    LoadedAsync.OnNext(w);
    // Every opener went away before it arrived: keep it, closed, for the sweep to release.
    if (window && !GetWindows(key)) Register(key, *w);
    // Runs after the openers' callbacks, so a load that one of them started is already in loading_
    // and keeps the mask up.
    releaseMask();
}

UIBase* UIManager::BuildWindow(const std::string& key, const engine::JsonAsset& asset) {
    const std::string source = key + " (" + asset.path + ")";
    engine::TemplateLoader* templates = Game().Env().templates;
    SceneObject* base = baseRoot.Get();
    if (!templates || !base) {
        engine::Log::Error(
            "窗口加载失败 " + source + ": " +
            (templates ? "the window manager has no base root" : "there is no template loader"));
        return nullptr;
    }
    // Built under the base root at first, because the window's type, and with it the final root,
    // is known only once its component exists.
    SceneObject* root = templates->Build(GetScene(), asset.json, base, source);
    if (!root) return nullptr;  // not an object: the loader has named the file
    UIBase* w = root->GetComponent<UIBase>();
    if (!w || w->ClassName() != key) {
        engine::Log::Error("窗口加载失败 " + source + ": the layout's root object has no " + key +
                           " component");
        // Hidden at once, as a destroyed object can remain pending for a while.
        root->SetActive(false);
        root->Destroy();
        return nullptr;
    }
    // Publish and GetCurrentPanelName report the object's name, so it is made equal to the class
    // key.
    root->SetName(key);
    if (SceneObject* target = RootFor(w->uIType); target && target != base) root->SetParent(target, false);
    w->Init();
    return w;
}

// --- lifetime, mask, toast, tablet --------------------------------------------------------------

void UIManager::LifeTimeSweep() {
    // The sweep walks a copy of the references, because erasing from allUIBase while looping over
    // it would invalidate the loop's iterator.
    forUIArray.clear();
    for (auto& [key, ref] : allUIBase) forUIArray.push_back(ref);
    for (auto& ref : forUIArray) {
        UIBase* w = ref.Get();
        if (!w || w->isOpening || w->uIType == UIType::MainUI) continue;
        // Only closed windows get here, one step per sweep: a currentLifeTime of 3 goes to 2, 1
        // and 0, and the third sweep releases the window.
        w->currentLifeTime -= 1;
        if (w->currentLifeTime > 0) continue;
        for (auto it = allUIBase.begin(); it != allUIBase.end(); ++it)
            if (it->second.Get() == w) {
                allUIBase.erase(it);
                break;
            }
        w->Owner().Destroy();
    }
    forUIArray.clear();
    // Also drops entries whose windows were destroyed elsewhere.
    std::erase_if(allUIBase, [](const auto& entry) { return !entry.second; });
}

void UIManager::SetLoadingMaskActive(bool active) {
    if (engine::Image* image = loadingMaskImage.Get()) image->raycastTarget = active;
    if (SceneObject* text = loadingMaskTextObject.Get()) text->SetActive(active);
}

void UIManager::ShowNAG(const std::string& text) {
    engine::Log::Info("toast: " + text);
    SoundCue::Play(SoundCue::kToast);
    if (UI_NAG* nag = GetWindows<UI_NAG>()) {
        nag->ShowNAG(text);
        return;
    }
    // Texts arriving while the toast window loads each wait for it; the first one delivered starts
    // rising and UI_NAG drops those that follow during the rise. If the load fails, the text
    // appears only in the log.
    OpenWindowsAsync<UI_NAG>().Subscribe([text](UI_NAG* const& nag) { nag->ShowNAG(text); });
}

bool UIManager::IsPad() const {
    const engine::Screen* screen = GetScene().GetModule<engine::Screen>();
    // Without a screen the fallback begins with "des", so it is not a tablet.
    return IsPadModel(screen ? screen->deviceModel : "desktop");
}

// " iPad " is lowered and trimmed to "ipad", whose head "ipa" matches; "iPhone" gives "iph" and is
// refused.
bool UIManager::IsPadModel(const std::string& deviceModel) {
    std::string model;
    // The cast matters because tolower is undefined for negative char values.
    for (char c : deviceModel) model += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    model.erase(model.begin(), std::find_if(model.begin(), model.end(), notSpace));
    // base() of the reverse iterator points just past the last non-space character, so only the
    // trailing blanks go.
    model.erase(std::find_if(model.rbegin(), model.rend(), notSpace).base(), model.end());
    if (model.size() < 3) return false;
    const std::string head = model.substr(0, 3);
    if (head == "iph") return false;
    return head == "ipa";
}
