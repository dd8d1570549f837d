/*
 * Turns the travel of a slider into fruit shaken off a tree. Init comes first, then SetFruiterID,
 * which needs the map manager, then OnOpen, which reads the configuration of the tree's kind and
 * resets the counters. CollectSliderOnValueChange adds up the distance moved; each time enough has
 * gathered, the tree and the player advance by one fruit, and the last fruit collects the tree.
 * Both that ending and Leave go through Finish, which brings back the resource bar and the HUD.
 * The idle hint and the refused opening share one timer, hintDB.
 */
#include "ui/UI_CollectFruiter.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "ads/SDKManager.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/ClipPlayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "framework/GameLookup.h"
#include "player/GameManager.h"
#include "player/Player.h"
#include "player/PlayerManager.h"
#include "player/UIPointerHandler.h"
#include "ui/UI_ControlMenu.h"
#include "ui/UI_ResourceBar.h"
#include "ui/base/UIManager.h"
#include "world/Fruiter.h"
#include "world/MapManager.h"
#include "world/services/MapServices.h"

void UI_CollectFruiter::Init() {
    UIBase::Init();
    mapServices = &Game().Service<MapServices>();
    mapManager.Reset(&Game().Manager<MapManager>());
    gameManager.Reset(&Game().Manager<GameManager>());
    playerManager.Reset(&Game().Manager<PlayerManager>());
    engine::Ref<UI_CollectFruiter> self(this);
    if (engine::Slider* slider = collectSlider.Get()) {
        // A handler that is already set wins; the one on the slider's own object is only the
        // fallback.
        if (!sliderPointerHandler)
            sliderPointerHandler.Reset(slider->Owner().GetComponent<UIPointerHandler>());
        slider->onValueChanged.AddListener([self](float v) {
            if (UI_CollectFruiter* w = self.Get()) w->CollectSliderOnValueChange(v);
        });
        slider->onKeyPress.AddListener([self] {
            if (UI_CollectFruiter* w = self.Get()) w->CollectSliderOnKeyPress();
        });
    }
    if (engine::Button* close = closeButton.Get())
        close->onClick.AddListener([self] {
            if (UI_CollectFruiter* w = self.Get()) w->Leave();
        });
    if (UIPointerHandler* handler = sliderPointerHandler.Get()) {
        handler->downCallBack = [self] {
            if (UI_CollectFruiter* w = self.Get()) w->CollectSliderOnDown();
        };
        handler->upCallBack = [self] {
            if (UI_CollectFruiter* w = self.Get()) w->CollectSliderOnUp();
        };
    }
}

void UI_CollectFruiter::SetFruiterID(int id) {
    MapManager* map = mapManager.Get();
    Fruiter* tree = map ? map->GetFruiter(id) : nullptr;
    fruiter.Reset(tree);
    // treeID_ names the tree on the map, fruiterID its kind. With an unknown id the reference
    // stays empty, and OnOpen then closes the window.
    treeID_ = id;
    fruiterID = tree ? tree->fruiterID : 0;
}

void UI_CollectFruiter::OnOpen() {
    UIBase::OnOpen();
    CloseWindows<UI_ResourceBar>();
    if (GameManager* game = gameManager.Get()) {
        // The offset and view size set here are undone in OnClose, so each way of closing restores
        // the camera.
        game->SetCameraOffset({-1, 2});
        if (engine::Camera* camera = game->mainCamera.Get())
            game->SetCameraViewSize(camera->orthographicSize * kViewScale);
    }
    fruiterConfig = mapServices->GetFruiterConfig(fruiterID);
    SetProgress(kMinProgress);
    collectCount = 0;
    // -1 stands for "no previous value": the next change only sets the starting point and adds no
    // distance.
    lastProgress = -1;
    collectProgress = 0;
    ShowHint(true);

    // The HUD offers the window only at a full tree; one that went away meanwhile (or a kind
    // without fruit) would leave the player in a window that can never finish.
    Fruiter* tree = fruiter.Get();
    if (!tree || !tree->CanCollect() || fruiterConfig.Count <= 0) {
        engine::Log::Error("摇果树窗口: fruit tree " + std::to_string(treeID_) +
                           " cannot be shaken now; closing");
        // Closed once the opening has finished, so the window manager's records stay in order.
        engine::Ref<UI_CollectFruiter> self(this);
        // Kept in hintDB so that OnClose and Destroyed cancel it too. The isOpening test keeps a
        // window that was closed in the meantime from being finished again.
        hintDB = GetScene().Timer(0).Subscribe([self](const int64_t&) {
            if (UI_CollectFruiter* w = self.Get()) {
                w->hintDB.Dispose();
                if (w->isOpening) w->Finish();
            }
        });
        return;
    }
    // Started only after the checks, so a refused opening has no player action to end.
    if (Player* player = GetPlayer()) player->PlayerCollectFruiterAction();
}

void UI_CollectFruiter::OnClose() {
    UIBase::OnClose();
    if (GameManager* game = gameManager.Get()) {
        game->SetCameraOffset({0, 0});
        game->SetCameraViewToDefault();
    }
    hintDB.Dispose();
    Game().Adverts().GAEvent(kClosedEvent + std::to_string(treeID_));
}

void UI_CollectFruiter::Destroyed() {
    hintDB.Dispose();
    UIBase::Destroyed();
}

void UI_CollectFruiter::CloseSelf() {
    if (UIManager* m = uIManager.Get()) m->CloseWindows<UI_CollectFruiter>();
}

Player* UI_CollectFruiter::GetPlayer() const {
    PlayerManager* manager = playerManager.Get();
    return manager ? manager->player.Get() : nullptr;
}

void UI_CollectFruiter::SetProgress(float value) {
    if (engine::Slider* bar = collectProgressSlider.Get()) bar->SetValueWithoutNotify(value);
}

void UI_CollectFruiter::ShowHint(bool on) {
    for (const auto& o : {finger, arrowL, arrowR})
        if (engine::SceneObject* obj = o.Get()) obj->SetActive(on);
    if (engine::ClipPlayer* anim = guideAnim.Get()) {
        if (on)
            anim->Play();
        else
            anim->Stop();
    }
}

void UI_CollectFruiter::CollectSliderOnKeyPress() {
    engine::Slider* slider = collectSlider.Get();
    if (!slider || !isOpening) return;
    // A key press counts as touching the slider: it hides the hint and stops its timer.
    CollectSliderOnDown();
    lastProgress = slider->Value();  // the sweep starts where the slider is
    // Marks the value change that the key causes. Since lastProgress already holds the slider's
    // place, that single change counts in full: from 0.2 to 1 it adds 0.8.
    keySweep = true;
}

void UI_CollectFruiter::CollectSliderOnValueChange(float value) {
    // Read and cleared before any return, so that a key's mark can't carry over to a later drag.
    const bool byKey = keySweep;
    keySweep = false;
    // This also returns for a Count of 0, so the division below never has a zero divisor.
    if (collectCount >= fruiterConfig.Count) return;  // the last fruit is off already
    if (lastProgress < 0) lastProgress = value;
    // Direction doesn't matter: a drag reporting 0.5, 0.9 and 0.3 adds 0, 0.4 and 0.6, so 1.0 in
    // all.
    collectProgress += std::fabs(value - lastProgress);
    if (collectProgress >= collectValue) {
        collectProgress = 0;  // travel beyond one fruit is dropped
        collectCount += 1;
        if (Fruiter* tree = fruiter.Get()) tree->OnUpdateShow();
        if (Player* player = GetPlayer()) player->PlayerUpdateCollectFruiter();
        // With 4 fruits the bar stands at 0.25 after the first; the lower bound keeps it from
        // dropping below its opening fill.
        SetProgress(std::max(kMinProgress,
                             static_cast<float>(collectCount) / static_cast<float>(fruiterConfig.Count)));
        if (collectCount >= fruiterConfig.Count) {
            // The tree is collected before Finish, because the HUD refreshes its fruit tree button
            // there. Returning right after it also keeps a key's sweep from starting a new hint
            // timer in the closed window.
            if (Fruiter* tree = fruiter.Get()) tree->OnCollect();
            if (Player* player = GetPlayer()) player->PlayerCollectFruiterEnd();
            Finish();
            return;
        }
    }
    lastProgress = value;
    // A key's sweep ends at once, as a finger let go: the next press starts afresh.
    if (byKey) CollectSliderOnUp();
}

void UI_CollectFruiter::Finish() {
    CloseSelf();
    UIManager* manager = uIManager.Get();
    if (!manager) return;
    manager->OpenWindows<UI_ResourceBar>();
    // The button state is refreshed once the HUD window is handed over; the callback captures
    // nothing, so it doesn't depend on this window still being there.
    manager->OpenWindowsAsync<UI_ControlMenu>().Subscribe(
        [](UI_ControlMenu* const& hud) { hud->SubUpdateFruiterButtonState(); });
}

void UI_CollectFruiter::Leave() {
    // A further tap after the window has closed does nothing. Leaving ends the player's action but
    // does not collect the tree.
    if (!isOpening) return;
    if (Player* player = GetPlayer()) player->PlayerCollectFruiterEnd();
    Finish();
}

void UI_CollectFruiter::CollectSliderOnDown() {
    ShowHint(false);
    hintDB.Dispose();
}

void UI_CollectFruiter::CollectSliderOnUp() {
    // The jump to the next touch must not count: let go at 0.9 and touch again at 0.1, and 0 is
    // added, not 0.8. collectProgress is kept, so travel short of a fruit carries over to the next
    // drag.
    lastProgress = -1;
    hintDB.Dispose();
    engine::Ref<UI_CollectFruiter> self(this);
    // The hint returns only after kHintDelay without a touch, as CollectSliderOnDown drops this
    // timer and each release starts it afresh.
    hintDB = GetScene().Timer(kHintDelay).Subscribe([self](const int64_t&) {
        if (UI_CollectFruiter* w = self.Get()) {
            w->ShowHint(true);
            w->hintDB.Dispose();
        }
    });
}
