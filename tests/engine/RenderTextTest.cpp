/*
 * Checks rich-text parsing first, then the font-backed cache that measures, lays out and renders
 * strings. The tag test compares spans of text and colour and needs no font. The layout test
 * derives its widths from measured words, so it doesn't depend on exact glyph sizes. Each cache
 * test builds its own TextCache, so render counts start afresh.
 */
#include <gtest/gtest.h>

#include "engine/render/RichText.h"
#include "engine/render/TextCache.h"

using namespace engine;

namespace {
// Splits 0xRRGGBB into channels from 0 to 1 with full alpha: 0x01FF01 gives red 1/255, green 1 and
// blue 1/255.
Color Hex(uint32_t rgb) {
    return {((rgb >> 16) & 0xFF) / 255.f, ((rgb >> 8) & 0xFF) / 255.f, (rgb & 0xFF) / 255.f, 1};
}
}  // namespace

TEST(RenderText, RichTextTags) {
    struct Case {
        const char* text;
        std::vector<std::pair<std::string, int>> spans;  // text, colour (-1: the label's own)
    };
    // The nested case shows that colours stack: after the inner close tag, "d" goes back to
    // 0x010203 and not to the label's own colour. Tags that aren't understood stay in the text,
    // together with their close tag.
    const Case cases[] = {
        {"plain", {{"plain", -1}}},
        {"<color=#01FF01>12</color>/30", {{"12", 0x01FF01}, {"/30", -1}}},
        {"<color=#FA0C11>3</color>/<color=#01FF01>5</color>", {{"3", 0xFA0C11}, {"/", -1}, {"5", 0x01FF01}}},
        {"a<color=#010203>b<color=#040506>c</color>d</color>e",
         {{"a", -1}, {"b", 0x010203}, {"c", 0x040506}, {"d", 0x010203}, {"e", -1}}},
        {"<color=red>hot</color>", {{"hot", 0xFF0000}}},
        {"x </color> y", {{"x </color> y", -1}}},                      // nothing open: kept as written
        {"<color=#12>bad</color>", {{"<color=#12>bad</color>", -1}}},  // not a colour
        {"<b>bold</b> 1 < 2", {{"<b>bold</b> 1 < 2", -1}}},
        {"<color=#01FF01>unclosed", {{"unclosed", 0x01FF01}}},
        {"背包<color=#FA0C11>满了</color>！", {{"背包", -1}, {"满了", 0xFA0C11}, {"！", -1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto spans = ParseRichText(c.text);
        // This must be fatal, because the loop below indexes both lists with the same i.
        ASSERT_EQ(spans.size(), c.spans.size());
        for (size_t i = 0; i < spans.size(); ++i) {
            EXPECT_EQ(spans[i].text, c.spans[i].first);
            EXPECT_EQ(spans[i].colored, c.spans[i].second >= 0);
            if (c.spans[i].second >= 0) {
                EXPECT_EQ(spans[i].color, Hex(c.spans[i].second));
            }
        }
    }
    // With false as the second argument the tags aren't parsed, so the whole string comes back as
    // the first span.
    EXPECT_EQ(ParseRichText("<color=#01FF01>1</color>", false)[0].text, "<color=#01FF01>1</color>");
    EXPECT_EQ(StripRichText("<color=#01FF01>12</color>/30"), "12/30");
    Color half;
    ASSERT_TRUE(ParseColor("#FFFFFF80", half));
    EXPECT_NEAR(half.a, 128 / 255.f, 1e-6f);
}

TEST(RenderText, LayoutWrapsAtSpacesAndBetweenChineseCharacters) {
    TextCache texts;
    ASSERT_TRUE(texts.HasFont()) << "fonts-wqy-microhei is needed";
    const int px = 32;
    const float word = texts.Measure("shop", px);
    // Room for about two words a line.
    TextLayout l = texts.Layout("sell at the shop", false, px, word * 2.6f);
    ASSERT_GE(l.lines.size(), 2u);
    for (auto& line : l.lines) {
        EXPECT_LE(line.width, word * 2.6f + 1);
        EXPECT_NE(line.runs.back().text.back(), ' ') << "trailing spaces take no room";
    }
    const float han = texts.Measure("满", px);
    TextLayout cn = texts.Layout("背包满了去商店卖掉吧", false, px, han * 4.5f);
    // Ten characters at four and a half per line wrap as 4 + 4 + 2, which makes three lines
    // without a single space.
    EXPECT_EQ(cn.lines.size(), 3u);
    EXPECT_EQ(cn.lines[0].runs[0].text, "背包满了");
    // Colours survive the wrapping, and a line break always breaks.
    TextLayout rich = texts.Layout("<color=#FA0C11>3</color>/5\nok", true, px, 0);
    ASSERT_EQ(rich.lines.size(), 2u);
    ASSERT_EQ(rich.lines[0].runs.size(), 2u);
    EXPECT_TRUE(rich.lines[0].runs[0].colored);
    // The x of a run is counted from the start of its line, so the second run begins where the
    // first one ends.
    EXPECT_FLOAT_EQ(rich.lines[0].runs[1].x, rich.lines[0].runs[0].width);
    EXPECT_EQ(rich.height, rich.lineHeight * 2);
}

TEST(RenderText, RunsAreRenderedOncePerStringAndSize) {
    TextCache texts;
    ASSERT_TRUE(texts.HasFont());
    auto a = texts.Run("Gold 120", 32);
    auto b = texts.Run("Gold 120", 32);
    ASSERT_TRUE(a);
    // Both calls must return the same run, and the counter stays at 1 because the second call
    // draws nothing.
    EXPECT_EQ(a, b);
    EXPECT_EQ(texts.Renders(), 1);
    texts.Run("Gold 120", 40);
    EXPECT_EQ(texts.Renders(), 2) << "another size is another run";
    EXPECT_EQ(texts.Run("", 32), nullptr);
}

TEST(RenderText, MissingFontMeasuresByEstimate) {
    TextCache none("");
    EXPECT_FALSE(none.HasFont());
    EXPECT_GT(none.Measure("abc", 20), 0);
    EXPECT_EQ(none.Run("abc", 20), nullptr);
}
