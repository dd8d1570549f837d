// The window manager: opening (registered and loaded by key), closing, the current-window
// records, the lifetime sweep, failed layouts, the loading mask, the roots and the tablet check.
#include <gtest/gtest.h>

#include "UiTestKit.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace ui_test;

namespace {

using Calls = std::vector<std::string>;

// Builds one expected record. The tests compare whole vectors of these, so an extra, missing or
// reordered publication fails as surely as a wrong field.
UIPanelInfo Record(UIType type, const char* name, bool open, bool active) {
    return {type, name, open, active};
}

// Counts direct children only, not deeper descendants. The tests expect exactly 1, which shows
// that a window was neither lost nor built twice under its root.
int ChildrenNamed(const engine::SceneObject& root, const std::string& name) {
    int n = 0;
    for (auto& c : root.Children()) n += c->Name() == name ? 1 : 0;
    return n;
}

}  // namespace

// --- opening ----------------------------------------------------------------------------------

TEST(UIManagerOpen, AFreshlyLoadedWindowReachesItsOpenerAfterInitAndBeforeOnOpen) {
    WindowGame g;
    g.Start();
    ASSERT_TRUE(g.loaded);
    g.RecordPanels();

    UI_TestBase* got = nullptr;
    // The callback writes to the same journal as the window's own Init and OnOpen, so one list
    // comparison proves the order of all three.
    g.ui->OpenWindowsAsync<UI_TestBase>().Subscribe([&](UI_TestBase* const& w) {
        gJournal.push_back("opener");
        got = w;
        EXPECT_FALSE(w->isOpening) << "not open yet while the opener configures it";
    });
    EXPECT_EQ(got, nullptr) << "layouts load asynchronously, never inside the call";
    EXPECT_EQ(g.ui->LoadsInFlight(), 1);
    g.RunFrames(3);
    // Stops the test here if the load never finished, because `got` is dereferenced below.
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(gJournal, (Calls{"UI_TestBase:Init", "opener", "UI_TestBase:OnOpen"}));
    EXPECT_EQ(g.ui->GetWindows<UI_TestBase>(), got);
    EXPECT_EQ(g.records, (std::vector<UIPanelInfo>{Record(UIType::BaseUI, "UI_TestBase", true, true)}));
    EXPECT_EQ(g.ui->GetCurrentPanel(), got);
    EXPECT_EQ(g.ui->GetCurrentPanelName(), "UI_TestBase");
    EXPECT_EQ(got->PanelRect()->anchoredPosition, (engine::Vec2{0, 0}));
}

TEST(UIManagerOpen, ARegisteredWindowReachesItsOpenerBeforeOnOpenAtOnce) {
    WindowGame g;
    g.Start();
    UI_TestBase* w = g.Open<UI_TestBase>();
    ASSERT_NE(w, nullptr);
    g.ui->CloseWindows<UI_TestBase>();
    // Drops the entries of the first load, so the list below covers only the second opening. It
    // has no Init: a registered window is not initialised again.
    gJournal.clear();
    g.RecordPanels();

    UI_TestBase* again = nullptr;
    // No frame runs between this request and the checks, which is what proves that a registered
    // window is served inside the call.
    g.ui->OpenWindowsAsync<UI_TestBase>().Subscribe([&](UI_TestBase* const& x) {
        gJournal.push_back("opener");
        again = x;
    });
    EXPECT_EQ(again, w) << "served from the registry in the same call";
    EXPECT_EQ(gJournal, (Calls{"opener", "UI_TestBase:OnOpen"}));
    EXPECT_EQ(g.records, (std::vector<UIPanelInfo>{Record(UIType::BaseUI, "UI_TestBase", true, true)}));
    EXPECT_TRUE(w->isOpening);
}

TEST(UIManagerOpen, ReopeningAnOpenWindowRenewsItsSubscriptionsAndRepublishesWithoutMoving) {
    WindowGame g;
    g.Start();
    UI_TestBase* a = g.Open<UI_TestBase>();
    UI_TestOther* b = g.Open<UI_TestOther>();
    ASSERT_TRUE(a && b);
    EXPECT_EQ(g.ui->GetCurrentPanel(), b);
    // One subscription per open window. Reopening the first must drop one and make one, 2 - 1 + 1
    // = 2; without the drop the count below would be 3.
    EXPECT_EQ(gProbe.SubscriberCount(), 2u);
    const int indexBefore = a->Owner().SiblingIndex();
    g.RecordPanels();
    gJournal.clear();

    g.ui->OpenWindows<UI_TestBase>();
    EXPECT_EQ(gJournal, (Calls{"UI_TestBase:OnOpen"}));
    EXPECT_EQ(gProbe.SubscriberCount(), 2u) << "the old subscriptions were dropped, new ones made";
    EXPECT_EQ(a->Owner().SiblingIndex(), indexBefore) << "an open window is not moved to the top again";
    // The record published for the reopened window says active, yet the current panel stays the
    // window opened last. Code that listens to the records must not take the two for the same
    // thing.
    EXPECT_EQ(g.ui->GetCurrentPanel(), b);
    EXPECT_EQ(g.records, (std::vector<UIPanelInfo>{Record(UIType::BaseUI, "UI_TestBase", true, true)}));
}

TEST(UIManagerOpen, TwoRequestsWhileLoadingShareTheOneWindow) {
    WindowGame g;
    g.Start();
    g.RecordPanels();
    UI_TestBase* first = nullptr;
    UI_TestBase* second = nullptr;
    // Both requests are made before any frame runs, so the second arrives while the first load is
    // still in flight and joins it instead of starting another.
    g.ui->OpenWindowsAsync<UI_TestBase>().Subscribe([&](UI_TestBase* const& w) {
        gJournal.push_back("opener 1");
        first = w;
    });
    g.ui->OpenWindowsAsync<UI_TestBase>().Subscribe([&](UI_TestBase* const& w) {
        gJournal.push_back("opener 2");
        second = w;
    });
    EXPECT_EQ(g.ui->LoadsInFlight(), 1) << "one load per class";
    g.RunFrames(3);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(second, first);
    EXPECT_EQ(ChildrenNamed(*g.ui->baseRoot, "UI_TestBase"), 1);
    // Init runs once for the shared instance, but each request completes its own opener and OnOpen
    // pair in turn. The second pair reopens a window that is already open, hence two OnOpen calls
    // and two records.
    EXPECT_EQ(gJournal, (Calls{"UI_TestBase:Init", "opener 1", "UI_TestBase:OnOpen", "opener 2",
                               "UI_TestBase:OnOpen"}));
    EXPECT_EQ(g.records.size(), 2u);
}

TEST(UIManagerOpen, WindowsGoUnderTheRootOfTheirType) {
    WindowGame g;
    g.Start();
    UI_TestPop* pop = g.Open<UI_TestPop>();
    UI_TestGuide* guide = g.Open<UI_TestGuide>();
    UI_TestMain* main = g.Open<UI_TestMain>();
    ASSERT_TRUE(pop && guide && main);
    EXPECT_EQ(pop->Owner().Parent(), g.ui->propRoot.Get());
    EXPECT_EQ(guide->Owner().Parent(), g.ui->guideRoot.Get());
    // A MainUI window shares the base root with BaseUI windows; pop-up and guide windows have
    // roots of their own.
    EXPECT_EQ(main->Owner().Parent(), g.ui->baseRoot.Get());
    EXPECT_EQ(g.ui->GetCurrentPanel(), main) << "only base-root windows are the current panel";
}

TEST(UIManagerOpen, AnOpenerThatLeftBeforeTheLoadEndedLeavesTheWindowRegisteredAndClosed) {
    WindowGame g;
    g.Start();
    bool called = false;
    engine::rx::Subscription s =
        g.ui->OpenWindowsAsync<UI_TestBase>().Subscribe([&](UI_TestBase* const&) { called = true; });
    // Disposing drops only the callback, not the load. The window still arrives and is registered,
    // but with no opener left it is not opened.
    s.Dispose();
    g.RunFrames(3);
    EXPECT_FALSE(called);
    UI_TestBase* w = g.ui->GetWindows<UI_TestBase>();
    ASSERT_NE(w, nullptr) << "not an orphan that a later open would duplicate";
    EXPECT_FALSE(w->isOpening);
    EXPECT_EQ(ChildrenNamed(*g.ui->baseRoot, "UI_TestBase"), 1);
}

TEST(UIManagerOpen, GetWindowsNeverLoads) {
    WindowGame g;
    g.Start();
    EXPECT_EQ(g.ui->GetWindows<UI_TestBase>(), nullptr);
    // Gives a load wrongly started by the lookup time to finish, so that it would show up as a
    // child of the base root.
    g.RunFrames(3);
    EXPECT_EQ(g.ui->LoadsInFlight(), 0);
    EXPECT_EQ(g.ui->baseRoot->ChildCount(), 0u);
}

// --- closing ----------------------------------------------------------------------------------

TEST(UIManagerClose, ClosingMovesOffScreenToTheBottomAndPublishesTheClosedThenTheTopWindow) {
    WindowGame g;
    g.Start();
    // The HUD is opened first so that it lies beneath and becomes the top window again when the
    // other one closes.
    UI_TestMain* hud = g.Open<UI_TestMain>();
    UI_TestBase* w = g.Open<UI_TestBase>();
    ASSERT_TRUE(hud && w);
    g.RecordPanels();

    // The result is the new top window seen as the class asked for, so it is null whenever that
    // window is of another class, not only when no window is left. Callers must check it.
    UI_TestBase* top = g.ui->CloseWindows<UI_TestBase>();
    EXPECT_EQ(top, nullptr) << "the window now on top is the HUD, not a UI_TestBase";
    EXPECT_FALSE(w->isOpening);
    // Both windows are children of the base root, so index 0 puts the closed one beneath the HUD.
    EXPECT_EQ(w->Owner().SiblingIndex(), 0);
    EXPECT_EQ(w->PanelRect()->anchoredPosition, (engine::Vec2{1920 * 1.5f, 0}));
    EXPECT_EQ(g.records, (std::vector<UIPanelInfo>{Record(UIType::BaseUI, "UI_TestBase", false, false),
                                                   Record(UIType::MainUI, "UI_TestMain", true, true)}));
    EXPECT_EQ(g.ui->GetCurrentPanel(), hud);
    // `panelInfo` keeps the last record published, which after a close is that of the uncovered
    // window and not of the closed one.
    EXPECT_EQ(g.ui->panelInfo, g.records.back());

    // The closed window does not catch touches where it used to be.
    EXPECT_FALSE(w->PanelRect()->ScreenRect().Contains({960, 540}));
}

TEST(UIManagerClose, ClosedWindowsSitOffScreenWhateverTheScreenSize) {
    // 1.5 screen widths in canvas units: on a small window (scale 1/3) the window is still out of view.
    WindowGame g(640, 360);
    g.Start();
    UI_TestBase* w = g.Open<UI_TestBase>();
    ASSERT_NE(w, nullptr);
    g.ui->CloseWindows<UI_TestBase>();
    // The closed position is 1920 * 1.5 = 2880 canvas units. At scale 1/3 that moves the window by
    // 960 pixels, beyond the 640 pixel screen.
    const engine::UiRect r = w->PanelRect()->ScreenRect();
    EXPECT_GE(r.x, 640.f) << "left edge at " << r.x;
}

TEST(UIManagerClose, AnUnregisteredClassLogsItsNameAndDoesNothingElse) {
    WindowGame g;
    g.Start();
    g.RecordPanels();
    engine::LogCapture log;
    EXPECT_EQ(g.ui->CloseWindows<UI_TestBase>(), nullptr);
    // The two counts together say that this message is the only error: one line with the class
    // name, and one error in all.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "UI_TestBase 此字段UI没有在字典中存在"), 1);
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_TRUE(g.records.empty());
}

// --- lifetime ---------------------------------------------------------------------------------

TEST(UIManagerLifetime, AClosedBaseWindowIsReleasedAfterItsLifetimeAndLoadsAgainWithInit) {
    WindowGame g;
    g.Start();
    UI_TestBase* w = g.Open<UI_TestBase>();
    ASSERT_NE(w, nullptr);
    // 300 seconds is more than twice the lifetime of 120 that the steps below show, so a countdown
    // on an open window would have released it by now.
    g.AdvanceSeconds(300);
    EXPECT_EQ(g.ui->GetWindows<UI_TestBase>(), w) << "an open window never counts down";

    g.ui->CloseWindows<UI_TestBase>();
    g.AdvanceSeconds(60);
    g.ui->OpenWindows<UI_TestBase>();   // reopening stops the countdown...
    g.ui->CloseWindows<UI_TestBase>();  // ...and closing restarts it from the full lifetime
    // 60 + 119 = 179 seconds have passed since the first close, more than the full 120. The window
    // is still here only because the second close began a new countdown, which now has 1 second
    // left.
    g.AdvanceSeconds(119);
    ASSERT_EQ(g.ui->GetWindows<UI_TestBase>(), w);
    EXPECT_EQ(w->currentLifeTime, 1);

    // The Ref turns false once its object is gone, so it can be tested after the release. The raw
    // pointer `w` dangles from then on and must not be dereferenced.
    engine::Ref<UI_TestBase> ref(w);
    g.AdvanceSeconds(1);
    EXPECT_EQ(g.ui->GetWindows<UI_TestBase>(), nullptr);
    EXPECT_FALSE(ref) << "the instance is released";
    EXPECT_EQ(g.ui->baseRoot->ChildCount(), 0u);

    gJournal.clear();
    UI_TestBase* again = g.Open<UI_TestBase>();
    ASSERT_NE(again, nullptr);
    // A second Init shows that this is a new instance built from the layout, not the old one taken
    // up again.
    EXPECT_EQ(gJournal, (Calls{"UI_TestBase:Init", "opener", "UI_TestBase:OnOpen"}));
}

TEST(UIManagerLifetime, AMainWindowIsNeverReleased) {
    WindowGame g;
    g.Start();
    UI_TestMain* hud = g.Open<UI_TestMain>();
    ASSERT_NE(hud, nullptr);
    g.ui->CloseWindows<UI_TestMain>();
    g.AdvanceSeconds(1000);
    EXPECT_EQ(g.ui->GetWindows<UI_TestMain>(), hud);
    // The remaining time is still the full lifetime after 1000 seconds closed, so the countdown
    // does not run at all for a window of this type.
    EXPECT_EQ(hud->currentLifeTime, hud->lifeTime);
}

TEST(UIManagerLifetime, TheLifetimeComesFromTheLayout) {
    WindowGame g;
    // The window's own component carries the lifetime, 5 seconds here. Checking at 4 and at 5 pins
    // the release to the exact second.
    g.content.Write("ui/UI_TestBase.json", R"({"name": "UI_TestBase", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "UI_TestBase", "lifeTime": 5}]})");
    g.Start();
    ASSERT_NE(g.Open<UI_TestBase>(), nullptr);
    g.ui->CloseWindows<UI_TestBase>();
    g.AdvanceSeconds(4);
    EXPECT_NE(g.ui->GetWindows<UI_TestBase>(), nullptr);
    g.AdvanceSeconds(1);
    EXPECT_EQ(g.ui->GetWindows<UI_TestBase>(), nullptr);
}

// --- failed layouts and the mask ----------------------------------------------------------------

TEST(UIManagerLoad, AMissingLayoutLogsOneErrorWithKeyAndFileAndOpensNothing) {
    WindowGame g;
    g.Start();
    g.RecordPanels();
    engine::LogCapture log;
    bool called = false;
    // `called` is captured by reference and checked twice: after the failed load, and again after
    // a later load of the same class succeeds.
    g.ui->OpenWindowsAsync<UI_TestMissing>().Subscribe([&](UI_TestMissing* const&) { called = true; });
    EXPECT_TRUE(g.ui->loadingMaskImage->raycastTarget) << "touches are blocked while it loads";
    g.RunFrames(5);
    EXPECT_FALSE(called);
    ASSERT_EQ(log.ErrorCount(), 1);
    const std::string line = log.Lines()[0].text;
    EXPECT_NE(line.find("UI_TestMissing"), std::string::npos) << line;
    EXPECT_NE(line.find("ui/UI_TestMissing.json"), std::string::npos) << line;
    EXPECT_FALSE(g.ui->loadingMaskImage->raycastTarget) << "the mask is released";
    EXPECT_FALSE(g.ui->loadingMaskTextObject->ActiveSelf());
    EXPECT_EQ(g.ui->LoadsInFlight(), 0);
    EXPECT_TRUE(g.records.empty());
    EXPECT_EQ(g.ui->GetWindows<UI_TestMissing>(), nullptr);

    // The layout arrives later: the next request opens it; the dropped opener stays dropped.
    g.content.Write("ui/UI_TestMissing.json", WindowLayout("UI_TestMissing", "BaseUI"));
    // A failed load is not remembered: the new request reads the file again. It brings its own
    // opener, and the first one is not called even now.
    EXPECT_NE(g.Open<UI_TestMissing>(), nullptr);
    EXPECT_FALSE(called);
}

namespace {
// `name` becomes part of the test's name, so it must be unique in the list and hold only letters,
// digits and underscores.
struct BrokenLayoutCase {
    const char* name;
    const char* layout;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// struct. Without it a failure would print the raw bytes of the two pointers.
void PrintTo(const BrokenLayoutCase& c, std::ostream* os) {
    *os << c.name;
}
class UIManagerBrokenLayout : public ::testing::TestWithParam<BrokenLayoutCase> {};
}  // namespace

TEST_P(UIManagerBrokenLayout, NamesKeyAndFileAndOpensNothing) {
    WindowGame g;
    g.content.Write("ui/UI_TestBroken.json", GetParam().layout);
    g.Start();
    engine::LogCapture log;
    bool called = false;
    g.ui->OpenWindowsAsync<UI_TestBroken>().Subscribe([&](UI_TestBroken* const&) { called = true; });
    g.RunFrames(5);
    EXPECT_FALSE(called);
    // At least one, not exactly one: the cases break the layout in different ways and may log
    // further errors. The loop below then asks for a single line that holds both the key and the
    // file.
    EXPECT_GE(log.ErrorCount(), 1);
    bool named = false;
    for (auto& l : log.Lines())
        named = named || (l.text.find("UI_TestBroken") != std::string::npos &&
                          l.text.find("ui/UI_TestBroken.json") != std::string::npos);
    EXPECT_TRUE(named) << "an error names the key and the file";
    EXPECT_EQ(g.ui->GetWindows<UI_TestBroken>(), nullptr);
    EXPECT_FALSE(g.ui->loadingMaskImage->raycastTarget);
    EXPECT_EQ(g.ui->GetCurrentPanel(), nullptr);
    EXPECT_EQ(g.ui->baseRoot->ChildCount(), 0u) << "the half-built layout is gone";
}

// The cases go from text that does not parse, through valid JSON of the wrong shape, to layouts
// that have no window component or that of another class.
INSTANTIATE_TEST_SUITE_P(
    Layouts, UIManagerBrokenLayout,
    ::testing::Values(BrokenLayoutCase{"NotJson", R"({"name": "UI_TestBroken", )"},
                      BrokenLayoutCase{"NotAnObject", R"([1, 2, 3])"},
                      BrokenLayoutCase{"NoWindowComponent",
                                       R"({"name": "UI_TestBroken", "components": [{"type": "Image"}]})"},
                      BrokenLayoutCase{
                          "AnotherWindowClass",
                          R"({"name": "UI_TestBroken", "components": [{"type": "UI_TestBase"}]})"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UIManagerLoad, TheMaskBlocksTouchesAndShowsItsTextOnlyWhileLoading) {
    WindowGame g;
    // Caption and language are set before Start, because the label is checked right after it,
    // before any window is asked for.
    g.game->env.settings.loadingCaptionEN = "Loading...";
    g.game->env.settings.language = Language::EN;
    g.Start();
    engine::EventSystem& events = g.front->events();
    EXPECT_FALSE(events.IsPointerOverWidget(engine::Vec2{960, 540}));
    EXPECT_EQ(g.ui->maskLoadingText->text, "Loading...") << "the caption in the game's language";

    g.ui->OpenWindows<UI_TestBase>();
    EXPECT_TRUE(events.IsPointerOverWidget(engine::Vec2{960, 540}));
    // A point near the corner shows that the mask covers the screen to its edge and not just the
    // middle.
    EXPECT_TRUE(events.IsPointerOverWidget(engine::Vec2{3, 3}));
    EXPECT_TRUE(g.ui->loadingMaskTextObject->ActiveSelf());
    EXPECT_TRUE(g.ui->loadingMask->ActiveSelf());
    g.RunFrames(3);
    EXPECT_FALSE(events.IsPointerOverWidget(engine::Vec2{960, 540}));
    EXPECT_FALSE(g.ui->loadingMaskTextObject->ActiveSelf());
    // Blocking is switched by the image's raycastTarget and by the text object. Code that wants to
    // know whether the mask blocks touches must not ask whether the mask object is active.
    EXPECT_TRUE(g.ui->loadingMask->ActiveSelf()) << "the mask object itself stays active";
}

TEST(UIManagerLoad, TheMaskStaysUntilTheLastOfSeveralLoadsEnds) {
    WindowGame g;
    g.Start();
    g.ui->OpenWindows<UI_TestBase>();
    // This load fails while the other succeeds. Both must lower the count, 2 to 0, or the mask
    // would block touches for good.
    g.ui->OpenWindows<UI_TestMissing>();
    EXPECT_EQ(g.ui->LoadsInFlight(), 2);
    g.RunFrames(3);
    EXPECT_EQ(g.ui->LoadsInFlight(), 0);
    EXPECT_FALSE(g.ui->loadingMaskImage->raycastTarget);
}

// --- start-up ---------------------------------------------------------------------------------

TEST(UIManagerStart, WindowsPlacedInTheSceneAreInitialisedOpenedRegisteredAndAnnounced) {
    WindowGame g;
    UI_TestMain* placed = nullptr;
    // The window is placed while the scene is built, before the manager starts. No layout is read
    // for it, so its type and open flag are set by hand.
    g.Launch({Make<InputService>()}, [&](engine::Scene& scene) {
        engine::SceneObject* base = scene.Find("BaseRoot");
        ASSERT_NE(base, nullptr);
        engine::SceneObject& o = base->CreateChild("UI_TestMain");
        placed = &o.AddComponent<UI_TestMain>();
        placed->uIType = UIType::MainUI;
        placed->isOpening = true;
    });
    // Recording and log capture begin between Launch and RunUntilLoaded, so they catch what
    // start-up itself publishes and logs.
    g.RecordPanels();
    engine::LogCapture log;
    ASSERT_TRUE(g.game->RunUntilLoaded());
    EXPECT_EQ(gJournal, (Calls{"UI_TestMain:Init", "UI_TestMain:OnOpen"}));
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "初始化UI: UI_TestMain"), 1);
    EXPECT_EQ(g.ui->GetWindows<UI_TestMain>(), placed);
    EXPECT_EQ(g.records, (std::vector<UIPanelInfo>{Record(UIType::MainUI, "UI_TestMain", true, true)}));
    EXPECT_EQ(placed->PanelRect()->anchoredPosition, (engine::Vec2{0, 0}));
}

namespace {
struct PadCase {
    const char* model;
    bool pad;
};
// The quotes make the empty model and the one with outer spaces readable in a failure message.
void PrintTo(const PadCase& c, std::ostream* os) {
    *os << '"' << c.model << '"';
}
class UIManagerPad : public ::testing::TestWithParam<PadCase> {};
}  // namespace

TEST_P(UIManagerPad, TabletRuleOnTheDeviceModel) {
    EXPECT_EQ(UIManager::IsPadModel(GetParam().model), GetParam().pad);
}

// Outer spaces and letter case do not matter, and "ipa" alone is enough. "ip" and the empty string
// are too short to match and must give false.
INSTANTIATE_TEST_SUITE_P(Models, UIManagerPad,
                         ::testing::Values(PadCase{"iPad8,1", true}, PadCase{"  IPAD13,4 ", true},
                                           PadCase{"ipa", true}, PadCase{"iPhone12,1", false},
                                           PadCase{"ip", false}, PadCase{"", false},
                                           PadCase{"Desktop", false}, PadCase{"desktop", false},
                                           PadCase{"Galaxy Tab", false}));

TEST(UIManagerStart, ATabletScalesTheCanvasByWidthOtherDevicesKeepTheEditorSetting) {
    for (const char* model : {"iPad13,4", "iPhone14,2", "Desktop"}) {
        WindowGame g;
        // The model is set before Launch, since the scaler is set up during start-up. Each model
        // therefore gets a game of its own.
        g.front->screen().deviceModel = model;
        g.Launch();
        // rfind with position 0 can match only at the start of the string, so this is a plain
        // starts-with test.
        const bool pad = std::string(model).rfind("iPad", 0) == 0;
        // A match value of 0 scales the canvas by screen width, 1 by height.
        EXPECT_FLOAT_EQ(g.ui->canvasScaler->matchWidthOrHeight, pad ? 0.f : 1.f) << model;
    }
}
