// `tarnwick --check-content` on the shipped content and on copies broken in one way each: every
// class of broken content is found and reported by its file.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <regex>
#include <string>

#include "support/GameFixture.h"
#include "support/GameRun.h"

namespace fs = std::filesystem;

namespace {

/// Replaces the English text of language row `key` by `english` (a `"English": ...` member), or
/// removes the row when `english` is empty.
void EditLanguageRow(const TempDir& c, const std::string& key, const std::string& english) {
    const std::string path = c.Path() + "/content/tables/Store_LanguageConfig.json";
    const std::regex row("\\{\"ID\": \"" + key + "\"[^\\n]*\\n");
    std::string text = ReadTextFile(path);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(text, m, row)) << key;
    std::string replacement;
    if (!english.empty())
        replacement = std::regex_replace(m.str(), std::regex(R"("English": "[^"]*")"), english);
    text.replace(m.position(), m.length(), replacement);
    c.Write("content/tables/Store_LanguageConfig.json", text);
}

GameRun Check(const std::string& content, const TempDir& out) {
    return RunGame("--check-content --content " + content, out.Path());
}

TEST(ContentCheck, TheShippedContentHasNoProblems) {
    TempDir out;
    GameRun r = Check(std::string(TARNWICK_SOURCE_DIR) + "/content", out);
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("content check: 0 problem(s)"), std::string::npos) << r.out;
}

struct Breakage {
    const char* name;
    std::function<void(const TempDir&)> breakIt;
    const char* reported;  ///< a part of the problem line, naming the file
};

TEST(ContentCheck, EachClassOfBrokenContentIsFoundAndNamedByFile) {
    const Breakage cases[] = {
        {"a truncated table",
         [](const TempDir& c) {
             c.Write("content/tables/Store_ItemConfig.json", R"([{"ID": 0, "ItemType": 1)");
         },
         "Store_ItemConfig.json"},
        {"a wrong-typed table",
         [](const TempDir& c) { c.Write("content/tables/Store_DropConfig.json", R"([{"ID": "one"}])"); },
         "Store_DropConfig"},
        {"a table that is not a list",
         [](const TempDir& c) { c.Write("content/tables/Store_Common.json", R"({"Knapsack": 3})"); },
         "Store_Common"},
        {"a missing table",
         [](const TempDir& c) { fs::remove(c.Path() + "/content/tables/Store_TaskConfig.json"); },
         "Store_TaskConfig.json"},
        {"a missing sprite",
         [](const TempDir& c) { fs::remove_all(c.Path() + "/content/sprites/characters/player"); },
         "characters/player/"},
        {"a missing item picture",
         [](const TempDir& c) { fs::remove(c.Path() + "/content/sprites/ItemSpriteAssets/Item_1001.svg"); },
         "Store_ItemConfig"},
        {"a broken SVG",
         [](const TempDir& c) {
             c.Write("content/sprites/ui/Win_Panel.svg",
                     R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1 1"><pa)");
         },
         "sprites/ui/Win_Panel.svg"},
        {"an SVG that is no SVG",
         [](const TempDir& c) { c.Write("content/sprites/ItemSpriteAssets/Item_0.svg", "hello"); },
         "sprites/ItemSpriteAssets/Item_0.svg"},
        {"a missing window layout",
         [](const TempDir& c) { fs::remove(c.Path() + "/content/ui/UI_ControlMenu.json"); },
         "ui/UI_ControlMenu.json"},
        {"an empty level", [](const TempDir& c) { c.Write("content/level/Level.json", "{}"); }, "Level"},
        {"broken settings",
         [](const TempDir& c) { c.Write("content/settings.json", R"({"minLoadingSeconds": )"); },
         "settings.json"},
        {"a missing audio folder", [](const TempDir& c) { fs::remove_all(c.Path() + "/content/audio"); },
         "audio/"},
        {"a missing sound", [](const TempDir& c) { fs::remove(c.Path() + "/content/audio/sfx_chop.wav"); },
         "audio/sfx_chop.wav"},
        {"a task description without its English text",
         [](const TempDir& c) { EditLanguageRow(c, "60065", R"("English": "")"); },
         "\"60065\" has no English text"},
        {"a character line missing from the language table",
         [](const TempDir& c) { EditLanguageRow(c, "51031", ""); },
         "\"51031\", which Store_LanguageConfig lacks"},
        {"a task for a character without a row",
         [](const TempDir& c) {
             const std::string path = c.Path() + "/content/tables/Store_NpcConfig.json";
             c.Write("content/tables/Store_NpcConfig.json",
                     std::regex_replace(ReadTextFile(path), std::regex(R"(\{"ID": 4,[^\n]*\n)"), ""));
         },
         "names character 4, which Store_NpcConfig lacks"},
        {"a chest reward line that lost its count",
         [](const TempDir& c) { EditLanguageRow(c, "10016", R"("English": "You found {1}!")"); },
         "key 10016 (English) \"You found {1}!\" lacks {0}"},
        {"a character without lines",
         [](const TempDir& c) {
             const std::string path = c.Path() + "/content/tables/Store_NpcConfig.json";
             c.Write("content/tables/Store_NpcConfig.json",
                     std::regex_replace(ReadTextFile(path), std::regex(R"(\["51031", "51032", "51033"\])"),
                                        "[]"));
         },
         "character 4 DialogueLanguage has no lines"},
        {"a placeholder beyond what the chest reward line gets",
         [](const TempDir& c) { EditLanguageRow(c, "10016", R"("English": "You found {0} {1} {2}!")"); },
         "has {2}, which the game does not fill"},
        {"a placeholder beyond what a task description gets",
         [](const TempDir& c) { EditLanguageRow(c, "60065", R"("English": "Bring {0} of {3}")"); },
         "uses {3}; the HUD fills only {0}, {1} and {2}"},
        {"a single-row table written twice",
         [](const TempDir& c) {
             const std::string path = c.Path() + "/content/tables/Store_Common.json";
             std::string text = ReadTextFile(path);
             const size_t open = text.find('{'), close = text.rfind('}');
             const std::string row = text.substr(open, close - open + 1);
             text.insert(close + 1, ",\n  " + row);
             c.Write("content/tables/Store_Common.json", text);
         },
         "holds 2 readable rows; the game reads exactly one"},
    };
    for (const Breakage& b : cases) {
        SCOPED_TRACE(b.name);
        TempDir c;
        fs::create_directories(c.Path() + "/content");
        fs::copy(fs::path(TARNWICK_SOURCE_DIR) / "content", c.Path() + "/content",
                 fs::copy_options::recursive);
        b.breakIt(c);
        GameRun r = Check(c.Path() + "/content", c);
        EXPECT_EQ(r.status, 1) << r.out;
        EXPECT_EQ(r.out.find("0 problem(s)"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find(b.reported), std::string::npos) << r.out;
    }
}

}  // namespace
