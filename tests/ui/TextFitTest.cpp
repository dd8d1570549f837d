// Every language row a widget shows fits that widget, in Chinese and English, with the game's
// font: at the layouts' own text size here (a larger-text option runs the same check per step).
#include <gtest/gtest.h>

#include "TextFit.h"
#include "UiTestKit.h"

namespace {

TEST(TextFit, EveryLanguageRowFitsItsWidgetInBothLanguages) {
    const std::vector<text_fit::Overflow> overflows = text_fit::FindTextOverflows(1.0f);
    for (const text_fit::Overflow& o : overflows) ADD_FAILURE() << o;
    EXPECT_GT(text_fit::MeasuredCount(), 500) << "the check measured almost nothing";
}

// The check itself: a toast made too long and a label's key missing from its list are found.
TEST(TextFit, ALongToastAndAStaleWidgetPathAreReported) {
    TempDir content;
    content.CopyShippedContent();
    std::string table = ui_test::ReadShipped("tables/Store_LanguageConfig.json");
    const std::string shortToast = R"("English": "A new island is open!")";
    ASSERT_NE(table.find(shortToast), std::string::npos);
    table.replace(table.find(shortToast), shortToast.size(),
                  R"("English": "A brand new island has just opened for you out there!")");
    content.Write("tables/Store_LanguageConfig.json", table);
    std::string nag = ui_test::ReadShipped("ui/UI_NAG.json");
    const std::string label = R"({"name": "Text",)";
    ASSERT_NE(nag.find(label), std::string::npos);
    nag.replace(nag.find(label), label.size(), R"({"name": "Label",)");
    content.Write("ui/UI_NAG.json", nag);

    const std::vector<text_fit::Overflow> overflows = text_fit::FindTextOverflows(1.0f, content.Path());
    std::vector<std::string> said;
    for (const text_fit::Overflow& o : overflows) {
        std::ostringstream line;
        line << o;
        said.push_back(line.str());
    }
    ASSERT_EQ(said.size(), 1u) << ::testing::PrintToString(said);
    EXPECT_NE(said[0].find("ui/UI_NAG: TextGroup/Text"), std::string::npos) << said[0];
    EXPECT_NE(said[0].find("out of date"), std::string::npos) << said[0];

    // With the label back, the long toast is the one overflow, and a larger text finds more.
    content.Write("ui/UI_NAG.json", ui_test::ReadShipped("ui/UI_NAG.json"));
    const std::vector<text_fit::Overflow> again = text_fit::FindTextOverflows(1.0f, content.Path());
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].key, "20002");
    EXPECT_EQ(again[0].language, "English");
    EXPECT_GT(again[0].need, again[0].room);
    EXPECT_GT(text_fit::FindTextOverflows(1.5f, content.Path()).size(), again.size());
}

}  // namespace
