/*
 * Shows what a locked building costs and unlocks it on a press. Init looks up the services,
 * collects the cost lines and hooks the buttons; SetBuildingID must run after it, since it reads
 * buildingServices, and before OnOpen, which works from buildingConfig. OnOpen sets the button's
 * look, the picture and the cost lines. A press goes through ContinueOnClick, which either
 * explains the refusal and leaves the window open, or unlocks, reports and closes. The one-second
 * grid timer in layoutDB is dropped on close and on destruction.
 */
#include "ui/UI_UnLockBuilding.h"

#include <algorithm>

#include "ads/SDKManager.h"
#include "audio/SoundCue.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "framework/GameLookup.h"
#include "production/services/BuildingServices.h"
#include "save/UserDataServices.h"
#include "tables/LanguageServices.h"
#include "tables/TextFormat.h"
#include "ui/UI_UnLockBuildingItem.h"
#include "ui/base/UIManager.h"

void UI_UnLockBuilding::Init() {
    UIBase::Init();
    buildingServices = &Game().Service<BuildingServices>();
    userDataServices = &Game().Service<UserDataServices>();
    languageServices = &Game().Service<LanguageServices>();
    items.clear();
    // Lines are kept in child order, and that index later serves as the resource type. Children
    // without the component are skipped and take no index.
    if (engine::SceneObject* root = itemRoot.Get())
        for (const auto& child : root->Children())
            if (auto* line = child->GetComponent<UI_UnLockBuildingItem>()) items.emplace_back(line);
    if (engine::Button* b = closeButton.Get()) b->onClick.AddListener([this] { CloseOnClick(); });
    if (engine::Button* b = continueButton.Get()) b->onClick.AddListener([this] { ContinueOnClick(); });
}

void UI_UnLockBuilding::SetBuildingID(int buildingID) {
    const bool inTable =
        buildingID >= 0 && static_cast<size_t>(buildingID) < buildingServices->buildingConfigs.size();
    buildingConfig = buildingServices->GetBuildingConfig(buildingID);
    // Without a row (its lookup has logged that) the events and the refusal still name the
    // building the opener asked for.
    if (!inTable) buildingConfig.BuildingID = buildingID;
}

void UI_UnLockBuilding::OnOpen() {
    UIBase::OnOpen();
    const int id = buildingConfig.BuildingID;
    Game().Adverts().GAEvent("Click_Building_" + std::to_string(id));
    const bool canUnLock = CanUnLock();
    if (engine::Button* b = continueButton.Get()) {
        // Greyed, not dead: a press says what is still missing.
        b->interactable = true;
        if (auto* look = b->Owner().GetComponent<engine::Image>()) {
            const std::string& sprite = canUnLock ? continueSprite : continueDisabledSprite;
            if (!sprite.empty()) look->sprite = engine::Sprite(sprite);
        }
    }
    if (engine::Image* picture = buildingImage.Get()) {
        if (id >= 0 && static_cast<size_t>(id) < buildingSprites.size()) {
            picture->sprite = engine::Sprite(buildingSprites[static_cast<size_t>(id)]);
            picture->Owner().SetActive(true);
        } else {
            // Hidden, so that a building without a sprite does not show the picture left by the
            // building opened before it.
            picture->Owner().SetActive(false);
        }
    }
    UpdateBuildingInfo();
}

void UI_UnLockBuilding::OnClose() {
    UIBase::OnClose();
    DisposeRX();
}

// A window destroyed while open has not passed through OnClose, so the timer is dropped here too.
void UI_UnLockBuilding::Destroyed() {
    UIBase::Destroyed();
    DisposeRX();
}

void UI_UnLockBuilding::CloseSelf() {
    if (UIManager* m = uIManager.Get()) m->CloseWindows<UI_UnLockBuilding>();
}

bool UI_UnLockBuilding::CanUnLock() const {
    return buildingServices->BuildingIsCanUnLock(buildingConfig.BuildingID);
}

std::string UI_UnLockBuilding::MissingText() const {
    // The first cost still short, as the unlock reckons it (the window's lines show every cost):
    // one amount keeps the toast on its one line.
    const auto [type, missing] = buildingServices->UnlockShortfall(buildingConfig.BuildingID);
    // A shortfall of zero or less means no amount can be named, and kAmountKeys has entries only
    // for types 0 to 2, so other results fall back to the general refusal.
    if (missing <= 0 || type < 0 || type > 2) return languageServices->GetLanguage(kCannotUnlockKey);
    // Two steps: for type 1 with 15 missing, the text of "11008" takes the 15, and the result then
    // fills the text of "11025".
    const std::string amount =
        FormatPlaceholders(languageServices->GetLanguage(kAmountKeys[type]), {std::to_string(missing)});
    return FormatPlaceholders(languageServices->GetLanguage(kMissingKey), {amount});
}

engine::GridLayoutGroup* UI_UnLockBuilding::Grid() const {
    engine::SceneObject* root = itemRoot.Get();
    return root ? root->GetComponent<engine::GridLayoutGroup>() : nullptr;
}

// Holding exactly the asked amount counts as enough: 500 of 500 is green, 499 of 500 is red.
std::string UI_UnLockBuilding::CostText(int held, int asked) {
    std::string text = held < asked ? COSTTEXTFORMAT_RED : COSTTEXTFORMAT_GREEN;
    // The 3 is the length of a mark such as "{0}". Digits put in for the first mark can never form
    // the second.
    auto fill = [&text](const char* mark, int value) {
        const size_t at = text.find(mark);
        if (at != std::string::npos) text.replace(at, 3, std::to_string(value));
    };
    fill("{0}", held);
    fill("{1}", asked);
    return text;
}

void UI_UnLockBuilding::UpdateBuildingInfo() {
    // The grid places the lines that are shown once, then stays fixed.
    if (engine::GridLayoutGroup* grid = Grid()) grid->SetEnabled(true);
    // A timer from an earlier call would otherwise switch the grid off less than a second after
    // this layout.
    DisposeRX();
    // The timer captures this reference rather than the window, and checks it again when it fires.
    engine::Ref<engine::SceneObject> root = itemRoot;
    layoutDB = GetScene().scheduler().After(1.0, [root] {
        if (engine::SceneObject* r = root.Get())
            if (auto* grid = r->GetComponent<engine::GridLayoutGroup>()) grid->SetEnabled(false);
    });

    // A row whose two lists differ in length is read only as far as both go, as the unlock rule
    // reads it.
    const size_t costs = std::min(buildingConfig.BuildingCostType.size(), buildingConfig.BuildingCost.size());
    for (size_t i = 0; i < items.size(); ++i) {
        UI_UnLockBuildingItem* line = items[i].Get();
        if (!line) continue;
        // With two costs and three lines, the third line is hidden; a later building with three
        // costs shows it again.
        if (i >= costs) {
            line->Owner().SetActive(false);
            continue;
        }
        const int held = userDataServices->GetUserResources(static_cast<UserResourcesType>(i));
        const int asked = buildingConfig.BuildingCost[i];
        line->OnUpdate(CostText(held, asked), held >= asked);
        line->Owner().SetActive(true);
    }
}

void UI_UnLockBuilding::ContinueOnClick() {
    const int id = buildingConfig.BuildingID;
    // Asked again at the press, because the resources may have changed since OnOpen chose the
    // button's look.
    if (!CanUnLock()) {
        if (UIManager* m = uIManager.Get()) m->ShowNAG(MissingText());
        return;
    }
    Game().Adverts().GAEvent("Finish_Building_" + std::to_string(id));
    buildingServices->UnLockBuilding(id);  // the building manager switches the look and celebrates
    SoundCue::Play(SoundCue::kUnlock);
    if (UIManager* m = uIManager.Get()) m->ShowNAG(languageServices->GetLanguage(kUnlockedKey));
    CloseSelf();
}
