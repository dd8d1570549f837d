// The preferences record in real runs: the window comes back as the player left it, the command
// line wins without being remembered, and a broken record is kept aside while the game starts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/core/Json.h"
#include "engine/render/Bitmap.h"
#include "engine/storage/SqliteStore.h"
#include "support/GameFixture.h"
#include "support/GameRun.h"

namespace {

/// Runs the game in a window on a 1280x720 virtual display; the screenshot's size is the window's.
bool RunWindow(const std::string& saveDir, const std::string& args, int& w, int& h, std::string& log) {
    const std::string shot = saveDir + "/shot.png", logFile = saveDir + "/window.log";
    // A second call on the same save folder would otherwise measure the picture of the run before
    // if the new run wrote none.
    std::remove(shot.c_str());
    // The option -a lets xvfb-run pick a free display number, so a display already in use does not
    // stop the run. Both output streams go to the log file, which is what a failed assertion
    // prints.
    std::string cmd = "xvfb-run -a -s '-screen 0 1280x720x24' " + std::string(TARNWICK_BINARY) + " " + args +
                      " --frames 20 --save-dir " + saveDir + " --screenshot " + shot + " > " + logFile +
                      " 2>&1";
    int status = std::system(cmd.c_str());
    // Read before the result is judged, so that the caller has the log of a failed run too.
    log = ReadTextFile(logFile);
    std::vector<uint32_t> rgba;
    // The picture is opened only after an exit status of 0; otherwise w and h keep the zeros the
    // callers start them with.
    return status == 0 && engine::ReadPixels(shot, w, h, rgba);
}

// Gives a null value when the store does not open, the record is absent or its text does not
// parse, so callers test is_object() where that difference matters. It is called once the game has
// exited and written its record.
engine::Json StoredPreferences(const std::string& saveDir) {
    std::string error;
    auto store = engine::SqliteStore::Open(saveDir + "/save.db", &error);
    if (!store) return engine::Json();
    auto text = store->Get("Preferences");
    auto parsed = text ? engine::ParseJson(*text) : std::nullopt;
    return parsed ? *parsed : engine::Json();
}

// The text is stored as given, without parsing, which lets a test plant a broken record. A failed
// ASSERT here leaves this helper only: the failure is recorded, but the calling test runs on.
void StorePreferences(const std::string& saveDir, const std::string& text) {
    std::string error;
    auto store = engine::SqliteStore::Open(saveDir + "/save.db", &error);
    ASSERT_TRUE(store) << error;
    store->Set("Preferences", text);
}

}  // namespace

TEST(PreferencesRun, AFirstWindowedRunRemembersItsWindow) {
    if (!XvfbRunAvailable()) GTEST_SKIP() << "xvfb-run is not installed (package xvfb)";
    TempDir save;
    int w = 0, h = 0;
    std::string log;
    ASSERT_TRUE(RunWindow(save.Path(), "", w, h, log)) << log;
    EXPECT_EQ(std::make_pair(w, h), std::make_pair(1280, 720));
    engine::Json p = StoredPreferences(save.Path());
    // Stops here with the game's log when no record was written, instead of failing at each field
    // below.
    ASSERT_TRUE(p.is_object()) << log;
    EXPECT_EQ(p["windowWidth"], 1280);
    EXPECT_EQ(p["windowHeight"], 720);
    EXPECT_EQ(p["fullScreen"], false);
    EXPECT_EQ(p["windowPlaced"], true);
}

TEST(PreferencesRun, TheWindowComesBackAsLeftAndTheCommandLineWinsForOneRun) {
    if (!XvfbRunAvailable()) GTEST_SKIP() << "xvfb-run is not installed (package xvfb)";
    TempDir save;
    // The record is later compared as a whole, so a field that the game added, dropped or changed
    // would fail the test.
    const std::string chosen =
        R"({"windowWidth":900,"windowHeight":560,"windowPlaced":true,"windowX":50,"windowY":40,)"
        R"("fullScreen":false,"language":"en","musicVolume":0.5,"effectsVolume":0.25,"textSize":100})";
    StorePreferences(save.Path(), chosen);
    int w = 0, h = 0;
    std::string log;

    ASSERT_TRUE(RunWindow(save.Path(), "", w, h, log)) << log;
    EXPECT_EQ(std::make_pair(w, h), std::make_pair(900, 560));
    EXPECT_EQ(StoredPreferences(save.Path()), engine::Json::parse(chosen)) << "left as it came back";

    // The same save folder again: this run shows 800x500, while the stored record must still say
    // 900x560 and "en".
    ASSERT_TRUE(RunWindow(save.Path(), "--window 800x500 --lang cn", w, h, log)) << log;
    EXPECT_EQ(std::make_pair(w, h), std::make_pair(800, 500));
    EXPECT_EQ(StoredPreferences(save.Path()), engine::Json::parse(chosen))
        << "the command line is not remembered";
}

TEST(PreferencesRun, APlaceNoDisplayShowsIsLeftToTheDesktop) {
    if (!XvfbRunAvailable()) GTEST_SKIP() << "xvfb-run is not installed (package xvfb)";
    TempDir save;
    // An x of 5000 lies far beyond the 1280-pixel display, while the size fits it: the place has
    // to be given up and the width kept.
    StorePreferences(
        save.Path(),
        R"({"windowWidth":900,"windowHeight":560,"windowPlaced":true,"windowX":5000,"windowY":40})");
    int w = 0, h = 0;
    std::string log;
    ASSERT_TRUE(RunWindow(save.Path(), "", w, h, log)) << log;
    engine::Json p = StoredPreferences(save.Path());
    EXPECT_EQ(p["windowWidth"], 900);
    // Centred on the 1280-pixel display, so the player can reach it again.
    EXPECT_GE(p["windowX"].get<int>(), 0);
    // With the check above this allows x from 0 to 380, where the whole width of 900 is visible;
    // exact centring would give 190.
    EXPECT_LE(p["windowX"].get<int>() + 900, 1280);
}

// Runs headless, so unlike the window tests it needs no xvfb-run and is never skipped.
TEST(PreferencesRun, ABrokenRecordIsKeptAsideAndTheGameStartsWithTheDefaults) {
    TempDir save;
    // Cut off after the "language" key, so it cannot parse, although the width before it is
    // readable.
    const std::string broken = R"({"windowWidth":900,"language":)";
    StorePreferences(save.Path(), broken);
    GameRun r = RunGame("--headless --frames 240 --save-dir " + save.Path() + " --dump-saves", save.Path());
    ASSERT_EQ(r.status, 0) << r.err;
    engine::Json dump = LastJsonLine(r.out);
    EXPECT_EQ(dump.size(), 4u) << "the dump holds the game's four records only";
    // The game's own record is that of a new game: the broken preferences did not spill over into
    // it.
    EXPECT_EQ(dump["UserDatas"]["resources"], engine::Json::parse("[10,0,0]"));

    std::string error;
    auto store = engine::SqliteStore::Open(save.Path() + "/save.db", &error);
    ASSERT_TRUE(store) << error;
    // Looked up by prefix, as the test does not know the rest of the key; exactly one copy may
    // exist.
    auto aside = store->Keys("Preferences.corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    // The copy must hold the broken text unchanged, and a missing value would compare unequal as
    // well.
    EXPECT_EQ(store->Get(aside[0]), broken);
    EXPECT_FALSE(store->Has("Preferences")) << "a headless run that changed nothing writes none";
    EXPECT_NE(ReadTextFile(save.Path() + "/tarnwick.log").find("\"Preferences\""), std::string::npos);
}

// Played through the HUD's settings button: the language, the two volumes and the text size chosen
// in the window are kept as preferences, and the next start comes back with them.
TEST(PreferencesRun, ChoicesMadeInTheSettingsWindowComeBackAtTheNextStart) {
    TempDir save;
    GameRun r = RunScript(save,
                          "wait 0.3\n"
                          "tap settingButton\n"
                          "tap enButton\n"
                          "drag musicSlider 1 0.25 0.5\n"
                          "drag effectsSlider 1 0.5 0.5\n"
                          "tap textSize150Button\n"
                          "tap closeButton\n"
                          "wait 0.3\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("text language switched to English"), std::string::npos) << r.err;
    engine::Json p = StoredPreferences(save.Path());
    ASSERT_TRUE(p.is_object());
    EXPECT_EQ(p["language"], "en");
    // The tolerance accepts 0.23 to 0.27, so the test does not hang on the exact spot where the
    // drag ends.
    EXPECT_NEAR(p["musicVolume"].get<double>(), 0.25, 0.02);
    EXPECT_NEAR(p["effectsVolume"].get<double>(), 0.5, 0.02);
    EXPECT_EQ(p["textSize"], 150);
    EXPECT_EQ(p["windowWidth"], 0) << "a headless run remembers no window";

    // The next start is in English already: choosing it again switches nothing; Chinese does.
    GameRun again = RunScript(save,
                              "wait 0.3\n"
                              "tap settingButton\n"
                              "tap enButton\n"
                              "tap cnButton\n"
                              "tap closeButton\n");
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.err.find("text language switched to English"), std::string::npos) << again.err;
    EXPECT_NE(again.err.find("text language switched to Chinese"), std::string::npos) << again.err;
    // Read again from the store, since p still holds the record of the first run.
    p = StoredPreferences(save.Path());
    EXPECT_EQ(p["language"], "cn");
    EXPECT_EQ(p["textSize"], 150) << "what this visit left alone stays";
}
