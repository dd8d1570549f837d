// The loading screen: built from the shipped layout, the caption in the game's language, the bar
// following the start-up progress, hidden when start-up ends.
#include <gtest/gtest.h>

#include "UiTestKit.h"
#include "engine/core/Log.h"
#include "engine/render/PictureCache.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/UILoading.h"

using namespace ui_test;

namespace {

/// A service with one load that the test finishes.
class SlowService : public ServiceBase {
  public:
    TW_CLASS_NAME(SlowService)
    void Init() override { ExpectAsyncLoads(1); }
};

/// The one manager of the first test's world (the launcher waits for its managers too).
class IdleManager : public ManagerBase {
  public:
    TW_CLASS_NAME(IdleManager)
};

}  // namespace

TEST(LoadingScreen, TheShippedLayoutShowsTheCaptionAndTheProgressUntilStartUpEnds) {
    WindowGame g;
    g.content.Write("ui/UILoading.json", ReadShipped("ui/UILoading.json"));
    g.game->env.settings.language = Language::EN;
    g.game->env.settings.loadingCaptionEN = "Loading...";
    engine::LogCapture log;
    UILoading& loading = GameCanvas::BuildLoadingScreen(g.game->scene, g.game->env);
    EXPECT_EQ(log.ErrorCount(), 0);
    ASSERT_TRUE(loading.sliderImage);
    ASSERT_TRUE(loading.loadingText);
    EXPECT_EQ(loading.sliderImage->type, engine::Image::Type::Filled);
    const engine::Canvas* canvas = loading.Owner().GetComponent<engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_GT(canvas->sortingOrder, GameCanvas::kMainCanvasOrder) << "drawn over every window";

    // Every picture the layout names is shipped.
    engine::PictureCache shipped(std::string(TARNWICK_SOURCE_DIR) + "/content");
    for (engine::Image* image : loading.Owner().GetComponentsInChildren<engine::Image>(true)) {
        if (!image->sprite.Empty()) {
            EXPECT_GT(shipped.NaturalSize(image->sprite.ref).x, 0) << image->sprite.ref;
        }
    }

    g.game->completeWorld = false;  // a world of exactly these services and one manager
    g.game->Launch({Make<InputService>(), Make<SlowService>()}, [](engine::Scene& scene) {
        scene.CreateObject("IdleManager").AddComponent<IdleManager>();
    });
    loading.Init(*g.game->launcher);
    EXPECT_EQ(loading.loadingText->text, "Loading...");
    g.RunFrames(2);
    EXPECT_FLOAT_EQ(loading.sliderImage->fillAmount, 2.f / 3.f) << "InputService and the manager are loaded";
    EXPECT_TRUE(loading.Owner().ActiveSelf());
    EXPECT_TRUE(g.front->events().IsPointerOverWidget(engine::Vec2{960, 540}))
        << "the game is not touchable yet";

    g.game->launcher->GetService<SlowService>()->CheckAsyncLoadDone();
    g.RunFrames(1);
    EXPECT_TRUE(g.game->launcher->allProgramLoadDone);
    EXPECT_FLOAT_EQ(loading.sliderImage->fillAmount, 1.f);
    EXPECT_FALSE(loading.Owner().ActiveSelf()) << "hidden in the frame start-up ends";
    EXPECT_FALSE(g.front->events().IsPointerOverWidget(engine::Vec2{960, 540}));
}

TEST(LoadingScreen, WithoutItsLayoutABareScreenStillFollowsStartUp) {
    WindowGame g;  // no UILoading.json in this content folder
    engine::LogCapture log;
    UILoading& loading = GameCanvas::BuildLoadingScreen(g.game->scene, g.game->env);
    EXPECT_EQ(log.ErrorCount(), 1) << "the missing layout is reported once";
    EXPECT_FALSE(loading.sliderImage);
    g.Start();
    loading.Init(*g.game->launcher);
    g.RunFrames(1);
    EXPECT_FALSE(loading.Owner().ActiveSelf());
}
