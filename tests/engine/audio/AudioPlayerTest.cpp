/*
 * Checks how an AudioPlayer starts, ends, loops and stops when its clip has a length but no sound
 * output. The fixture owns one scene with one player, and Run moves the scene clock on in
 * quarter-second frames, so each expected time is a frame count times 0.25 s. No real time passes,
 * which makes the results repeatable.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioPlayer.h"
#include "engine/core/Scene.h"

using namespace engine;

namespace {

// Quarter-second frames keep the clock exact in binary.
constexpr float kPlayerStep = 0.25f;

class SilentPlayer : public ::testing::Test {
  protected:
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) scene.Frame(kPlayerStep);
    }

    // The order of these members matters: object is made from scene and player from object, and
    // members are initialized in declaration order.
    Scene scene;
    SceneObject& object = scene.CreateObject("Speaker");
    AudioPlayer& player = object.AddComponent<AudioPlayer>();
};

}  // namespace

TEST_F(SilentPlayer, PlaysForTheClipLengthOnTheSceneClock) {
    // A length of 0.6 s falls between two frames: the clip is still playing at 0.5 s and over at
    // 0.75 s.
    player.clip = AudioClip::MakeSilent("Chop", 0.6);
    EXPECT_FALSE(player.IsPlaying());
    player.Play();
    EXPECT_TRUE(player.IsPlaying());
    Run(2);  // 0.5 s
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_DOUBLE_EQ(player.PlayingTime(), 0.5);
    Run(1);  // 0.75 s
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_DOUBLE_EQ(player.PlayingTime(), 0.0);
}

TEST_F(SilentPlayer, PlayRestartsFromTheBeginning) {
    player.clip = AudioClip::MakeSilent("Chop", 1.0);
    player.Play();
    Run(3);  // 0.75 s
    player.Play();
    Run(3);  // 0.75 s after the restart, 1.5 s after the first start
    EXPECT_TRUE(player.IsPlaying());
    // This frame brings the time since the restart to exactly 1.0 s, so a clip counts as finished
    // when its length is reached, not only once it is passed.
    Run(1);
    EXPECT_FALSE(player.IsPlaying());
    player.Play();  // a finished clip plays again
    EXPECT_TRUE(player.IsPlaying());
}

TEST_F(SilentPlayer, LoopsUntilStopped) {
    player.clip = AudioClip::MakeSilent("Tune", 1.0);
    player.loop = true;
    player.Play();
    Run(400);  // 100 s
    EXPECT_TRUE(player.IsPlaying());
    player.Stop();
    EXPECT_FALSE(player.IsPlaying());
    player.Stop();  // stopping twice is harmless
    EXPECT_FALSE(player.IsPlaying());
}

TEST_F(SilentPlayer, TheLengthIsTheOneOfTheClipThatStarted) {
    player.clip = AudioClip::MakeSilent("Long", 2.0);
    player.Play();
    player.clip = AudioClip::MakeSilent("Short", 0.25);
    // Half a second is past the 0.25 s of the new clip but well within the 2 s of the one that
    // started.
    Run(2);
    EXPECT_TRUE(player.IsPlaying()) << "changing the field does not cut the running clip short";
}

TEST_F(SilentPlayer, NothingPlaysWithoutAClip) {
    player.Play();
    EXPECT_FALSE(player.IsPlaying());
}

TEST_F(SilentPlayer, DeactivationStopsIt) {
    player.clip = AudioClip::MakeSilent("Tune", 1.0);
    player.loop = true;
    player.Play();
    object.SetActive(false);
    EXPECT_FALSE(player.IsPlaying());
    object.SetActive(true);
    EXPECT_FALSE(player.IsPlaying()) << "activation does not resume by itself";
}
