// LanguageText and LanguageTMP: filled once start-up has ended, at once when they start later.
#include <gtest/gtest.h>

#include "UiTestKit.h"
#include "engine/core/Log.h"
#include "engine/render/WorldText.h"
#include "engine/ui/Text.h"
#include "support/LauncherAccess.h"
#include "tables/LanguageServices.h"
#include "tables/LanguageTMP.h"
#include "tables/LanguageText.h"

using namespace ui_test;

namespace {

// The fixture writes its table and settings but launches nothing, so each test can still change
// the settings before it calls Launch or Start. The table holds just two keys, 10030 and 10013; a
// label with another key counts as missing.
class LanguageLabels : public ::testing::Test {
  protected:
    LanguageLabels() {
        g.content.Write("tables/Store_LanguageConfig.json",
                        R"([{"ID": "10030", "Chinese": "背包", "English": "Backpack"},
                            {"ID": "10013", "Chinese": "解锁", "English": "Unlock"}])");
        g.game->env.settings.language = Language::EN;
    }
    /// A label built from a layout, as windows hold them.
    engine::SceneObject& BuildLabels() {
        // Both texts begin as "?", which neither table row contains. A label that still reads "?"
        // was never filled, while one filled from a missing key reads empty.
        const char* layout = R"({"name": "Labels", "children": [
            {"name": "Screen", "components": [{"type": "Text", "text": "?"}, {"type": "LanguageText", "languageID": 10030}]},
            {"name": "World", "components": [{"type": "WorldText", "text": "?"}, {"type": "LanguageTMP", "languageID": 10013}]}]})";
        return *g.templates->Build(g.game->scene, engine::Json::parse(layout), nullptr, "labels");
    }
    std::string ScreenText(engine::SceneObject& root) {
        return root.Find("Screen")->GetComponent<engine::Text>()->text;
    }
    std::string WorldText(engine::SceneObject& root) {
        return root.Find("World")->GetComponent<engine::WorldText>()->text;
    }

    WindowGame g;
};

}  // namespace

TEST_F(LanguageLabels, LabelsMadeDuringLoadingAreFilledWhenStartUpEnds) {
    // Holds loading open. At 60 frames a second the ten frames below last about 0.17 s, well short
    // of 0.5 s.
    g.game->env.settings.loadedWaitingTime = 0.5f;
    g.Launch({Make<LanguageServices>(), Make<InputService>()});
    engine::SceneObject& labels = BuildLabels();
    g.RunFrames(10);
    // Without this guard the two "?" checks could not tell waiting labels from labels that are
    // never filled.
    ASSERT_FALSE(g.game->launcher->allProgramLoadDone);
    EXPECT_EQ(ScreenText(labels), "?") << "nothing before start-up has ended";
    EXPECT_EQ(WorldText(labels), "?");
    ASSERT_TRUE(g.game->RunUntilLoaded());
    EXPECT_EQ(ScreenText(labels), "Backpack");
    EXPECT_EQ(WorldText(labels), "Unlock");
    EXPECT_FALSE(labels.Find("Screen")->GetComponent<LanguageText>()->loadedDB) << "the wait is over";
}

TEST_F(LanguageLabels, LabelsMadeAfterStartUpAreFilledWhenTheyStart) {
    g.Start({Make<LanguageServices>(), Make<InputService>()});
    ASSERT_TRUE(g.loaded);
    engine::SceneObject& labels = BuildLabels();
    // The end of start-up has already passed, so the labels cannot wait for it; one frame must be
    // enough for them to start and fill themselves.
    g.RunFrames(1);
    EXPECT_EQ(ScreenText(labels), "Backpack");
    EXPECT_EQ(WorldText(labels), "Unlock");
}

TEST_F(LanguageLabels, TheGamesLanguagePicksTheColumnAndAMissingKeyGivesEmptyText) {
    // Replaces the fixture's EN before the launch.
    g.game->env.settings.language = Language::CN;
    g.Start({Make<LanguageServices>(), Make<InputService>()});
    // Capturing begins after start-up, so the count below covers what the two labels log and
    // nothing from loading.
    engine::LogCapture log;
    const char* layout = R"({"name": "L", "children": [
        {"name": "Known", "components": [{"type": "Text", "text": "?"}, {"type": "LanguageText", "languageID": 10030}]},
        {"name": "Unknown", "components": [{"type": "Text", "text": "?"}, {"type": "LanguageText", "languageID": 99999}]}]})";
    engine::SceneObject& root =
        *g.templates->Build(g.game->scene, engine::Json::parse(layout), nullptr, "labels");
    g.RunFrames(1);
    EXPECT_EQ(root.Find("Known")->GetComponent<engine::Text>()->text, "背包");
    EXPECT_EQ(root.Find("Unknown")->GetComponent<engine::Text>()->text, "");
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "语言表中没有此关键字: 99999"), 1);
}

TEST_F(LanguageLabels, ALabelDestroyedDuringLoadingStopsWaiting) {
    g.game->env.settings.loadedWaitingTime = 0.5f;
    g.Launch({Make<LanguageServices>(), Make<InputService>()});
    engine::SceneObject& labels = BuildLabels();
    g.RunFrames(2);
    // Two labels, one LanguageText and one LanguageTMP, each hold one subscription.
    const size_t waiting = LauncherAccess::LoadedSubscribers(*g.game->launcher);
    EXPECT_EQ(waiting, 2u);
    labels.Destroy();
    // Only three frames have run by the next check, so loading is still going on: the count drops
    // because the labels are gone, not because start-up ended.
    g.RunFrames(1);
    EXPECT_EQ(LauncherAccess::LoadedSubscribers(*g.game->launcher), 0u);
    EXPECT_TRUE(g.game->RunUntilLoaded());
}
