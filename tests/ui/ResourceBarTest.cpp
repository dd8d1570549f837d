// The resource bar: placed in the scene and opened at start, gold, wood and stone from the record,
// refreshed by the resource stream while open.
#include <gtest/gtest.h>

#include "ControlMenuTestKit.h"

using namespace hud_test;

namespace {

std::vector<std::string> BarTexts(const UI_ResourceBar& bar) {
    std::vector<std::string> out;
    for (const auto& label : bar.userResourceTexts) out.push_back(label ? label->text : "<none>");
    return out;
}
using Texts = std::vector<std::string>;

}  // namespace

TEST(ResourceBar, OpensAtStartWithTheRecordsAmounts) {
    HudGame h;
    h.Start();
    ASSERT_NE(h.bar, nullptr);
    EXPECT_TRUE(h.bar->isOpening);
    EXPECT_EQ(h.bar->uIType, UIType::PopUI) << "never the current panel, so the HUD keeps its joystick";
    ASSERT_EQ(h.bar->userResourceTexts.size(), 3u);
    EXPECT_EQ(BarTexts(*h.bar), (Texts{"10", "0", "0"})) << "a new record starts with 10 gold";
}

TEST(ResourceBar, FollowsTheResourceStreamWhileOpen) {
    HudGame h;
    h.Start();
    ASSERT_NE(h.bar, nullptr);
    // The test runs no frames between a change and its check, so the labels must be updated within
    // the call itself.
    h.user->UtilityCurvesResources(25, UserResourcesType::Wood);
    h.user->UtilityCurvesResources(7, UserResourcesType::Stone);
    EXPECT_EQ(BarTexts(*h.bar), (Texts{"10", "25", "7"}));
    // Spending 11 of 10 gold is refused whole: the call returns false and the amount is not
    // clamped to 0.
    EXPECT_FALSE(h.user->UtilityCurvesResources(-11, UserResourcesType::Gold));
    EXPECT_EQ(BarTexts(*h.bar), (Texts{"10", "25", "7"})) << "a refused spend changes nothing";
    ASSERT_TRUE(h.user->OnCollectItem(h.Item(0), 90));
    EXPECT_EQ(BarTexts(*h.bar), (Texts{"100", "25", "7"})) << "collected coins count at once";

    h.g.ui->CloseWindows<UI_ResourceBar>();
    // The record drops from 100 to 60 here while the closed bar's labels still read 100.
    h.user->UtilityCurvesResources(-40, UserResourcesType::Gold);
    EXPECT_EQ(BarTexts(*h.bar), (Texts{"100", "25", "7"})) << "closed, it does not listen";
    // Nothing changes after this, so opening itself must bring the labels up to date, in the same
    // window object.
    h.g.ui->OpenWindows<UI_ResourceBar>();
    EXPECT_EQ(BarTexts(*h.bar), (Texts{"60", "25", "7"}));
}
