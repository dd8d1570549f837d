// The toast: opened on the first text, rising `uptoY` over `duration`, a second text within the
// rise dropped, and the shipped layout.
#include <gtest/gtest.h>

#include "UiTestKit.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/base/UI_NAG.h"

using namespace ui_test;

namespace {

// The tests send texts through ShowNAG and step the frames by hand, reading the toast's text,
// visibility and height between steps. The first text loads the window, so it can be looked up
// after a couple of frames; later texts reach the loaded window at once. Sixty frames make one
// second, half of the rise.
std::string ShownText(UI_NAG& nag) {
    return nag.text->text;
}
// Hiding switches off the text group and not the window, so a hidden toast still has isOpening
// true.
bool Visible(UI_NAG& nag) {
    return nag.textGroup->Owner().ActiveSelf();
}

}  // namespace

TEST(Toast, TheFirstTextOpensTheToastWhichRisesAndHides) {
    WindowGame g;
    g.Start();
    g.RecordPanels();
    engine::LogCapture log;
    g.ui->ShowNAG("背包已满");
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "toast: 背包已满"), 1);
    g.RunFrames(2);
    UI_NAG* nag = g.ui->GetWindows<UI_NAG>();
    ASSERT_NE(nag, nullptr);
    EXPECT_EQ(log.ErrorCount(), 0) << "the shipped layout builds cleanly";
    EXPECT_EQ(nag->Owner().Parent(), g.ui->propRoot.Get()) << "a pop-up: it never becomes the current panel";
    ASSERT_FALSE(g.records.empty());
    EXPECT_EQ(g.records.back().type, UIType::PopUI);
    EXPECT_EQ(ShownText(*nag), "背包已满");
    EXPECT_TRUE(Visible(*nag));
    EXPECT_FLOAT_EQ(nag->endPos.y, 200);

    g.RunFrames(60);  // 1 s of a linear 2 s rise
    // 200 units in 2 s is 100 after one second. A frame moves the toast by about 1.7, so the
    // margin of 6 allows for the few frames spent on loading.
    EXPECT_NEAR(nag->textGroup->anchoredPosition.y, 100, 6);
    // 124 frames have now run since the text was sent, just past the 120 of the rise.
    g.RunFrames(62);
    EXPECT_FALSE(Visible(*nag)) << "hidden when the rise ends";
    EXPECT_TRUE(nag->isOpening) << "nothing closes the toast";
}

TEST(Toast, ASecondTextWithinTheRiseIsDroppedALaterOneShows) {
    WindowGame g;
    g.Start();
    g.ui->ShowNAG("first");
    g.RunFrames(2);
    UI_NAG* nag = g.ui->GetWindows<UI_NAG>();
    ASSERT_NE(nag, nullptr);
    g.RunFrames(60);
    g.ui->ShowNAG("second");
    EXPECT_EQ(ShownText(*nag), "first");
    g.RunFrames(70);
    EXPECT_FALSE(Visible(*nag));
    g.ui->ShowNAG("third");
    EXPECT_EQ(ShownText(*nag), "third") << "shown at once: the toast is registered";
    EXPECT_TRUE(Visible(*nag));
    EXPECT_FLOAT_EQ(nag->textGroup->anchoredPosition.y, 0) << "each toast starts from the centre";
}

TEST(Toast, TwoTextsBeforeTheToastHasLoadedShowOnlyTheFirst) {
    WindowGame g;
    g.Start();
    g.ui->ShowNAG("one");
    // Sent while the window is still loading. The single child below shows that no second toast
    // was made for it.
    g.ui->ShowNAG("two");
    g.RunFrames(2);
    UI_NAG* nag = g.ui->GetWindows<UI_NAG>();
    ASSERT_NE(nag, nullptr);
    EXPECT_EQ(ShownText(*nag), "one");
    EXPECT_EQ(g.ui->propRoot->ChildCount(), 1u);
}

TEST(Toast, WithoutItsLayoutTheTextStillReachesTheLog) {
    WindowGame g;
    // The layout is removed before the start, so the game never sees it.
    std::filesystem::remove(std::filesystem::path(g.content.Path()) / "ui" / "UI_NAG.json");
    g.Start();
    engine::LogCapture log;
    g.ui->ShowNAG("no layout");
    g.RunFrames(3);
    EXPECT_EQ(log.Count("toast: no layout"), 1);
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_EQ(g.ui->GetWindows<UI_NAG>(), nullptr);
}
