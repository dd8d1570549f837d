// The larger-text option: a text grows toward the chosen scale only as far as its own rectangle
// holds it, so a larger text never spills over its neighbours.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/TextCache.h"
#include "engine/ui/Text.h"

using namespace engine;

TEST(TextScale, ATextGrowsAsFarAsItsRectangleHoldsItAndNeverShrinks) {
    // Measured by estimate: a Chinese character is as wide as its size, a line 1.2 sizes high.
    TextCache estimate("");
    struct Case {
        const char* what;
        std::string text;
        bool wrap;
        float w, h, scale, expected;
    };
    const Case cases[] = {
        {"room to spare", "设置", false, 400, 100, 1.5f, 1.5f},
        {"held by its width", "设置", false, 100, 100, 1.5f, 1.25f},
        {"held by its height", "设置", false, 400, 55, 1.5f, 1.1f},
        {"already too wide at its own size", "设置设置", false, 100, 100, 1.5f, 1},
        {"wrapped lines held by the height", "设置设置", true, 110, 130, 1.5f, 1.35f},
        {"the normal size", "设置", false, 400, 100, 1, 1},
        {"the middle step", "设置", false, 400, 100, 1.25f, 1.25f},
    };
    for (const Case& c : cases) {
        Text t;
        t.text = c.text;
        t.fontSize = 40;
        t.wrap = c.wrap;
        EXPECT_NEAR(t.FittedTextScale(estimate, c.w, c.h, 1, c.scale), c.expected, 0.001) << c.what;
    }
}

TEST(TextScale, TheFitIsMeasuredInDevicePixels) {
    // The same label on a canvas drawn at half size: its rectangle and its text shrink alike.
    TextCache estimate("");
    Text t;
    t.text = "设置";
    t.fontSize = 40;
    t.wrap = false;
    EXPECT_NEAR(t.FittedTextScale(estimate, 50, 50, 0.5f, 1.5f), 1.25f, 0.001);
}
