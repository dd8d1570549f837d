// The dialogue window in a game with the shipped HUD: the talk button opens it for the character
// at hand, lines type out letter by letter (Chinese letters count one each), a tap completes the
// line and the next goes on, and the end accepts or hands in the task and brings the HUD back.
// A dialogue without lines says which character and closes.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "player/JoystickRoot.h"
#include "player/Player.h"
#include "player/PlayerManager.h"
#include "save/UserDataServices.h"
#include "support/CleanEventBus.h"
#include "support/UserRecordAccess.h"
#include "tables/GameServices.h"
#include "tables/ItemServices.h"
#include "tables/LanguageServices.h"
#include "tasks/NPC.h"
#include "tasks/NpcManager.h"
#include "tasks/services/TaskServices.h"
#include "ui/UI_ControlMenu.h"
#include "ui/UI_NpcTalk.h"
#include "ui/UiTestKit.h"
#include "world/services/MapServices.h"

using namespace ui_test;

namespace {

// Character 1 offers and takes back task 1 (5 wood); character 7 offers task 2, which has no
// lines; character 8 is in no table at all.
constexpr const char* kTalkTasks = R"([
    {"Id": 1, "Accept_npc": 1, "Commit_npc": 1, "Condition": 1, "C_param1": 5, "DropID": 151,
     "AcceptLanguage": ["t1", "t2"], "CommitLanguage": ["t3"], "DescribeLanguage": "60051"},
    {"Id": 2, "Accept_npc": 7, "Commit_npc": 7, "Condition": 1, "C_param1": 5, "DropID": 151,
     "AcceptLanguage": [], "CommitLanguage": [], "DescribeLanguage": "60051"},
    {"Id": 3, "Accept_npc": 20, "Commit_npc": 20, "Condition": 0, "C_param1": 0, "DropID": 151},
    {"Id": 4, "Accept_npc": 21, "Commit_npc": 21, "Condition": 0, "C_param1": 0, "DropID": 151}
])";
// Both characters have the line "n1" of their own. Character 7 still has an empty dialogue,
// because the task it offers takes precedence and that task's AcceptLanguage is empty.
constexpr const char* kNpcs = R"([
    {"ID": 1, "NameLanguage": 50001, "Model": 1, "DialogueLanguage": ["n1"]},
    {"ID": 7, "NameLanguage": 50002, "Model": 2, "DialogueLanguage": ["n1"]}
])";
// "t1" has twelve letters in Chinese.
constexpr const char* kLines = R"([
    {"ID": "t1", "Chinese": "你好呀我是梅婆婆今天很好", "English": "Hello there!"},
    {"ID": "t2", "Chinese": "带点木材来", "English": "Bring wood"},
    {"ID": "t3", "Chinese": "谢谢你", "English": "Thanks"},
    {"ID": "n1", "Chinese": "天气真好", "English": "Nice day"}
])";

// Builds a game around the dialogue window and drives it by touch. The constructor only prepares
// content; hud, player, user and tasks are null until Start has run, and they point to objects the
// game owns. Anything that must be there at loading, such as placeCharacter, has to be set before
// Start.
class TalkGame {
  public:
    // The shipped content is copied first, so the writes after it replace the task and character
    // tables while every other table keeps its shipped rows.
    TalkGame() {
        g.content.CopyShippedContent();
        g.content.Write("tables/Store_TaskConfig.json", kTalkTasks);
        g.content.Write("tables/Store_NpcConfig.json", kNpcs);
        // The test's lines are appended to the shipped language table instead of replacing it,
        // because the character names and the HUD's texts are still looked up there. NameLanguage
        // 50001, for example, gives "梅婆婆".
        auto language = engine::Json::parse(ReadShipped("tables/Store_LanguageConfig.json"));
        for (const auto& row : engine::Json::parse(kLines)) language.push_back(row);
        g.content.Write("tables/Store_LanguageConfig.json", language.dump());
        // One letter every 0.1 s, as the window's own default.
        std::string layout = ReadShipped("ui/UI_NpcTalk.json");
        // Replaces everything from the key up to the next comma, so a field such as "textSpeed":
        // 0.05, becomes "textSpeed": 0.1, with its comma kept. The layout must contain the field
        // with another one after it; if the key is absent, replace throws std::out_of_range.
        const size_t at = layout.find("\"textSpeed\"");
        layout.replace(at, layout.find(',', at) - at, "\"textSpeed\": 0.1");
        g.content.Write("ui/UI_NpcTalk.json", layout);
    }

    // The save goes into the store before the launch, so UserDataServices finds it while loading.
    // The HUD, the player and, if asked for, the character are made in the scene callback.
    void Start(const std::string& save = R"({"guideComplete": true})") {
        g.game->store.Set(UserDataServices::kSaveKey, save);
        g.Start({Make<InputService>(), Make<ItemServices>(), Make<LanguageServices>(), Make<GameServices>(),
                 Make<MapServices>(), Make<TaskServices>(), Make<UserDataServices>()},
                [this](engine::Scene& scene) {
                    const engine::JsonAsset layout = g.game->assets.ReadJsonNow("UI_ControlMenu");
                    ASSERT_TRUE(layout.ok);
                    engine::SceneObject* root =
                        g.templates->Build(scene, layout.json, g.ui->baseRoot.Get(), "HUD");
                    root->SetName("UI_ControlMenu");
                    player = &scene.CreateObject("Player").AddComponent<Player>();
                    scene.CreateObject("PlayerManager").AddComponent<PlayerManager>().player.Reset(player);
                    if (placeCharacter) PlaceCharacter(scene);
                });
        // A failed ASSERT returns from Start only, not from the test that called it, and leaves
        // hud, user and tasks null.
        ASSERT_TRUE(g.loaded);
        hud = g.ui->GetWindows<UI_ControlMenu>();
        user = g.game->launcher->GetService<UserDataServices>();
        tasks = g.game->launcher->GetService<TaskServices>();
    }

    /// Character 1 standing in the world under the character manager, with both markers.
    void PlaceCharacter(engine::Scene& scene) {
        // The character is a child of the manager and the two markers are children of the
        // character. The markers are handed to the NPC here because no layout is read that could
        // link them.
        engine::SceneObject& manager = scene.CreateObject("NpcManager");
        manager.AddComponent<NpcManager>();
        engine::SceneObject& body = scene.CreateObject("Npc_1", &manager);
        character = &body.AddComponent<NPC>();
        character->ID = 1;
        character->acceptTaskObject.Reset(&scene.CreateObject("Offer", &body));
        character->commitTaskObject.Reset(&scene.CreateObject("HandIn", &body));
    }

    /// Talks to character `id` through the HUD's button; the dialogue once it is open.
    UI_NpcTalk* Talk(int id) {
        // Stands in for walking up to a character: the id is set first, then the button is enabled
        // and tapped. The window may need some frames to open, so up to ten are run. The result is
        // null if it never opened or has already closed itself, as a dialogue without lines may.
        player->SetNPCInteractiveID(id);
        player->EnableNPCInteractive(true);
        Tap(hud->npcInteractiveButton->Owner());
        for (int i = 0; i < 10 && !Open(); ++i) g.RunFrames(1);
        return Open();
    }
    // GetWindows can return a window that is not open, so isOpening decides as well.
    UI_NpcTalk* Open() const {
        UI_NpcTalk* w = g.ui->GetWindows<UI_NpcTalk>();
        return w && w->isOpening ? w : nullptr;
    }
    // Press and release fall in separate frames, so the game sees a touch go down and then up at
    // the object's centre. Each tap therefore lets two frames pass, about 0.03 s, in which typing
    // goes on.
    void Tap(const engine::SceneObject& o) {
        engine::UiRect r;
        ASSERT_TRUE(engine::ScreenRectOf(o, r)) << o.Name();
        g.front->input().PushTouchDown(0, r.Center());
        g.RunFrames(1);
        g.front->input().PushTouchUp(0, r.Center());
        g.RunFrames(1);
    }
    void TapNext(UI_NpcTalk& w) { Tap(w.nextButton->Owner()); }
    std::string Shown(UI_NpcTalk& w) const { return w.talkText->text; }
    // Adding 0.5 before the cast rounds to the nearest frame: 0.5 s gives 30 frames, and a product
    // that falls just below a whole number does not lose one.
    void Seconds(float s) { g.RunFrames(static_cast<int>(s * 60 + 0.5f)); }

    WindowGame g;
    /// Declared after the game: cleared once it is built and again before it goes.
    CleanEventBus cleanBus;
    UI_ControlMenu* hud = nullptr;
    Player* player = nullptr;
    UserDataServices* user = nullptr;
    TaskServices* tasks = nullptr;
    // Read inside Start's scene callback, so setting it later has no effect; character stays null
    // without it.
    bool placeCharacter = false;
    NPC* character = nullptr;
};

}  // namespace

TEST(NpcTalkLetters, CountsCodePointsNotBytes) {
    // Two Chinese letters, a comma, a space and "Tod" make 7 code points, though the string takes
    // 11 bytes in UTF-8.
    EXPECT_EQ(UI_NpcTalk::LetterCount("你好, Tod"), 7);
    EXPECT_EQ(UI_NpcTalk::LeadingLetters("你好, Tod", 2), "你好");
    // Asking for more letters than there are gives the whole text.
    EXPECT_EQ(UI_NpcTalk::LeadingLetters("你好", 9), "你好");
    EXPECT_EQ(UI_NpcTalk::LetterCount(""), 0);
}

TEST(NpcTalk, TheTalkButtonOpensTheDialogueOfTheCharacterAtHand) {
    TalkGame t;
    t.Start();
    UI_NpcTalk* w = t.Talk(1);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(t.hud->isOpening) << "the HUD steps aside";
    EXPECT_FALSE(t.hud->joystickRoot->Enable());
    EXPECT_EQ(w->nameText->text, "梅婆婆");
    EXPECT_NE(w->npcImage->sprite.ref.find("Npc_1"), std::string::npos) << w->npcImage->sprite.ref;
    EXPECT_EQ(w->talkStrArray, (std::vector<std::string>{"t1", "t2"})) << "an offer: the offer lines";
}

TEST(NpcTalk, LinesTypeOutLetterByLetter) {
    TalkGame t;
    t.Start();
    UI_NpcTalk* w = t.Talk(1);
    ASSERT_NE(w, nullptr);
    // The opening takes a frame or two: typing has begun, one letter per 0.1 s.
    EXPECT_TRUE(w->isPlayingTalk);
    // Talk returns in the first frame that finds the window open, so at most the first letters can
    // be showing. The count is kept to prove growth below.
    const int early = UI_NpcTalk::LetterCount(t.Shown(*w));
    EXPECT_GE(early, 1);
    EXPECT_LE(early, 2);
    t.Seconds(0.5f);
    // Compared with the window's own index, not a fixed number of letters, so a frame more or less
    // in opening does not matter.
    EXPECT_EQ(t.Shown(*w), UI_NpcTalk::LeadingLetters("你好呀我是梅婆婆今天很好", w->talkStrIndex));
    EXPECT_GT(w->talkStrIndex, early);
    EXPECT_TRUE(w->isPlayingTalk);
    // Twelve letters: complete after eleven ticks, about 1.1 s after it began.
    t.Seconds(0.7f);
    EXPECT_EQ(t.Shown(*w), "你好呀我是梅婆婆今天很好");
    EXPECT_FALSE(w->isPlayingTalk);
}

TEST(NpcTalk, ATapCompletesTheLineTheNextGoesOnAndTheEndAcceptsTheTask) {
    TalkGame t;
    t.Start();
    // Two wood are held before the talk, so that progress counted on acceptance reads 2 and can be
    // told from a fresh 0.
    UserRecord(*t.user).resources = {0, 2, 0};
    UI_NpcTalk* w = t.Talk(1);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->isPlayingTalk);

    t.TapNext(*w);
    EXPECT_EQ(t.Shown(*w), "你好呀我是梅婆婆今天很好") << "the whole line at once";
    EXPECT_FALSE(w->isPlayingTalk);
    EXPECT_EQ(w->textArrayIndex, 0) << "without going on";
    // Half a second without a tap shows that a finished line waits for the player and does not
    // move on by itself.
    t.Seconds(0.5f);
    EXPECT_EQ(w->textArrayIndex, 0);

    t.TapNext(*w);
    EXPECT_EQ(w->textArrayIndex, 1);
    EXPECT_TRUE(w->isPlayingTalk);
    // Completes "t2", the last line. The task is still not held at this point; only the following
    // tap, which goes past the last line, accepts it.
    t.TapNext(*w);
    EXPECT_FALSE(t.user->TaskIsHas(1)) << "accepted only at the end";
    t.TapNext(*w);
    EXPECT_TRUE(t.user->TaskIsHas(1));
    EXPECT_EQ(t.user->GetTaskDatas()[0].value, 2) << "progress at once";
    t.g.RunFrames(2);
    EXPECT_EQ(t.Open(), nullptr);
    EXPECT_TRUE(t.hud->isOpening) << "the HUD is back";
    EXPECT_TRUE(t.hud->joystickRoot->Enable());
    EXPECT_TRUE(t.hud->taskGroup->ActiveSelf()) << "with the task line";
}

TEST(NpcTalk, EscapeLeavesTheTalkAndAcceptsNothing) {
    TalkGame t;
    t.Start();
    UI_NpcTalk* w = t.Talk(1);
    ASSERT_NE(w, nullptr);
    // Escape is held for one frame and then released, so the game sees a whole key press.
    t.g.front->input().PushKey(engine::Key::Escape, true);
    t.g.RunFrames(1);
    t.g.front->input().PushKey(engine::Key::Escape, false);
    t.g.RunFrames(2);
    EXPECT_EQ(t.Open(), nullptr) << "the talk is closed";
    EXPECT_FALSE(t.user->TaskIsHas(1)) << "the offer was not taken";
    EXPECT_TRUE(t.hud->isOpening) << "the HUD is back";
}

TEST(NpcTalk, AHeldCompleteTaskIsHandedInBeforeAnythingIsOffered) {
    TalkGame t;
    // The save spells its key "taksDatas", here and in the tests below; keep that spelling. Task 1
    // is held with 9 counted against a target of 5, so it is complete.
    t.Start(R"({"guideComplete": true, "resources": [0, 9, 0],)"
            R"( "taksDatas": [{"taskID": 1, "value": 9, "target": 5}]})");
    UI_NpcTalk* w = t.Talk(1);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isCommitTask);
    EXPECT_EQ(w->talkStrArray, (std::vector<std::string>{"t3"}));
    t.TapNext(*w);  // completes "谢谢你"
    t.TapNext(*w);  // the end
    EXPECT_FALSE(t.user->TaskIsHas(1));
    // The hand-in takes the task's 5 wood, not the 9 that were counted.
    EXPECT_EQ(t.user->GetUserResources(UserResourcesType::Wood), 4) << "5 of 9 wood handed over";
}

TEST(NpcTalk, AHandInThatCannotBePaidSaysWhatIsMissing) {
    // Complete when taken (9 wood held), but 7 of it spent since: the talk ends with a toast and
    // the task stays held, the wood untouched.
    TalkGame t;
    // The saved value of 9 makes the task complete even though only 2 wood are left. So the talk
    // still starts as a hand-in, and the payment fails at its end: 5 needed less 2 held leaves 3
    // missing.
    t.Start(R"({"guideComplete": true, "resources": [0, 2, 0],)"
            R"( "taksDatas": [{"taskID": 1, "value": 9, "target": 5}]})");
    UI_NpcTalk* w = t.Talk(1);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->isCommitTask);
    engine::LogCapture log;
    t.TapNext(*w);
    t.TapNext(*w);
    t.g.RunFrames(2);
    EXPECT_TRUE(t.user->TaskIsHas(1));
    EXPECT_EQ(t.user->GetUserResources(UserResourcesType::Wood), 2);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "toast: 还差3块木材"), 1)
        << "the toast names the 3 wood missing";
}

TEST(NpcTalk, WithAFullListAnOfferingCharacterTalksItsOwnLines) {
    TalkGame t;
    // Tasks 2, 3 and 4 fill the list. Task 1 is not among them, so character 1 would offer it if
    // there were room.
    t.Start(R"({"guideComplete": true, "taksDatas": [{"taskID": 2, "value": 0, "target": 5},)"
            R"( {"taskID": 3, "value": 0, "target": 0}, {"taskID": 4, "value": 0, "target": 0}]})");
    ASSERT_TRUE(t.user->TaskIsMax());
    UI_NpcTalk* w = t.Talk(1);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->isAcceptTask);
    EXPECT_EQ(w->talkStrArray, (std::vector<std::string>{"n1"}));
    // The first tap completes "n1" and the second ends the talk, the point at which an offer would
    // have been accepted.
    t.TapNext(*w);
    t.TapNext(*w);
    EXPECT_FALSE(t.user->TaskIsHas(1)) << "nothing accepted";
}

TEST(NpcTalk, ADialogueWithoutLinesNamesTheCharacterAndCloses) {
    struct Case {
        int npc;
        const char* names;
    };
    // Two ways to have no lines: character 7 offers a task whose line list is empty, so the error
    // must name the task; character 8 has no row, so it must name the table.
    for (const Case& c : {Case{7, "task 2"}, Case{8, "Store_NpcConfig"}}) {
        TalkGame t;
        t.Start();
        // Opened before Talk because the error can be logged while the window is opening.
        engine::LogCapture log;
        t.Talk(c.npc);  // it may be gone again already
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "character " + std::to_string(c.npc)), 1) << c.npc;
        EXPECT_TRUE(log.Contains(c.names)) << c.npc;
        t.g.RunFrames(3);
        EXPECT_EQ(t.Open(), nullptr) << c.npc;
        EXPECT_TRUE(t.hud->isOpening) << c.npc;
        EXPECT_TRUE(t.hud->joystickRoot->Enable()) << "the player can walk on: " << c.npc;
        EXPECT_FALSE(t.user->TaskIsHas(2));
    }
}

// The character's markers and the talk read one rule: over saves that offer, hand in, both or
// neither, the talk offers exactly when the offer marker shows and hands in exactly when the
// hand-in marker shows, with the hand-in first.
TEST(NpcTalk, TheTalkOffersAndHandsInExactlyWhatTheCharactersMarkersShow) {
    // One pair of expected flags serves both the character's markers and the talk, so the two
    // cannot drift apart without a case failing.
    struct Case {
        const char* what;
        const char* save;
        bool offers, handsIn;
        std::vector<std::string> lines;
    };
    // In the last case the list is full and task 1 is complete: a full list stops offers but not a
    // hand-in.
    const Case cases[] = {
        {"nothing held", R"({"guideComplete": true})", true, false, {"t1", "t2"}},
        {"task 1 held, 2 of 5 wood",
         R"({"guideComplete": true, "resources": [0, 2, 0],)"
         R"( "taksDatas": [{"taskID": 1, "value": 2, "target": 5}]})",
         false,
         false,
         {"n1"}},
        {"task 1 held and complete",
         R"({"guideComplete": true, "resources": [0, 9, 0],)"
         R"( "taksDatas": [{"taskID": 1, "value": 9, "target": 5}]})",
         false,
         true,
         {"t3"}},
        {"a full list of others",
         R"({"guideComplete": true, "taksDatas": [{"taskID": 2, "value": 0, "target": 5},)"
         R"( {"taskID": 3, "value": 0, "target": 0}, {"taskID": 4, "value": 0, "target": 0}]})",
         false,
         false,
         {"n1"}},
        {"a full list with task 1 complete",
         R"({"guideComplete": true, "resources": [0, 9, 0], "taksDatas": [{"taskID": 1, "value": 9, "target": 5},)"
         R"( {"taskID": 3, "value": 0, "target": 0}, {"taskID": 4, "value": 0, "target": 0}]})",
         false,
         true,
         {"t3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TalkGame t;
        t.placeCharacter = true;
        t.Start(c.save);
        ASSERT_NE(t.character, nullptr);
        // The markers are read before the talk begins, as the loaded save left them. Flags and
        // marker objects are both checked, since a right flag could still leave the wrong marker
        // showing.
        EXPECT_EQ(t.character->isAcceptTask, c.offers);
        EXPECT_EQ(t.character->isCommitTask, c.handsIn);
        EXPECT_EQ(t.character->acceptTaskObject->ActiveSelf(), c.offers);
        EXPECT_EQ(t.character->commitTaskObject->ActiveSelf(), c.handsIn);
        UI_NpcTalk* w = t.Talk(1);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->isAcceptTask, c.offers);
        EXPECT_EQ(w->isCommitTask, c.handsIn);
        EXPECT_EQ(w->talkStrArray, c.lines);
    }
}
