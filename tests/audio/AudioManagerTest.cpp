/*
 * Steps a scene by hand and checks how the audio manager controls its music, plays one-shot sounds
 * and removes them again. Each sound becomes a child object of the source group, and a repeating
 * timer, three seconds by default, destroys those that have finished. The fixture fills in the
 * groups and clip lists and then calls Init, which picks up the music player and starts that
 * timer, so its tests begin with silent music and one timer pending. Time moves only through scene
 * frames. The tests at the end call Init themselves, once on the shipped clips and once without a
 * music player.
 */
#include <gtest/gtest.h>

#include "audio/AudioManager.h"
#include "audio/AudioSetup.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

using engine::AudioClip;
using engine::AudioPlayer;
using engine::LogCapture;
using engine::LogLevel;

namespace {

// Quarter-second frames: the clock stays exact, and the 3 s clean-up falls on frame 12.
constexpr float kFrame = 0.25f;

/// The manager as the editor sets it up, with silent clips of known lengths.
class AudioRules : public ::testing::Test {
  protected:
    // The members declared below are already built when this body runs. Init must come last
    // because it takes the player from the music group and starts the clean-up.
    AudioRules() {
        auto& musicGroup = managerObject.CreateChild("MusicGroup");
        auto& player = musicGroup.AddComponent<AudioPlayer>();
        player.loop = true;
        player.clip = AudioClip::MakeSilent("IslandBreeze", 48.0);
        auto& sourceGroup = managerObject.CreateChild("SourceGroup");
        manager.musicGroup.Reset(&musicGroup);
        manager.sourceGroup.Reset(&sourceGroup);
        manager.musicClips = {AudioClip::MakeSilent("IslandBreeze", 48.0),
                              AudioClip::MakeSilent("NightTide", 30.0)};
        // The lengths are chosen around the 3 s clean-up: a Chop started at 0 is long over by
        // then, a Fall is still playing.
        manager.sourceClips = {AudioClip::MakeSilent("Chop", 0.4), AudioClip::MakeSilent("Fall", 4.0)};
        manager.Init();
    }

    // Four frames make one second, so Run(8) moves the scene on by 2 s.
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) scene.Frame(kFrame);
    }
    /// Runs frames until the clock reads `seconds`.
    void RunTo(double seconds) {
        while (scene.time().time + 1e-9 < seconds) scene.Frame(kFrame);
    }
    engine::SceneObject& Sources() { return *manager.sourceGroup.Get(); }
    int SourcesNamed(const std::string& name) {
        int n = 0;
        // Objects already marked for destruction remain children for a while, so they are left out
        // of the count.
        for (auto& child : Sources().Children()) n += child->Name() == name && !child->IsDestroyPending();
        return n;
    }

    // Declaration order matters: the object is created in the scene and the manager is added to
    // the object, so each needs the one before it.
    engine::Scene scene;
    engine::SceneObject& managerObject = scene.CreateObject("AudioManager");
    AudioManager& manager = managerObject.AddComponent<AudioManager>();
};

}  // namespace

TEST_F(AudioRules, InitTakesTheMusicPlayerOfTheMusicGroup) {
    ASSERT_TRUE(manager.music);
    EXPECT_EQ(manager.music.Get(), manager.musicGroup->GetComponent<AudioPlayer>());
    EXPECT_FALSE(manager.music->IsPlaying()) << "the music waits for the saved setting";
}

TEST_F(AudioRules, SwitchMusicPlaysAndStopsAndRestoreBringsItBack) {
    manager.SwitchMusic(true);
    EXPECT_TRUE(manager.music->IsPlaying());
    manager.SwitchMusic(false);
    EXPECT_FALSE(manager.music->IsPlaying());
    manager.RestoreMusic();
    EXPECT_TRUE(manager.music->IsPlaying());
    Run(400);  // 100 s: longer than the clip, the music loops
    EXPECT_TRUE(manager.music->IsPlaying());
    manager.StopMusic();
    EXPECT_FALSE(manager.music->IsPlaying());
}

// The two seconds played first give the position something to lose; without them a time of 0 would
// not prove a restart.
TEST_F(AudioRules, PlayMusicSwitchesTheClipAndStartsItOver) {
    manager.SwitchMusic(true);
    Run(8);
    manager.PlayMusic("NightTide");
    EXPECT_EQ(manager.music->clip->Name(), "NightTide");
    EXPECT_TRUE(manager.music->IsPlaying());
    EXPECT_DOUBLE_EQ(manager.music->PlayingTime(), 0.0);
}

// Lookups are case-sensitive and the two lists are separate, so a name from the wrong list counts
// as unknown.
TEST_F(AudioRules, AnUnknownNameLogsItsListsErrorAndChangesNothing) {
    struct Case {
        const char* what;
        bool music;  // PlayMusic, else PlaySource
        const char* name;
        const char* message;
    };
    const Case cases[] = {
        {"music name in another letter case", true, "islandbreeze",
         "背景音乐列表中不存在此名称音乐: islandbreeze"},
        {"unknown music name", true, "Storm", "背景音乐列表中不存在此名称音乐: Storm"},
        {"a sound's name is no music name", true, "Chop", "背景音乐列表中不存在此名称音乐: Chop"},
        {"sound name in another letter case", false, "chop", "音源列表中不存在此名称音源: chop"},
        {"a music name is no sound name", false, "IslandBreeze", "音源列表中不存在此名称音源: IslandBreeze"},
    };
    manager.SwitchMusic(true);
    // One second in, so that an unwanted restart would show as the position falling back to 0.
    Run(4);
    for (const Case& c : cases) {
        LogCapture log;
        const double playedBefore = manager.music->PlayingTime();
        if (c.music)
            manager.PlayMusic(c.name);
        else
            manager.PlaySource(c.name);
        EXPECT_EQ(log.Count(LogLevel::Error, c.message), 1) << c.what;
        // The total is checked as well as the message, so an extra error from the other list would
        // fail the case.
        EXPECT_EQ(log.ErrorCount(), 1) << c.what;
        EXPECT_EQ(manager.music->clip->Name(), "IslandBreeze") << c.what;
        EXPECT_TRUE(manager.music->IsPlaying()) << c.what;
        EXPECT_DOUBLE_EQ(manager.music->PlayingTime(), playedBefore)
            << c.what << ": the music was not restarted";
        EXPECT_EQ(Sources().ChildCount(), 0u) << c.what;
    }
}

// The sounds start at 0, 0.25 and 0.5 s and end by 0.9 s, overlapping without cutting each other
// off. They stay as objects until the timer fires.
TEST_F(AudioRules, EachSoundGetsItsOwnObjectAndTheCleanUpTakesThemTogether) {
    manager.PlaySource("Chop");
    Run(1);
    manager.PlaySource("Chop");
    Run(1);
    manager.PlaySource("Chop");  // three within a second, 0.4 s each
    ASSERT_EQ(SourcesNamed("Chop"), 3);
    for (auto& child : Sources().Children()) {
        EXPECT_EQ(child->transform().LocalPosition(), engine::Vec3{}) << "at the group's own place";
        auto* player = child->GetComponent<AudioPlayer>();
        ASSERT_NE(player, nullptr);
        EXPECT_EQ(player->clip->Name(), "Chop");
        EXPECT_FALSE(player->loop);
    }
    // The last frame before the clean-up at 3 s; a sound's end alone does not remove its object.
    RunTo(2.75);
    EXPECT_EQ(SourcesNamed("Chop"), 3) << "finished sounds wait for the clean-up";
    RunTo(3.0);
    EXPECT_EQ(Sources().ChildCount(), 0u) << "all three go at the first clean-up after they finished";
}

// At the 3 s clean-up the Fall has a second left and the Chop ends 0.15 s later, so both are kept.
// They finish at 4 and 3.15 s but are removed only by the next pass at 6 s.
TEST_F(AudioRules, ASoundStillPlayingSurvivesTheCleanUp) {
    manager.PlaySource("Fall");  // 4 s
    RunTo(2.75);
    manager.PlaySource("Chop");  // ends at 3.15 s
    RunTo(3.0);
    EXPECT_EQ(SourcesNamed("Fall"), 1);
    EXPECT_EQ(SourcesNamed("Chop"), 1);
    RunTo(5.75);
    EXPECT_EQ(Sources().ChildCount(), 2u);
    RunTo(6.0);
    EXPECT_EQ(Sources().ChildCount(), 0u) << "each lived at most one interval past its end";
}

TEST_F(AudioRules, TheCleanUpFollowsTheEditorInterval) {
    manager.sourceUpdateInterval = 1;
    // The fixture's Init already started a timer with the default interval, so a second call is
    // needed for the new value to take effect.
    manager.Init();
    manager.PlaySource("Chop");
    RunTo(0.75);
    EXPECT_EQ(Sources().ChildCount(), 1u);
    RunTo(1.0);
    EXPECT_EQ(Sources().ChildCount(), 0u);
    // The timer repeats, so one remains pending even after it has just fired.
    EXPECT_EQ(scene.scheduler().PendingTimers(), 1u)
        << "a second Init replaces the clean-up, it does not add one";
}

TEST_F(AudioRules, TheCleanUpEndsWithTheManager) {
    EXPECT_EQ(scene.scheduler().PendingTimers(), 1u);
    // Takes effect during the frame that follows, which is why one is run before the timers are
    // counted.
    managerObject.Destroy();
    Run(1);
    EXPECT_EQ(scene.scheduler().PendingTimers(), 0u);
    // Five more seconds, well beyond the 3 s mark at which the timer would have fired.
    Run(20);  // past the next clean-up: nothing runs on the gone manager
}

TEST(AudioSetupTest, BuildsTheEditorSetUpFromTheShippedClips) {
    engine::Scene scene;
    auto device = engine::AudioDevice::Silent();
    auto& manager = scene.CreateObject("AudioManager").AddComponent<AudioManager>();
    // Opened before Build so that errors logged while the clips are loaded count too.
    LogCapture log;
    AudioSetup::Build(manager, *device, std::string(TARNWICK_SOURCE_DIR) + "/content/audio");
    manager.Init();
    EXPECT_EQ(log.ErrorCount(), 0);

    ASSERT_TRUE(manager.music);
    EXPECT_TRUE(manager.music->loop);
    ASSERT_TRUE(manager.music->clip);
    EXPECT_EQ(manager.music->clip->Name(), "IslandBreeze");
    EXPECT_EQ(manager.musicGroup->Parent(), &manager.Owner());
    EXPECT_EQ(manager.sourceGroup->Parent(), &manager.Owner());
    EXPECT_EQ(manager.sourceClips.size(), 10u);

    manager.SwitchMusic(true);
    for (const char* name :
         {"Chop", "Fall", "PickUp", "Coins", "Unlock", "Button", "Toast", "Splash", "Rustle", "Type"})
        manager.PlaySource(name);
    // An unknown name would log an error, so zero errors shows that all ten names are in the list.
    EXPECT_EQ(log.ErrorCount(), 0);
    EXPECT_EQ(manager.sourceGroup->ChildCount(), 10u);
    // 181 frames of 1/60 s are about 3.02 s, just over one interval. The final count of 0 also
    // requires every shipped sound to have ended by then.
    for (int i = 0; i < 181; ++i) scene.Frame(1 / 60.f);  // past the first clean-up
    EXPECT_EQ(manager.sourceGroup->ChildCount(), 0u);
    EXPECT_TRUE(manager.music->IsPlaying());
}

// Init reports the absent player once and leaves `music` empty; each operation after it has to
// check for that before touching the player.
TEST(AudioSetupTest, WithoutAMusicPlayerTheOperationsDoNothing) {
    engine::Scene scene;
    auto& manager = scene.CreateObject("AudioManager").AddComponent<AudioManager>();
    manager.musicClips = {AudioClip::MakeSilent("IslandBreeze", 48.0)};
    LogCapture log;
    manager.Init();
    EXPECT_EQ(log.Count(LogLevel::Error, "musicGroup has no audio player"), 1);
    manager.SwitchMusic(true);
    manager.RestoreMusic();
    manager.StopMusic();
    // The name is in the clip list, so only the absent player keeps this call from starting the
    // tune.
    manager.PlayMusic("IslandBreeze");
    EXPECT_FALSE(manager.music);
}
