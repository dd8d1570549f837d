// The sounds of the game's moments: each moment asks the AudioManager for its own clip.
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "audio/AudioManager.h"
#include "audio/SoundCue.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/core/Json.h"
#include "ui/ControlMenuTestKit.h"
#include "ui/base/UIManager.h"
#include "world/IslandLinkPoint.h"
#include "world/WorldResources.h"

using namespace hud_test;

namespace {

/// The HUD game with an AudioManager of silent clips, registered as the launcher's.
class Cues : public ::testing::Test {
  protected:
    void SetUp() override {
        h.Start();
        ASSERT_TRUE(h.g.loaded);
        // The manager is put together by hand in the bare scene: both groups and the clip list are
        // filled before Init() runs, and the silent clips keep the test free of sound files.
        engine::SceneObject& object = h.g.game->scene.CreateObject("AudioManager");
        audio = &object.AddComponent<AudioManager>();
        engine::SceneObject& music = object.CreateChild("MusicGroup");
        music.AddComponent<engine::AudioPlayer>();
        audio->musicGroup.Reset(&music);
        audio->sourceGroup.Reset(&object.CreateChild("SourceGroup"));
        for (const char* clip :
             {SoundCue::kStrike, SoundCue::kFall, SoundCue::kPickUp, SoundCue::kCoins, SoundCue::kUnlock,
              SoundCue::kButton, SoundCue::kToast, SoundCue::kCatch, SoundCue::kShake, SoundCue::kType})
            audio->sourceClips.push_back(engine::AudioClip::MakeSilent(clip, 0.2));
        audio->Init();
        // The tests never pass `audio` to the code that makes the sounds, so it is registered here
        // under its class name, where the rest of the game looks up its managers.
        h.g.game->launcher->allManagers[std::string(AudioManager::kClassName)] =
            engine::Ref<ManagerBase>(audio);
        h.g.RunFrames(10);  // past the cue gap of anything start-up played
        // The result is thrown away on purpose: whatever start-up played is marked as seen, so the
        // first Asked() of a test holds only that test's own sounds.
        Asked();
    }

    /// The clips asked for since the last call, in order.
    std::vector<std::string> Asked() {
        std::vector<std::string> names;
        // A played sound leaves a child in the source group named after its clip, so the children
        // not met before are the new requests.
        for (const auto& child : audio->sourceGroup->Children())
            if (!seen_.count(child.get())) {
                // A child is known by its address and not by its name, so a second play of the
                // same clip still counts as new.
                seen_.insert(child.get());
                names.push_back(child->Name());
            }
        return names;
    }
    // Lets enough frames go by for the same clip to be accepted again; without it a repeat is
    // dropped and Asked() comes back short.
    void Pass() { h.g.RunFrames(10); }

    HudGame h;
    AudioManager* audio = nullptr;

  private:
    // The pointers are only compared, never followed. The set starts empty for each test, as gtest
    // builds a new fixture every time.
    std::set<const engine::SceneObject*> seen_;
};

using CueNames = std::vector<std::string>;

}  // namespace

TEST_F(Cues, ButtonsAndToastsAskForTheirSounds) {
    h.Tap(h.hud->openPackerButton);
    // The whole list is compared, so the window that opens must not add a sound of its own.
    EXPECT_EQ(Asked(), (CueNames{SoundCue::kButton})) << "a press of any button";
    Pass();
    h.g.ui->ShowNAG("hello");
    EXPECT_EQ(Asked(), (CueNames{SoundCue::kToast}));
}

TEST_F(Cues, GoldChangesChimeAndOtherResourcesDoNot) {
    struct Case {
        UserResourcesType type;
        int change;
        CueNames want;
    } cases[] = {{UserResourcesType::Gold, 25, {SoundCue::kCoins}},
                 {UserResourcesType::Gold, -10, {SoundCue::kCoins}},
                 {UserResourcesType::Wood, 3, {}},
                 {UserResourcesType::Stone, 3, {}}};
    // The rows share one game and run in order: the 25 gold gained first is there when the next
    // row spends 10.
    for (const Case& c : cases) {
        ASSERT_TRUE(h.user->UtilityCurvesResources(c.change, c.type));
        EXPECT_EQ(Asked(), c.want) << static_cast<int>(c.type) << " by " << c.change;
        // Both gold rows want the same clip, so without this pause the second chime would fall
        // into the gap of the first.
        Pass();
    }
}

TEST_F(Cues, StrikesFallsAndUnlocksInTheWorld) {
    engine::SceneObject& tree = h.g.game->scene.CreateObject("Tree");
    auto& resource = tree.AddComponent<WorldResources>();
    resource.Init();
    // Two strikes of 1 use up an endurance of 2: the first leaves 1 and sounds as a strike, the
    // second leaves 0 and sounds as the fall alone.
    resource.curEndurance = 2;
    resource.OnCollect(1, nullptr, false);
    EXPECT_EQ(Asked(), (CueNames{SoundCue::kStrike}));
    Pass();
    resource.OnCollect(1, nullptr, false);
    EXPECT_EQ(Asked(), (CueNames{SoundCue::kFall})) << "the last strike is the fall";

    auto& link = h.g.game->scene.CreateObject("IslandLinkPoint_1").AddComponent<IslandLinkPoint>();
    link.cost = 50;
    // 20 of 50 leaves 30 to pay, so the delivery of 30 below is the one that completes the price.
    link.OnDelivery(20);
    EXPECT_TRUE(Asked().empty()) << "a part payment opens nothing";
    link.OnDelivery(30);
    EXPECT_EQ(Asked(), (CueNames{SoundCue::kUnlock}));
}

TEST_F(Cues, OneClipIsNotRestartedWithinTheGapButOthersAre) {
    SoundCue::Play(SoundCue::kPickUp);
    SoundCue::Play(SoundCue::kPickUp);
    SoundCue::Play(SoundCue::kCoins);
    // The second pick-up is dropped while the coins, asked for in the same frame, get through: the
    // gap is counted for each clip separately.
    EXPECT_EQ(Asked(), (CueNames{SoundCue::kPickUp, SoundCue::kCoins}));
    Pass();
    SoundCue::Play(SoundCue::kPickUp);
    EXPECT_EQ(Asked(), (CueNames{SoundCue::kPickUp})) << "after the gap it plays again";
    // No Pass() comes before this call, so it falls inside the gap of the play above. It sounds
    // all the same, which shows that the gap belongs to SoundCue::Play.
    audio->PlaySource(SoundCue::kPickUp);
    EXPECT_EQ(Asked(), (CueNames{SoundCue::kPickUp})) << "PlaySource itself always plays";
}

TEST(SoundCueClips, EveryCueHasItsClipInTheShippedList) {
    std::ifstream in(std::string(TARNWICK_SOURCE_DIR) + "/content/audio/audio.json");
    // With exceptions switched off, a missing or malformed file gives a discarded value instead of
    // a throw, and the is_object() check below then stops the test.
    const engine::Json list = engine::Json::parse(in, nullptr, false);
    ASSERT_TRUE(list.is_object());
    std::set<std::string> names;
    for (const auto& s : list["sounds"]) names.insert(s["name"].get<std::string>());
    for (const char* clip :
         {SoundCue::kStrike, SoundCue::kFall, SoundCue::kPickUp, SoundCue::kCoins, SoundCue::kUnlock,
          SoundCue::kButton, SoundCue::kToast, SoundCue::kCatch, SoundCue::kShake, SoundCue::kType})
        EXPECT_TRUE(names.count(clip)) << clip << " is played but not shipped";
}
