// Text lookups in the game's language, by text and by numeric key.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "support/GameFixture.h"
#include "tables/LanguageServices.h"
#include "tables/TablesTestKit.h"

using tables_test::LaunchWith;
using tables_test::Make;

namespace {

// One language with the texts expected for two keys; the same checks run once for each language.
struct LanguageCase {
    Language language;
    const char* want20012;
    const char* want10030;
};

/// Names the case in test listings instead of dumping its bytes.
void PrintTo(const LanguageCase& c, std::ostream* os) {
    *os << (c.language == Language::CN ? "CN" : "EN");
}

class LanguageLookup : public ::testing::TestWithParam<LanguageCase> {
  protected:
    void SetUp() override {
        // The keys are stored as text. Row -5 serves the check of a negative number, and row 7 has
        // no English text.
        dir.Write("tables/Store_LanguageConfig.json",
                  R"([{"ID": "20012", "Chinese": "视频还没准备好", "English": "No video is ready"},
                      {"ID": "10030", "Chinese": "金币不够", "English": "Not enough gold"},
                      {"ID": "-5", "Chinese": "负", "English": "minus"},
                      {"ID": "7", "Chinese": "七"}])");
        game = std::make_unique<GameFixture>(dir.Path());
        // Set before the launch, so the service has the language from its start.
        game->env.settings.language = GetParam().language;
        LaunchWith(*game, {Make<LanguageServices>()});
        ASSERT_TRUE(game->RunUntilLoaded(30));
        texts = game->launcher->GetService<LanguageServices>();
        ASSERT_NE(texts, nullptr);
    }
    TempDir dir;
    std::unique_ptr<GameFixture> game;
    LanguageServices* texts = nullptr;
};

// The row has a text in both columns, so a lookup that ignored the setting would fail for one of
// the two languages.
TEST_P(LanguageLookup, PicksTheColumnOfTheGamesLanguage) {
    EXPECT_EQ(texts->GetLanguage("20012"), GetParam().want20012);
    EXPECT_EQ(texts->GetLanguage(20012), GetParam().want20012);
}

TEST_P(LanguageLookup, NumericAndTextKeysAgree) {
    EXPECT_EQ(texts->GetLanguage(10030), texts->GetLanguage("10030"));
    EXPECT_EQ(texts->GetLanguage(10030), GetParam().want10030);
    // A negative number must keep its sign on the way to the text key.
    EXPECT_EQ(texts->GetLanguage(-5), texts->GetLanguage("-5"));
    // Needed besides the comparison above, which two failed lookups would also pass, both being
    // empty.
    EXPECT_FALSE(texts->GetLanguage(-5).empty());
}

TEST_P(LanguageLookup, MissingKeyGivesEmptyTextAndOneError) {
    // Created after SetUp has loaded the table, so it holds the errors of these lookups alone.
    engine::LogCapture log;
    EXPECT_EQ(texts->GetLanguage("99999"), "");
    // Checked before the numeric lookup below, which adds an error of its own.
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "语言表中没有此关键字: 99999"), 1);
    EXPECT_EQ(texts->GetLanguage(10031), "");
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "语言表中没有此关键字: 10031"), 1);
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, LanguageLookup,
                         ::testing::Values(LanguageCase{Language::CN, "视频还没准备好", "金币不够"},
                                           LanguageCase{Language::EN, "No video is ready",
                                                        "Not enough gold"}),
                         [](const ::testing::TestParamInfo<LanguageCase>& info) {
                             // The suffix has to differ between the cases, because the test
                             // framework refuses duplicate names.
                             return info.param.language == Language::CN ? std::string("CN")
                                                                        : std::string("EN");
                         });

// The row exists and only its English text is absent, which counts as an empty text and not as a
// missing key. A caller therefore cannot tell the two apart by the result; only the log differs.
TEST(LanguageLookupColumns, AbsentColumnIsEmptyWithoutAnError) {
    TempDir dir;
    dir.Write("tables/Store_LanguageConfig.json", R"([{"ID": "7", "Chinese": "七"}])");
    GameFixture game(dir.Path());
    game.env.settings.language = Language::EN;
    LaunchWith(game, {Make<LanguageServices>()});
    ASSERT_TRUE(game.RunUntilLoaded(30));
    // Started after the load, so the count of zero speaks for the lookup alone.
    engine::LogCapture log;
    EXPECT_EQ(game.launcher->GetService<LanguageServices>()->GetLanguage(7), "");
    EXPECT_EQ(log.ErrorCount(), 0);
}

}  // namespace
