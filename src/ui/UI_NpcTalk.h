#pragma once
// The dialogue with a task character: its portrait and name, and its lines typed out letter by
// letter. A tap on the next button while a line types shows the whole line; the next tap goes on
// to the following line. After the last line the task is handed in (when the character takes back
// a complete task) or accepted (when it offers one), the window closes and the HUD comes back.
//
// The HUD opens it and sets the character (SetNpcID) before it opens. Which lines it says: the
// hand-in lines of a complete task it takes back, else the offer lines of a task it can offer,
// else the character's own lines.
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/rx/Subscription.h"
#include "framework/ServiceBase.h"
#include "ui/base/UIBase.h"
#include "world/records/NpcConfig.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

class LanguageServices;
class MapServices;
class TaskServices;
class UserDataServices;

class UI_NpcTalk : public UIBase {
  public:
    TW_CLASS_NAME(UI_NpcTalk)

    /// The toast of a hand-in that cannot be paid ({0}: the amount, in the next-goal line's words).
    static constexpr const char* kCannotHandInKey = "20098";

    /// Services, and the next button's handler.
    void Init() override;
    /// Name, portrait, first line typing. A dialogue without lines logs an error naming the
    /// character and closes again (in the next frame, after the opening is complete).
    void OnOpen() override;
    /// Stops the typing.
    void OnClose() override;

    /// The character talked to: its row, its tasks, what they allow now, and the lines.
    void SetNpcID(int id);
    /// Closes this window and opens the HUD again.
    void CloseSelf();
    /// Starts typing line `textArrayIndex`.
    void UpdateTalkText();
    void NextButtonOnClick();
    /// Hands in or accepts, as the dialogue's end decides.
    void CheckTaskState();

    /// The first `letters` letters (code points) of UTF-8 `text`.
    static std::string LeadingLetters(const std::string& text, int letters);
    /// The number of letters (code points) of UTF-8 `text`.
    static int LetterCount(const std::string& text);

    // Editor values.
    float textSpeed = 0.1f;  ///< seconds per typed letter
    engine::Ref<engine::Text> nameText;
    engine::Ref<engine::Text> talkText;
    engine::Ref<engine::Button> nextButton;
    engine::Ref<engine::Image> npcImage;
    /// Leaves the talk before its end (Escape): nothing is accepted or handed in.
    engine::Ref<engine::Button> closeButton;

    int npcID = -1;
    NpcConfig npcConfig;
    int acceptTaskID = -1;
    int commitTaskID = -1;
    bool isAcceptTask = false;
    bool isCommitTask = false;
    std::vector<std::string> talkStrArray;
    int textArrayIndex = 0;
    std::string talkStr;
    int talkStrIndex = 0;
    bool isPlayingTalk = false;
    engine::rx::Subscription talkDB;

    MapServices* mapServices = nullptr;
    TaskServices* taskServices = nullptr;
    UserDataServices* userDataServices = nullptr;
    LanguageServices* languageServices = nullptr;

  protected:
    void Destroyed() override;

  private:
    void ShowLetters(int letters);
    engine::rx::Subscription closeDB;
};
