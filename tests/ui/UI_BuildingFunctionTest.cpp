// The crop choice window: slots locked by the building's drone speed level against ProductLevel,
// the toast of a locked slot, selection, widgets made from the prototype and laid out once.
#include <gtest/gtest.h>

#include "ProductionWindowsKit.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "ui/UI_BuildingFunction.h"
#include "ui/UI_BuildingFunctionItem.h"

using namespace production_ui_test;

namespace {

/// One slot widget whose references are written from `root` (the window's root, or the slot's
/// own root inside the prototype).
std::string Slot(const std::string& name, const std::string& at) {
    // The references depend on `at`. With "Root/Slot1" the button is "Root/Slot1" and the frame
    // "Root/Slot1/Select"; with an empty `at` they become "." and "Select", since a leading slash
    // must not appear when the slot is its own root.
    return R"({"name": ")" + name + R"(", "components": [
        {"type": "RectTransform", "sizeDelta": [200, 200]}, {"type": "Image"}, {"type": "Button"},
        {"type": "UI_BuildingFunctionItem", "clickButton": {"ref": ")" +
           (at.empty() ? "." : at) + R"("},
         "selectGroup": {"ref": ")" +
           at + (at.empty() ? "" : "/") + R"(Select"},
         "plantTag": {"ref": ")" +
           at + (at.empty() ? "" : "/") + R"(Plant"},
         "lockGroup": {"ref": ")" +
           at + (at.empty() ? "" : "/") + R"(Lock"}}],
      "children": [{"name": "Select"}, {"name": "Plant"}, {"name": "Lock"}]})";
}

/// A bare window with `widgets` slot widgets already under its root.
std::string LayoutWithSlots(int widgets) {
    std::string children;
    // The comma goes before each entry but the first, so the JSON array has no trailing comma and
    // stays valid even for zero widgets. Paths here start at the window's root, hence the "Root/"
    // prefix.
    for (int i = 0; i < widgets; ++i)
        children += (i ? "," : "") + Slot("Slot" + std::to_string(i), "Root/Slot" + std::to_string(i));
    // The prototype sits inline in the component and not among Root's children, so it does not
    // count as a slot widget. The grid and the fitter are included because the last test watches
    // them being switched on and off.
    return R"({"name": "UI_BuildingFunction", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "UI_BuildingFunction", "functionItemRoot": {"ref": "Root"}, "functionItemPrefab": )" +
           Slot("Prototype", "") + R"(}],
      "children": [{"name": "Root", "components": [
        {"type": "RectTransform", "sizeDelta": [1000, 300]},
        {"type": "GridLayoutGroup", "cellSize": [200, 200], "spacing": [20, 20]},
        {"type": "ContentSizeFitter", "horizontalFit": "PreferredSize", "verticalFit": "PreferredSize"}],
        "children": [)" +
           children + "]}]}";
}

// Building 0 stands at speed level 1 and building 1 at level 0, so one start covers two different
// lock patterns.
const char* kSpeedLevel1 = R"({"0": {"DroneSpeedLevel": 1}, "1": {"DroneSpeedLevel": 0}})";

class CropWindow : public ::testing::Test {
  protected:
    // The building is set inside the callback handed to Open, so the ID reaches the window as part
    // of opening it and not after the slots have been filled.
    UI_BuildingFunction* OpenFor(int buildingID) {
        return game.Open<UI_BuildingFunction>(
            [buildingID](UI_BuildingFunction& w) { w.SetBuildingID(buildingID); });
    }
    // Hidden widgets are skipped, so the length of the result is also the number of visible slots:
    // four widgets with two hidden give two entries. Comparing with a whole vector checks both the
    // count and the locks.
    static std::vector<bool> Locks(UI_BuildingFunction& w) {
        std::vector<bool> out;
        for (auto& item : w.functionItems)
            if (Shown(&item->Owner())) out.push_back(Shown(item->lockGroup));
        return out;
    }
    // Uses the same filter as Locks, so both vectors line up entry by entry.
    static std::vector<bool> Selected(UI_BuildingFunction& w) {
        std::vector<bool> out;
        for (auto& item : w.functionItems)
            if (Shown(&item->Owner())) out.push_back(Shown(item->selectGroup));
        return out;
    }

    // GoogleTest builds a new fixture for each test, so no selection, level or window carries over
    // from one to the next.
    ProductionWindowGame game;
};

}  // namespace

TEST_F(CropWindow, SlotsAboveTheSpeedLevelAreLockedAndTappingOneSaysSo) {
    ASSERT_TRUE(game.Start(kSpeedLevel1));
    UI_BuildingFunction* w = OpenFor(0);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->functionItems.size(), 4u) << "one widget per ProductLevel entry, made from the prototype";
    // At speed level 1, slots 0 and 1 are open, while slots 2 and 3 need a higher level.
    EXPECT_EQ(Locks(*w), (std::vector<bool>{false, false, true, true}));
    for (auto& item : w->functionItems)
        EXPECT_FALSE(Shown(item->plantTag)) << "the planted mark is never shown";
    EXPECT_EQ(Selected(*w), (std::vector<bool>{false, false, false, false}));

    // Slot 2 is the first locked one. The tap itself must get through, because the locked slot
    // answers with a toast and is not simply dead.
    ASSERT_TRUE(game.Tap(w->functionItems[2]->clickButton));
    // The first toast has to load its window, so its text cannot be read in the same frame as the
    // tap.
    game.g.RunFrames(1);
    EXPECT_EQ(game.Toast(), "先升级速度") << "the toast says what opens the slot";
    EXPECT_EQ(w->selectItemID, -1) << "a locked slot cannot be selected";

    // Slot 1 is the highest one open at level 1, so this also checks that the limit itself counts
    // as unlocked.
    ASSERT_TRUE(game.Tap(w->functionItems[1]->clickButton));
    EXPECT_EQ(w->selectItemID, 1);
    EXPECT_EQ(Selected(*w), (std::vector<bool>{false, true, false, false}));
    // Moving from slot 1 to slot 0 must clear the old frame as well as set the new one.
    ASSERT_TRUE(game.Tap(w->functionItems[0]->clickButton));
    EXPECT_EQ(Selected(*w), (std::vector<bool>{true, false, false, false}))
        << "one slot highlighted at a time";

    ASSERT_TRUE(game.Tap(w->plantButton));
    EXPECT_EQ(Selected(*w), (std::vector<bool>{true, false, false, false})) << "planting only refreshes";
}

TEST_F(CropWindow, OpeningStartsWithoutSelectionAndReadsTheLevelAgain) {
    ASSERT_TRUE(game.Start(kSpeedLevel1));
    UI_BuildingFunction* w = OpenFor(0);
    ASSERT_NE(w, nullptr);
    // Calls the handler directly to put a selection in place; tapping is covered by the test
    // above.
    w->functionItems[1]->OnClick();
    EXPECT_EQ(w->selectItemID, 1);
    ASSERT_TRUE(game.Tap(w->closeButton));
    EXPECT_FALSE(w->isOpening);

    // The level changes while the window is closed, so the new lock pattern can come only from
    // reading the level again on opening.
    game.buildings->DroneLevelUp(0, 0);  // speed level 2 unlocks slot 2
    // The same window object comes back. Its old selection of slot 1 would therefore still be
    // there if opening did not reset it to -1.
    ASSERT_EQ(OpenFor(0), w);
    EXPECT_EQ(w->selectItemID, -1);
    EXPECT_EQ(Selected(*w), (std::vector<bool>{false, false, false, false}));
    EXPECT_EQ(Locks(*w), (std::vector<bool>{false, false, false, true}));
}

TEST_F(CropWindow, ALockedBuildingOpensOnlyTheSlotsOfLevelZero) {
    // With an empty record, building 0 has no levels at all. The window must still open, and it
    // treats the building like one at level 0.
    ASSERT_TRUE(game.Start("{}"));
    UI_BuildingFunction* w = OpenFor(0);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(Locks(*w), (std::vector<bool>{false, true, true, true}));
}

TEST_F(CropWindow, MissingWidgetsAreMadeAndLaidOutOnceSurplusOnesHidden) {
    // The replacement layout is written before the game starts, so the window opened below is
    // built from it.
    game.g.content.Write("ui/UI_BuildingFunction.json", LayoutWithSlots(2));
    ASSERT_TRUE(game.Start(kSpeedLevel1));
    UI_BuildingFunction* w = OpenFor(0);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->functionItems.size(), 4u) << "the two widgets of the layout and two new ones";
    engine::SceneObject* root = w->functionItemRoot.Get();
    // Four children, not six: the two widgets from the layout are taken over and only the missing
    // two are made.
    EXPECT_EQ(root->ChildCount(), 4u);
    for (int i = 0; i < 4; ++i) {
        // IDs must follow the list order for old and new widgets alike, since a tap selects by
        // itemID.
        EXPECT_EQ(w->functionItems[static_cast<size_t>(i)]->itemID, i);
        EXPECT_EQ(w->functionItems[static_cast<size_t>(i)]->Owner().Parent(), root);
    }
    EXPECT_EQ(Locks(*w), (std::vector<bool>{false, false, true, true}));

    auto* grid = root->GetComponent<engine::GridLayoutGroup>();
    auto* fitter = root->GetComponent<engine::ContentSizeFitter>();
    // Both layout components have to be on after widgets were made, or the new ones would stay
    // where the prototype put them.
    EXPECT_TRUE(grid->Enabled());
    EXPECT_TRUE(fitter->Enabled());
    // Slots 2 and 3 both come from the prototype, so without the grid they would share one
    // position. Differing positions show that the layout pass ran.
    const engine::Vec2 fourth =
        w->functionItems[3]->Owner().GetComponent<engine::RectTransform>()->anchoredPosition;
    EXPECT_NE(fourth, w->functionItems[2]->Owner().GetComponent<engine::RectTransform>()->anchoredPosition)
        << "the grid has placed the new widget";
    // Switching off comes after the layout pass, so the test lets time go by before checking.
    game.g.AdvanceSeconds(1);
    EXPECT_FALSE(grid->Enabled());
    EXPECT_FALSE(fitter->Enabled());

    // A building with two slots hides the surplus and makes nothing, so the grid stays off.
    game.g.ui->CloseWindows<UI_BuildingFunction>();
    ASSERT_EQ(OpenFor(1), w);
    // Surplus widgets are hidden, not removed, so a later building with four slots can use them
    // again.
    EXPECT_EQ(w->functionItems.size(), 4u);
    EXPECT_EQ(Locks(*w), (std::vector<bool>{false, true}));
    EXPECT_FALSE(Shown(&w->functionItems[2]->Owner()));
    EXPECT_FALSE(Shown(&w->functionItems[3]->Owner()));
    EXPECT_FALSE(grid->Enabled());
}
