// Where a pointer's edge arrow stands for a target off the screen: on the line from the screen's
// centre toward it, inside the border by the margin, on the edge it leaves by; a target on the
// screen needs no edge arrow.
#include <gtest/gtest.h>

#include "ui/PointerCaption.h"

using Edge = PointerCaption::Edge;

TEST(PointerCaptionEdge, TheArrowStandsAtTheEdgeTowardTheTarget) {
    const engine::Vec2 screen{1280, 720}, arrow{100, 100};
    const float margin = 10;
    struct Case {
        const char* what;
        engine::Vec2 target;
        Edge edge;
        engine::Vec2 centre;
    };
    const Case cases[] = {
        {"on the screen", {640, 100}, Edge::None, {640, 100}},
        {"straight left", {-500, 360}, Edge::Left, {60, 360}},
        {"straight right", {3000, 360}, Edge::Right, {1220, 360}},
        {"straight up", {640, 2000}, Edge::Top, {640, 660}},
        {"straight down", {640, -50}, Edge::Bottom, {640, 60}},
        // From the centre (640, 360) toward (1920, 1080), d = (1280, 720): the top border (300
        // away) is met at t = 0.417, before the right one (580 away) at t = 0.453.
        {"up and right, the top first", {1920, 1080}, Edge::Top, {640 + 1280 * (300.f / 720), 660}},
        {"far down the left", {-2000, -100}, Edge::Left, {60, 360 - 460 * (580.f / 2640)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Vec2 at;
        EXPECT_EQ(PointerCaption::EdgePlace(c.target, screen, arrow, margin, at), c.edge);
        EXPECT_NEAR(at.x, c.centre.x, 0.01f);
        EXPECT_NEAR(at.y, c.centre.y, 0.01f);
        if (c.edge != Edge::None) {
            EXPECT_GE(at.x - arrow.x / 2, margin - 0.01f);
            EXPECT_LE(at.x + arrow.x / 2, screen.x - margin + 0.01f);
            EXPECT_GE(at.y - arrow.y / 2, margin - 0.01f);
            EXPECT_LE(at.y + arrow.y / 2, screen.y - margin + 0.01f);
        }
    }
}
