// The texts shown before the tables load come from the language table's rows, read at launch.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/LoadingTexts.h"

namespace {

// One table text with what should come of it. The last field says whether a message is expected,
// not what it says.
struct Case {
    const char* name;
    const char* table;
    const char* titleEN;
    const char* captionCN;
    bool error;
};

class LoadingTextRows : public ::testing::TestWithParam<Case> {};

// The settings start with the built-in texts, and a row replaces a text only if it is taken. In
// NoCaptionRow the title becomes "Isles" while the caption stays as built in, and the missing row
// is still reported.
TEST_P(LoadingTextRows, FillTheTitleAndCaptionOrLeaveTheBuiltInTexts) {
    GameSettings s;
    std::string error;
    LoadingTexts::FromLanguageTable(GetParam().table, s, &error);
    EXPECT_EQ(s.titleEN, GetParam().titleEN);
    EXPECT_EQ(s.loadingCaptionCN, GetParam().captionCN);
    EXPECT_EQ(!error.empty(), GetParam().error) << error;
}

// The first case gives one ID as a string and the other as a number, and both must be found. The
// lambda builds the test names from Case::name; googletest wants these unique and made of letters
// and digits, so no spaces.
INSTANTIATE_TEST_SUITE_P(
    Tables, LoadingTextRows,
    ::testing::Values(
        Case{
            "BothRows",
            R"([{"ID": "10094", "Chinese": "岛", "English": "Isles"}, {"ID": 10095, "Chinese": "来啦", "English": "Coming"}])",
            "Isles", "来啦", false},
        Case{"NoCaptionRow", R"([{"ID": "10094", "Chinese": "岛", "English": "Isles"}])", "Isles",
             "加载中...", true},
        Case{"ARowWithoutEnglishIsNotTaken",
             R"([{"ID": "10094", "Chinese": "岛"}, {"ID": "10095", "Chinese": "来啦", "English": "Coming"}])",
             "Tarnwick Islands", "来啦", true},
        Case{"NotATable", "{oops", "Tarnwick Islands", "加载中...", true}),
    [](const auto& info) { return std::string(info.param.name); });

// Checks the table that ships with the game, so renaming the title there also means changing the
// expected texts here.
TEST(LoadingTexts, TheShippedTableHoldsBothInBothLanguages) {
    std::ifstream in(std::string(TARNWICK_SOURCE_DIR) + "/content/tables/Store_LanguageConfig.json");
    std::stringstream ss;
    ss << in.rdbuf();
    GameSettings s;
    std::string error;
    LoadingTexts::FromLanguageTable(ss.str(), s, &error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(s.titleCN, "塔恩维克群岛");
    EXPECT_EQ(s.titleEN, "Tarnwick Islands");
    // Title() picks the text by the current language, so switching the language after loading is
    // enough.
    s.language = Language::EN;
    EXPECT_EQ(s.Title(), "Tarnwick Islands");
}

}  // namespace
