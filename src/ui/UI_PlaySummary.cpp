/*
 * Copies the play figures of the save record into the window's labels. Init looks up the two
 * services and wires both buttons to the same close; opening the window and a language change both
 * end in FillTexts, which reads the record and the language table anew. No figure is cached here:
 * the one piece of state that steers the text is closing_, which picks the caption and the line
 * under it.
 */
#include "ui/UI_PlaySummary.h"

#include <cstdio>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/GameLookup.h"
#include "save/UserDataServices.h"
#include "tables/LanguageServices.h"
#include "tables/TextFormat.h"
#include "ui/base/UIManager.h"

namespace {

void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (engine::Text* t = label.Get()) t->text = text;
}

}  // namespace

void UI_PlaySummary::Init() {
    UIBase::Init();
    userDataServices = &Game().Service<UserDataServices>();
    languageServices = &Game().Service<LanguageServices>();
    engine::Ref<UI_PlaySummary> self(this);
    for (const engine::Ref<engine::Button>& button : {closeButton, continueButton})
        if (engine::Button* b = button.Get())
            b->onClick.AddListener([self] {
                if (UI_PlaySummary* w = self.Get()) w->CloseSelf();
            });
}

void UI_PlaySummary::OnOpen() {
    UIBase::OnOpen();
    FillTexts();
}

void UI_PlaySummary::OnClose() {
    UIBase::OnClose();
}

void UI_PlaySummary::FillTexts() {
    // Both pointers are null until Init has run, so a language change arriving before that leaves
    // the labels as they are.
    if (!userDataServices || !languageServices) return;
    const PlaySummary& s = userDataServices->GetPlaySummary();
    const LanguageServices& language = *languageServices;
    SetText(titleText, language.GetLanguage(closing_ ? kClosingCaptionKey : kCaptionKey));
    // The closing choice wins over the record: with closing_ set, s.finished is not looked at.
    SetText(subtitleText, language.GetLanguage(closing_     ? kClosingKey
                                               : s.finished ? kFinishedKey
                                                            : kSoFarKey));
    SetText(timeText, PlayTimeText(s.playSeconds, language));
    SetText(treesText, GroupedNumber(s.treesFelled));
    SetText(stonesText, GroupedNumber(s.stonesBroken));
    SetText(fishText, GroupedNumber(s.fishCaught));
    SetText(fruitText, GroupedNumber(s.fruitShaken));
    SetText(tasksText, GroupedNumber(s.tasksHandedIn));
    SetText(goldText, GroupedNumber(s.goldEarned));
}

// Works in whole minutes and drops the seconds: 3900 gives 1 hour and 300 / 60 = 5 minutes, shown
// as "05"; 59 gives 0 minutes. A negative time counts as 0.
std::string UI_PlaySummary::PlayTimeText(int seconds, const LanguageServices& language) {
    const int whole = seconds > 0 ? seconds : 0;
    const int hours = whole / 3600;
    const int minutes = whole % 3600 / 60;
    if (hours == 0)
        return FormatPlaceholders(language.GetLanguage(kMinutesFormatKey), {std::to_string(minutes)});
    // minutes is 0 to 59 here, so two digits and the terminator fit.
    char twoDigits[8];
    std::snprintf(twoDigits, sizeof twoDigits, "%02d", minutes);
    return FormatPlaceholders(language.GetLanguage(kHoursFormatKey), {std::to_string(hours), twoDigits});
}

std::string UI_PlaySummary::GroupedNumber(int value) {
    const std::string digits = std::to_string(value < 0 ? 0 : value);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in when the digits still to come are a multiple of three: "12480" gets one
        // at i = 2, where 3 remain. The i > 0 test keeps "480" from starting with a comma.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

void UI_PlaySummary::CloseSelf() {
    if (UIManager* m = uIManager.Get()) m->CloseWindows<UI_PlaySummary>();
}
