/*
 * Fills one line of the drone upgrade window and turns taps on its buttons into level-up requests
 * to that window. Init must come first, because the texts and the free button need the services it
 * looks up; after it, OnUpdate or OnMaxLevel puts the line into one of its two states. OnUpdate
 * also stores the price, which the paying button later hands back, while the advert path hands
 * over 0. The line itself takes no gold and raises no level.
 */
#include "ui/UI_DroneLevelUpItem.h"

#include <cstdio>
#include <cstdlib>

#include "ads/SDKManager.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/GameLookup.h"
#include "tables/BMSServices.h"
#include "tables/LanguageServices.h"
#include "tables/TextFormat.h"
#include "ui/UI_DroneLevelUp.h"

namespace {
void Show(const engine::Ref<engine::Button>& button, bool on) {
    if (engine::Button* b = button.Get()) b->Owner().SetActive(on);
}
}  // namespace

std::string UI_DroneLevelUpItem::Fill(const std::string& format, const std::vector<std::string>& args) {
    return FormatPlaceholders(format, args);
}

std::string UI_DroneLevelUpItem::Decimal(float value) {
    // The fewest decimals that read back as the same float ("2", "2.5", "4.7"). Written out rather
    // than std::to_chars, which the browser build's C++ library lacks for floating point.
    char buffer[64];
    // 4.7f first prints as "5", which reads back as 5, then as "4.7", which reads back as the same
    // float and ends the loop. A value that needs more than nine decimals keeps its nine-decimal
    // rounding.
    for (int decimals = 0; decimals <= 9; ++decimals) {
        std::snprintf(buffer, sizeof buffer, "%.*f", decimals, static_cast<double>(value));
        if (std::strtof(buffer, nullptr) == value) break;
    }
    return buffer;
}

std::string UI_DroneLevelUpItem::Localised(int key) const {
    return languageServices->GetLanguage(key);
}

void UI_DroneLevelUpItem::Init(UI_DroneLevelUp* window) {
    menu.Reset(window);
    bmsServices = &Game().Service<BMSServices>();
    languageServices = &Game().Service<LanguageServices>();
    strFormat = Localised(FormatKey());
    // A second listener would make one tap ask for two level-ups, so a repeated Init skips the
    // wiring.
    if (!buttonsWired_) {
        buttonsWired_ = true;
        if (engine::Button* b = levelUpButton.Get()) b->onClick.AddListener([this] { LevelUpOnClick(); });
        if (engine::Button* b = freeLevelUpButton.Get())
            b->onClick.AddListener([this] { FreeLevelUpOnClick(); });
    }
    const bool video = bmsServices->FreeRewardIsVideo();
    if (engine::SceneObject* mark = videoIconObject.Get()) mark->SetActive(video);
    // The change is relative, so the flag keeps a repeated Init from narrowing the text again.
    // With a centred pivot, 30 less width and a move of 15 leave the right edge in place.
    if (video && !videoTextMoved_) {
        // Room for the mark on the button's left.
        if (engine::RectTransform* rect = videoTextRect.Get()) {
            rect->sizeDelta.x -= kVideoTextShrink;
            rect->anchoredPosition.x += kVideoTextShift;
            videoTextMoved_ = true;
        }
    }
}

void UI_DroneLevelUpItem::OnUpdate(int curLevel, const std::string& curValue, const std::string& nextValue,
                                   int cost) {
    Show(levelUpButton, true);
    Show(freeLevelUpButton, bmsServices->DroneFreeLevelUpIsActive());
    if (engine::SceneObject* group = levelMaxGroup.Get()) group->SetActive(false);
    // Fetched anew because OnMaxLevel leaves the format of the highest level in strFormat.
    strFormat = Localised(FormatKey());
    if (engine::Text* label = levelDesText.Get())
        label->text = Fill(strFormat, {std::to_string(curLevel + 1), curValue, nextValue});
    if (engine::Text* label = levelUpCostText.Get()) label->text = std::to_string(cost);
    levelUpCost = cost;
}

void UI_DroneLevelUpItem::OnMaxLevel(int level, const std::string& value) {
    Show(levelUpButton, false);
    Show(freeLevelUpButton, false);
    if (engine::SceneObject* group = levelMaxGroup.Get()) group->SetActive(true);
    strFormat = Localised(MaxFormatKey());
    if (engine::Text* label = levelDesText.Get())
        label->text = Fill(strFormat, {std::to_string(level + 1), value});
}

void UI_DroneLevelUpItem::LevelUp() {
    if (UI_DroneLevelUp* window = menu.Get()) window->ItemLevelUpOnClick(levelType, levelUpCost);
}

void UI_DroneLevelUpItem::FreeLevelUpOnClick() {
    // The reward may come after the window is gone; the line then does nothing.
    engine::Ref<UI_DroneLevelUpItem> self(this);
    Game().Adverts().ShowRewardedAd([self] {
        if (UI_DroneLevelUpItem* line = self.Get()) line->FreeLevelUp();
    });
}

void UI_DroneLevelUpItem::FreeLevelUp() {
    // A price of 0 takes the window's free branch, whatever price levelUpCost holds.
    if (UI_DroneLevelUp* window = menu.Get()) window->ItemLevelUpOnClick(levelType, 0);
}
