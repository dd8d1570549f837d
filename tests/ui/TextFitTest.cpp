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

namespace {

// The screen's pixel size matters: a small window draws each font at fewer pixels, where rounding
// makes a text wider than at 1920 x 1080 (the stick hint in a portrait window, in Chinese).
TEST(TextFit, EveryLanguageRowFitsItsWidgetAtEveryWindowShape) {
    for (const text_fit::Shape& shape : text_fit::WindowShapes()) {
        SCOPED_TRACE(shape.name);
        for (const text_fit::Overflow& o : text_fit::FindTextOverflows(1.0f, shape)) ADD_FAILURE() << o;
    }
}

// Every text as drawn at each text size and window shape stays clear of the keycaps and of the
// plates of other labels (count pills, badges, other buttons).
TEST(TextFit, NoTextRunsUnderAKeycapOrAPlateAtAnyTextSizeOrWindowShape) {
    for (const float scale : {1.0f, 1.25f, 1.5f})
        for (const text_fit::Shape& shape : text_fit::WindowShapes()) {
            SCOPED_TRACE(std::string(shape.name) + " at " + std::to_string(scale));
            for (const text_fit::Overflow& o : text_fit::FindCoveredTexts(scale, shape)) ADD_FAILURE() << o;
            EXPECT_GT(text_fit::MeasuredCount(), 500) << "the check measured almost nothing";
        }
}

}  // namespace

namespace {

// The check finds the faults players met: a keycap over a button's own label at 150 % (the
// label's rectangle reaching up under the key hint, as "English" did), "Wood" running under its
// count pill in the unlock window, a subtitle cut at the screen's edge, and a plate drawn
// without its middle. Each is put into a copy of the shipped content.
TEST(TextFit, TheCoverCheckFindsKeycapsPillsScreenEdgesAndPlatesWithoutAMiddle) {
    struct Case {
        const char* file;
        std::string from, to;
        float scale;
        const char* widget;  ///< part of the report's widget
        const char* under;   ///< part of what it runs under
    };
    const std::vector<Case> cases = {
        {"ui/UI_SettingMenu.json",
         R"("sizeDelta": [-24, 0],
                      "anchoredPosition": [0, 4]
                    },
                    {
                      "type": "Text",
                      "fontSize": 40,
                      "alignment": "MiddleCenter",
                      "color": "#5A3E2B",
                      "wrap": false
                    },
                    {
                      "type": "LanguageText",
                      "languageID": 10082)",
         R"("sizeDelta": [-24, 60],
                      "anchoredPosition": [0, 30]
                    },
                    {
                      "type": "Text",
                      "fontSize": 40,
                      "alignment": "MiddleCenter",
                      "color": "#5A3E2B",
                      "wrap": false
                    },
                    {
                      "type": "LanguageText",
                      "languageID": 10082)",
         1.5f, "UI_SettingMenu: Label", "keycap of Panel/LanguageRow/enButton"},
        {"ui/UI_UnLockBuilding.json",
         R"("sizeDelta": [120, 80]
                    },
                    {"type": "Text", "fontSize": 40, "alignment": "MiddleLeft", "color": "#5A3E2B", "wrap": false},
                    {"type": "LanguageText", "languageID": 1})",
         R"("sizeDelta": [300, 80]
                    },
                    {"type": "Text", "fontSize": 40, "alignment": "MiddleLeft", "color": "#5A3E2B", "wrap": false},
                    {"type": "LanguageText", "languageID": 1})",
         1.5f, "UI_UnLockBuilding: desText", "plate Panel/itemRoot/WoodLine/CostBack"},
        {"templates/AdvertOverlay.json", R"("anchoredPosition": [0, -270], "sizeDelta": [1200, 64]})",
         R"("anchoredPosition": [-1000, -270], "sizeDelta": [1200, 64]})", 1.0f, "AdvertOverlay: Subtitle",
         "screen's edge"},
        {"ui/UI_ControlMenu.json", R"("border": [56, 40, 56, 40])", R"("border": [56, 56, 56, 56])", 1.0f,
         "UI_ControlMenu: Text", "plate StickHint, drawn without its middle"},
    };
    const text_fit::Shape portrait = text_fit::WindowShapes()[4];
    ASSERT_EQ(std::string(portrait.name), "Portrait9x16");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        TempDir content;
        content.CopyShippedContent();
        std::string layout = ui_test::ReadShipped(c.file);
        ASSERT_NE(layout.find(c.from), std::string::npos);
        layout.replace(layout.find(c.from), c.from.size(), c.to);
        content.Write(c.file, layout);
        EXPECT_TRUE(text_fit::FindCoveredTexts(c.scale, portrait).empty()) << "the shipped content is clean";
        bool found = false;
        for (const text_fit::Overflow& o : text_fit::FindCoveredTexts(c.scale, portrait, content.Path()))
            if (o.widget.find(c.widget) != std::string::npos && o.under.find(c.under) != std::string::npos)
                found = true;
        EXPECT_TRUE(found) << "not found: " << c.widget << " under " << c.under;
    }
}

}  // namespace

namespace {

// Seen at 150 % in a portrait window in Chinese: the goal line wrapped leaving "树" alone on its
// second line. At every text size and window shape, in both languages, each goal line shows on
// one line where the room the line may take holds it, and wraps into even lines where it does not.
TEST(TextFit, TheGoalLineTakesOneLineWhereItFitsAndEvenLinesWhereNot) {
    for (const float scale : {1.0f, 1.25f, 1.5f})
        for (const text_fit::Shape& shape : text_fit::WindowShapes()) {
            SCOPED_TRACE(std::string(shape.name) + " at " + std::to_string(scale));
            for (const text_fit::Overflow& o : text_fit::FindUnevenGoalLines(scale, shape))
                ADD_FAILURE() << o;
            EXPECT_GT(text_fit::MeasuredCount(), 100) << "the check measured almost nothing";
        }
}

}  // namespace
