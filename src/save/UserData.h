#pragma once
// The player's save record "UserDatas". A default-made record is a new player's: 10 gold, ten empty
// backpack slots, music on, the tutorial at its first step.
#include <vector>

#include "engine/core/Json.h"
#include "save/MapUnlockData.h"
#include "save/PlaySummaryData.h"
#include "save/PropData.h"
#include "save/UserItemData.h"
#include "tasks/records/TaskData.h"

/// Index of each resource in UserData::resources (and the item ID of its resource item).
enum class UserResourcesType { Gold = 0, Wood = 1, Stone = 2 };

/// The tutorial's steps in order, by the numbers UserData::guideStep counts in.
struct GuideStep {
    static constexpr int PlantPlot = 0;        ///< clear plot 0
    static constexpr int SellAtShop = 1;       ///< sell the goods at the shop
    static constexpr int OpenIslandOne = 2;    ///< pay at island 1's link point
    static constexpr int FellTreeOrStone = 3;  ///< use up a tree or a stone
    static constexpr int kCount = 4;
};

struct UserData {
    static constexpr int kResourceCount = 3;
    static constexpr int kStartSlots = 10;

    std::vector<int> resources{10, 0, 0};  ///< by UserResourcesType
    bool enableMusic = true;
    int selectItemIndex = 0;  ///< the HUD's selected quick-bar slot
    std::vector<UserItemData> userItemDatas = std::vector<UserItemData>(kStartSlots);
    int packerLevel = 0;  ///< backpack upgrades bought
    float playerPositionX = 0;
    float playerPositionY = 0;
    int guideStep = 0;  ///< the next tutorial step to complete
    bool guideComplete = false;
    std::vector<MapUnlockData> mapUnlockDatas;
    std::vector<PropData> propDatas;
    std::vector<int> tipsLooked;  ///< hint signs already read
    std::vector<TaskData> taskDatas;
    /// Stored as members of their own after every earlier one, so an older record reads them as 0.
    PlaySummary summary;
};
TW_JSON_FIELDS(UserData, resources, enableMusic, selectItemIndex, userItemDatas, packerLevel, playerPositionX,
               playerPositionY, guideStep, guideComplete, mapUnlockDatas, propDatas, tipsLooked,
               (taskDatas, "taksDatas"), (summary.playSeconds, "playSeconds"),
               (summary.treesFelled, "treesFelled"), (summary.stonesBroken, "stonesBroken"),
               (summary.fishCaught, "fishCaught"), (summary.fruitShaken, "fruitShaken"),
               (summary.tasksHandedIn, "tasksHandedIn"), (summary.goldEarned, "goldEarned"),
               (summary.finished, "playFinished"))
