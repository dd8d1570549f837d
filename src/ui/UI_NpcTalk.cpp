/*
 * Plays a character's lines and settles its task at the end. SetNpcID needs the services from Init
 * and must run before OnOpen, which shows the name, portrait and lines it has chosen.
 * UpdateTalkText types one line with a repeating timer, and NextButtonOnClick either completes
 * that line or moves on, with isPlayingTalk telling the two cases apart. After the last line
 * CheckTaskState hands in or accepts, then CloseSelf brings the HUD back.
 */
#include "ui/UI_NpcTalk.h"

#include "audio/SoundCue.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/GameLookup.h"
#include "save/UserDataServices.h"
#include "tables/LanguageServices.h"
#include "tables/TextFormat.h"
#include "tasks/services/TaskServices.h"
#include "ui/UI_ControlMenu.h"
#include "ui/base/UIManager.h"
#include "world/services/MapServices.h"

namespace {
constexpr const char* kMissingWoodKey = "11008";
constexpr const char* kMissingStoneKey = "11009";

/// Bytes of the UTF-8 sequence that starts with `lead`; stray bytes count as one letter.
size_t SequenceLength(unsigned char lead) {
    // The tests run from the highest bound down, because a lead byte of 0xF0 would pass the lower
    // ones too. The letter "é" starts with 0xC3 and so takes 2 bytes.
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}
}  // namespace

// Steps from lead byte to lead byte so that no letter is cut in half: for "aéb" and 2 letters the
// position goes 0, 1, 3, and the first three bytes come back. A sequence broken off at the end of
// the text can carry the position past it, hence the clamp.
std::string UI_NpcTalk::LeadingLetters(const std::string& text, int letters) {
    size_t at = 0;
    for (int i = 0; i < letters && at < text.size(); ++i)
        at += SequenceLength(static_cast<unsigned char>(text[at]));
    return text.substr(0, std::min(at, text.size()));
}

// Uses the same steps as LeadingLetters, so asking that method for this many letters returns the
// whole text. The typing relies on this to finish a line.
int UI_NpcTalk::LetterCount(const std::string& text) {
    int count = 0;
    for (size_t at = 0; at < text.size(); ++count) at += SequenceLength(static_cast<unsigned char>(text[at]));
    return count;
}

void UI_NpcTalk::Init() {
    UIBase::Init();
    mapServices = &Game().Service<MapServices>();
    taskServices = &Game().Service<TaskServices>();
    userDataServices = &Game().Service<UserDataServices>();
    languageServices = &Game().Service<LanguageServices>();
    engine::Ref<UI_NpcTalk> self(this);
    if (engine::Button* b = nextButton.Get())
        b->onClick.AddListener([self] {
            if (UI_NpcTalk* w = self.Get()) w->NextButtonOnClick();
        });
    if (engine::Button* b = closeButton.Get())
        b->onClick.AddListener([self] {
            // CloseSelf also opens the HUD, so a tap that comes while isOpening is unset must not
            // reach it.
            if (UI_NpcTalk* w = self.Get(); w && w->isOpening) w->CloseSelf();
        });
}

void UI_NpcTalk::SetNpcID(int id) {
    npcID = id;
    npcConfig = mapServices->GetNpcConfig(id);
    acceptTaskID = taskServices->QueryAcceptTaskInNPC(id);
    commitTaskID = taskServices->QueryCommitTaskInNPC(id);
    // The character's markers read the same rule, so the talk offers what its marker shows.
    isAcceptTask = taskServices->TaskCanBeOffered(acceptTaskID);
    isCommitTask = taskServices->TaskCanBeHandedIn(commitTaskID);
    // CheckTaskState tests the two flags in this same order, so the lines spoken belong to the
    // task that is settled. With both flags set, the hand-in wins and the offer waits for another
    // talk.
    if (isCommitTask)
        talkStrArray = taskServices->GetTaskConfig(commitTaskID).CommitLanguage;
    else if (isAcceptTask)
        talkStrArray = taskServices->GetTaskConfig(acceptTaskID).AcceptLanguage;
    else
        talkStrArray = npcConfig.DialogueLanguage;
}

void UI_NpcTalk::OnOpen() {
    UIBase::OnOpen();
    // A delayed close still pending from an earlier opening would shut this one.
    closeDB.Dispose();
    if (engine::Text* label = nameText.Get())
        label->text = languageServices->GetLanguage(npcConfig.NameLanguage);
    if (engine::Image* portrait = npcImage.Get()) {
        const engine::PictureEntry* picture = mapServices->GetNpcImage(npcConfig.Model);
        portrait->sprite = picture ? engine::Sprite(picture->path) : engine::Sprite();
        // Set in both cases, so a portrait hidden for one character returns for the next.
        portrait->Owner().SetActive(picture != nullptr);
    }
    textArrayIndex = 0;
    if (talkStrArray.empty()) {
        // Without a line there is nothing to tap through: say which character, and step back out
        // once the opening has finished (closing inside it would leave the HUD's joystick off).
        const std::string which =
            isCommitTask   ? "its hand-in lines (task " + std::to_string(commitTaskID) + ")"
            : isAcceptTask ? "its offer lines (task " + std::to_string(acceptTaskID) + ")"
                           : "its own lines (Store_NpcConfig)";
        engine::Log::Error("dialogue of character " + std::to_string(npcID) + " has no lines: " + which +
                           " are missing; the dialogue closes");
        isPlayingTalk = false;
        if (engine::Text* label = talkText.Get()) label->text.clear();
        engine::Ref<UI_NpcTalk> self(this);
        closeDB = GetScene().Timer(0).Subscribe([self](const int64_t&) {
            if (UI_NpcTalk* w = self.Get()) w->CloseSelf();
        });
        return;
    }
    UpdateTalkText();
}

void UI_NpcTalk::OnClose() {
    UIBase::OnClose();
    // The timers belong to the scene, so a closed window has to stop them itself; otherwise the
    // typing and its sound would go on unseen.
    talkDB.Dispose();
    closeDB.Dispose();
    isPlayingTalk = false;
}

void UI_NpcTalk::Destroyed() {
    talkDB.Dispose();
    closeDB.Dispose();
    UIBase::Destroyed();
}

void UI_NpcTalk::CloseSelf() {
    UIManager* manager = uIManager.Get();
    if (!manager) return;
    manager->CloseWindows<UI_NpcTalk>();
    manager->OpenWindows<UI_ControlMenu>();
}

void UI_NpcTalk::ShowLetters(int letters) {
    if (engine::Text* label = talkText.Get()) label->text = LeadingLetters(talkStr, letters);
}

void UI_NpcTalk::UpdateTalkText() {
    const std::string key = textArrayIndex >= 0 && static_cast<size_t>(textArrayIndex) < talkStrArray.size()
                                ? talkStrArray[textArrayIndex]
                                : "";
    talkStr = languageServices->GetLanguage(key);
    const int length = LetterCount(talkStr);
    talkStrIndex = 1;
    // The old timer must end before a new one starts, or both would advance talkStrIndex and the
    // line would type too fast.
    talkDB.Dispose();
    if (length <= 1) {
        // A one-letter (or empty, its key missing) line has nothing left to type.
        ShowLetters(length);
        isPlayingTalk = false;
        return;
    }
    isPlayingTalk = true;
    ShowLetters(1);
    engine::Ref<UI_NpcTalk> self(this);
    // With five letters and 0.1 seconds, the first letter shows at once, three ticks bring letters
    // two to four with a sound, and the fourth tick shows the whole line silently and stops. A
    // speed of zero or less falls back to 0.1. The length is captured by value and stays right
    // because each new line replaces the timer.
    talkDB = GetScene().Interval(textSpeed > 0 ? textSpeed : 0.1).Subscribe([self, length](const int64_t&) {
        UI_NpcTalk* w = self.Get();
        if (!w) return;
        ++w->talkStrIndex;
        if (w->talkStrIndex < length) {
            w->ShowLetters(w->talkStrIndex);
            SoundCue::Play(SoundCue::kType);
            return;
        }
        w->ShowLetters(length);
        w->isPlayingTalk = false;
        w->talkDB.Dispose();
    });
}

void UI_NpcTalk::NextButtonOnClick() {
    if (isPlayingTalk) {
        talkDB.Dispose();
        talkStrIndex = LetterCount(talkStr);
        ShowLetters(talkStrIndex);
        isPlayingTalk = false;
        return;
    }
    if (talkStrArray.empty()) return;  // closing already
    // With three lines the index goes to 1, 2 and then 3, which ends the dialogue; OnOpen sets it
    // back to 0.
    ++textArrayIndex;
    if (static_cast<size_t>(textArrayIndex) < talkStrArray.size()) {
        UpdateTalkText();
        return;
    }
    CheckTaskState();
    CloseSelf();
}

void UI_NpcTalk::CheckTaskState() {
    if (isCommitTask) {
        // The task was complete when the talk began, but what it asks may have been spent since:
        // say what is missing instead of ending without a word.
        const auto [type, missing] = taskServices->HandInShortfall(commitTaskID);
        // Type 1 is worded as wood and any other type as stone. The number fills the resource
        // phrase, and that phrase then fills the toast. Returning here leaves the task
        // uncommitted, while the caller still closes the dialogue.
        if (missing > 0) {
            const std::string amount = FormatPlaceholders(
                languageServices->GetLanguage(type == 1 ? kMissingWoodKey : kMissingStoneKey),
                {std::to_string(missing)});
            const std::string text =
                FormatPlaceholders(languageServices->GetLanguage(kCannotHandInKey), {amount});
            if (UIManager* manager = uIManager.Get()) manager->ShowNAG(text);
            return;
        }
        taskServices->CommitTask(commitTaskID);
    } else if (isAcceptTask)
        taskServices->AcceptTask(acceptTaskID);
}
