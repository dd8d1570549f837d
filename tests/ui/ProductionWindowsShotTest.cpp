// The shipped layouts of the production windows, opened in the game's two languages and drawn
// off-screen: every picture and text they name exists, and the pictures can be looked at.
// Set TARNWICK_SHOTS to a folder to keep the PNGs (UI_<Window>_<CN|EN>.png); otherwise they go to a
// temporary folder that is removed afterwards.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "ProductionWindowsKit.h"
#include "engine/core/Log.h"
#include "ui/UI_BuildingFunction.h"
#include "ui/UI_BuildingFunctionItem.h"
#include "ui/UI_DroneFreeLevelUp.h"
#include "ui/UI_DroneLevelUp.h"
#include "ui/UI_DroneLevelUpItem.h"
#include "ui/UI_UnLockBuilding.h"

using namespace production_ui_test;

namespace {

class Shots {
  public:
    Shots() {
        const char* dir = std::getenv("TARNWICK_SHOTS");
        folder = dir && *dir ? std::string(dir) : temp.Path();
        std::filesystem::create_directories(folder);
    }
    /// Draws the scene and writes `<name>.png`; the file must exist and hold a picture.
    void Take(ProductionWindowGame& game, const std::string& name) {
        game.g.RunFrames(2);
        const std::string path = folder + "/" + name + ".png";
        std::string error;
        ASSERT_TRUE(game.g.front->SaveOffscreenPng(path, error)) << error;
        EXPECT_GT(std::filesystem::file_size(path), 10000u) << path;
    }
    TempDir temp;
    std::string folder;
};

}  // namespace

class ProductionWindowShots : public ::testing::TestWithParam<Language> {};

TEST_P(ProductionWindowShots, EveryWindowBuildsAndDrawsWithoutErrors) {
    const Language language = GetParam();
    const std::string suffix = language == Language::CN ? "_CN" : "_EN";
    Shots shots;
    ProductionWindowGame game(true);
    // Farm 0 open at speed level 1 and at the highest count level; everything else locked.
    ASSERT_TRUE(game.Start(R"({"0": {"DroneSpeedLevel": 1, "DroneCountLevel": 5}})", language));
    game.bms->bmsConfig.DroneAD = 1;
    game.Hold(800, 5, 99);
    engine::LogCapture log;

    ASSERT_NE(game.Open<UI_UnLockBuilding>([](UI_UnLockBuilding& w) { w.SetBuildingID(2); }), nullptr);
    shots.Take(game, "UI_UnLockBuilding" + suffix);
    game.g.ui->CloseWindows<UI_UnLockBuilding>();

    game.Hold(5000, 300, 300);
    ASSERT_NE(game.Open<UI_UnLockBuilding>([](UI_UnLockBuilding& w) { w.SetBuildingID(1); }), nullptr);
    shots.Take(game, "UI_UnLockBuilding_Ready" + suffix);
    game.g.ui->CloseWindows<UI_UnLockBuilding>();

    game.Hold(30, 0, 0);
    UI_DroneLevelUp* drones = game.Open<UI_DroneLevelUp>([](UI_DroneLevelUp& w) { w.SetBuildingID(0); });
    ASSERT_NE(drones, nullptr);
    shots.Take(game, "UI_DroneLevelUp" + suffix);

    drones->ItemLevelUpOnClick(0, drones->items.at(0)->levelUpCost);  // 30 gold is not enough: the offer
    shots.Take(game, "UI_DroneFreeLevelUp" + suffix);
    ASSERT_NE(game.g.ui->GetWindows<UI_DroneFreeLevelUp>(), nullptr);
    game.g.ui->CloseWindows<UI_DroneFreeLevelUp>();
    game.g.ui->CloseWindows<UI_DroneLevelUp>();

    UI_BuildingFunction* crops =
        game.Open<UI_BuildingFunction>([](UI_BuildingFunction& w) { w.SetBuildingID(0); });
    ASSERT_NE(crops, nullptr);
    crops->functionItems.at(0)->OnClick();
    shots.Take(game, "UI_BuildingFunction" + suffix);

    for (const auto& line : log.Lines())
        if (line.level == engine::LogLevel::Error) ADD_FAILURE() << line.text;
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, ProductionWindowShots, ::testing::Values(Language::CN, Language::EN),
                         [](const auto& info) { return info.param == Language::CN ? "CN" : "EN"; });
