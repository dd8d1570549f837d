// The range checks on their own: numbers past the integer range, and the backpack's slots past
// the last upgrade whose goods find no room.
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "engine/core/Log.h"
#include "production/records/ProductionData.h"
#include "save/SavedValueCheck.h"
#include "save/UserData.h"
#include "tables/ItemConfig.h"
#include "world/records/MapData.h"

// Four of the numbers are past an int and each costs one error: a, the first and last entries of
// b, and c.d, the largest unsigned 64-bit value. The limits themselves, -2147483648 and
// 2147483647, stay as they are, and so does the fraction 1.5, so neither an exact limit nor a
// non-integer counts as a mistake. c.d also shows that the walk goes down into nested objects.
TEST(SavedValueCheck, NumbersPastTheIntegerRangeBecomeItsNearestLimitOneErrorEach) {
    engine::Json j = engine::Json::parse(
        R"({"a":1e30,"b":[-1e300,5,-2147483648,2147483647,2147483648],"c":{"d":18446744073709551615},"e":1.5})");
    engine::LogCapture log;
    SavedValueCheck check("Rec");
    ClampNumbersToInt(j, check);
    EXPECT_EQ(
        j,
        engine::Json::parse(
            R"({"a":2147483647,"b":[-2147483648,5,-2147483648,2147483647,2147483647],"c":{"d":2147483647},"e":1.5})"));
    EXPECT_EQ(check.Errors(), 4);
    // Fatal on purpose: the next check takes the first line by index, which an empty log does not
    // have.
    ASSERT_FALSE(log.Lines().empty());
    // The message must give the path of the member and the value as it was stored, 1e+30, not the
    // limit that replaced it.
    EXPECT_NE(log.Lines()[0].text.find(R"(record "Rec": a = 1e+30)"), std::string::npos)
        << log.Lines()[0].text;
}

// Ten of fourteen slots are kept, so slots 10 to 13 have to go. Slot 11 holds 6 of the stacking
// item, which join the 4 in slot 3; slot 12 is empty; slots 10 and 13 hold one single item each,
// and the kept slots have no free place for them.
TEST(SavedValueCheck, SlotsPastTheLastUpgradeMergeWhereTheyFitAndTheRestIsNamed) {
    ItemConfig stacked;
    stacked.ID = 1;
    stacked.Stacked = 1;
    ItemConfig single;
    single.ID = 2;
    UserData data;
    data.userItemDatas.assign(14, UserItemData{2, 1});  // non-stacking goods in every slot
    data.userItemDatas[3] = UserItemData{1, 4};
    data.userItemDatas[11] = UserItemData{1, 6};  // past the 10 kept: onto slot 3
    data.userItemDatas[12] = UserItemData{-1, 0};
    UserDataRules rules;
    // The lookup answers null for an id that is not in the table. It captures both items by
    // reference, so they must outlive the rules.
    rules.item = [&](int id) -> const ItemConfig* {
        return id == 1 ? &stacked : id == 2 ? &single : nullptr;
    };
    rules.maxSlots = 10;
    rules.maxPackerLevel = 0;
    engine::LogCapture log;
    SavedValueCheck check("UserDatas");
    CheckUserData(data, rules, check);
    ASSERT_EQ(data.userItemDatas.size(), 10u);
    EXPECT_EQ(data.userItemDatas[3].count, 10);
    bool named = false;
    // The two lost units must be added up in one message, "dropped 2 of item 2"; two messages of
    // one unit would not match. Its place in the log does not matter.
    for (const auto& line : log.Lines()) named |= line.text.find("dropped 2 of item 2") != std::string::npos;
    EXPECT_TRUE(named) << "the single goods of slots 10 and 13 had no room";
}

namespace {

// One row of the boundary table: store changes a new record, read tells whether the check left the
// right value, and errors is 0 for a legal value or 1 for a repaired one.
struct BoundaryCase {
    const char* what;
    std::function<void(UserData&)> store;
    std::function<bool(const UserData&)> read;  ///< what the check left
    int errors;
};

}  // namespace

// Rows mostly come in pairs, the last legal value and the first illegal one, so a comparison that
// is off by one fails here. A bad selected index goes back to 0, while sizes, levels and counts go
// to their nearest limit. Fourteen slots at level 0 give no error: the size is held against
// maxSlots, not against the stored level. Reaching GuideStep::kCount also sets guideComplete,
// without an error.
TEST(SavedValueCheck, EachRuleHoldsAtItsExactBoundary) {
    ItemConfig stacked;
    stacked.ID = 1;
    stacked.Stacked = 1;
    UserDataRules rules;
    rules.item = [&](int id) -> const ItemConfig* { return id == 1 ? &stacked : nullptr; };
    rules.maxSlots = 14;  // one upgrade of four
    rules.maxPackerLevel = 1;
    const BoundaryCase cases[] = {
        {"selected index on the last slot", [](UserData& d) { d.selectItemIndex = 9; },
         [](const UserData& d) { return d.selectItemIndex == 9; }, 0},
        {"selected index equal to the slot count", [](UserData& d) { d.selectItemIndex = 10; },
         [](const UserData& d) { return d.selectItemIndex == 0; }, 1},
        {"selected index below the first slot", [](UserData& d) { d.selectItemIndex = -1; },
         [](const UserData& d) { return d.selectItemIndex == 0; }, 1},
        {"exactly the largest backpack", [](UserData& d) { d.userItemDatas.resize(14); },
         [](const UserData& d) { return d.userItemDatas.size() == 14; }, 0},
        {"one slot past the largest backpack", [](UserData& d) { d.userItemDatas.resize(15); },
         [](const UserData& d) { return d.userItemDatas.size() == 14; }, 1},
        {"one slot short of a new backpack", [](UserData& d) { d.userItemDatas.resize(9); },
         [](const UserData& d) { return d.userItemDatas.size() == 10; }, 1},
        {"every upgrade bought", [](UserData& d) { d.packerLevel = 1; },
         [](const UserData& d) { return d.packerLevel == 1; }, 0},
        {"one upgrade past the table", [](UserData& d) { d.packerLevel = 2; },
         [](const UserData& d) { return d.packerLevel == 1; }, 1},
        {"a count at the ceiling",
         [](UserData& d) {
             d.userItemDatas[0] = {1, kMaxSavedCount};
         },
         [](const UserData& d) { return d.userItemDatas[0].count == kMaxSavedCount; }, 0},
        {"a count one past the ceiling",
         [](UserData& d) {
             // Adding one cannot overflow: the sale table further down puts 45 times the ceiling
             // at 450000000, which makes the ceiling 10000000.
             d.userItemDatas[0] = {1, kMaxSavedCount + 1};
         },
         [](const UserData& d) { return d.userItemDatas[0].count == kMaxSavedCount; }, 1},
        {"a count of one",
         [](UserData& d) {
             // The smallest count a held item can have; it must not be taken for an empty slot.
             d.userItemDatas[0] = {1, 1};
         },
         [](const UserData& d) { return d.userItemDatas[0].count == 1; }, 0},
        {"the last tutorial step done", [](UserData& d) { d.guideStep = GuideStep::kCount; },
         [](const UserData& d) { return d.guideStep == GuideStep::kCount && d.guideComplete; }, 0},
        {"a step past the last", [](UserData& d) { d.guideStep = GuideStep::kCount + 1; },
         [](const UserData& d) { return d.guideStep == GuideStep::kCount && d.guideComplete; }, 1},
        {"a prop count at the ceiling",
         [](UserData& d) {
             // The item lookup knows only id 1, yet prop 2001 is expected to stay without an
             // error, so props do not depend on that lookup.
             d.propDatas = {{2001, kMaxSavedCount}};
         },
         [](const UserData& d) { return d.propDatas[0].count == kMaxSavedCount; }, 0},
        {"a prop count past it",
         [](UserData& d) {
             d.propDatas = {{2001, INT_MAX}};
         },
         [](const UserData& d) { return d.propDatas[0].count == kMaxSavedCount; }, 1},
    };
    for (const BoundaryCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new record for each row keeps one row's damage out of the next and limits the expected
        // errors to the one stored value.
        UserData data;
        c.store(data);
        engine::LogCapture log;
        SavedValueCheck check("UserDatas");
        CheckUserData(data, rules, check);
        EXPECT_TRUE(c.read(data));
        EXPECT_EQ(check.Errors(), c.errors);
    }
}

TEST(SavedValueCheck, IslandZeroIsAlwaysOpenAndNamedNoIslandsAreDropped) {
    struct Case {
        std::vector<int> stored;
        std::vector<int> open;
        int errors;
    };
    // Because this test refuses 0, the check has to open island 0 by itself and must not report it
    // when it is stored.
    const auto isIsland = [](int id) { return id >= 1 && id <= 5; };  // island 0 is not in the level's list
    // Adding the missing 0 is no error, and neither is putting {5, 0} in ascending order. Only a
    // number that names no island costs one, as 6 does in {6, 1}, which leaves {0, 1}.
    const Case cases[] = {
        {{}, {0}, 0}, {{3}, {0, 3}, 0}, {{5, 0}, {0, 5}, 0}, {{6, 1}, {0, 1}, 1}, {{-1}, {0}, 1},
    };
    for (const Case& c : cases) {
        MapData data;
        data.unlockMapChunks = c.stored;
        engine::LogCapture log;
        SavedValueCheck check("MapData");
        CheckMapData(data, isIsland, check);
        EXPECT_EQ(data.unlockMapChunks, c.open);
        EXPECT_EQ(check.Errors(), c.errors);
    }
}

TEST(ItemSale, ASaleIsWorkedOutIn64BitsAndStopsAtTheIntegerRange) {
    struct Case {
        int money;
        int count;
        int value;
    };
    // 50 x 100000000 is past an int but fits in 64 bits, and so does INT_MAX x INT_MAX, about
    // 4.6e18. The product is therefore exact before it is cut to the limit on its own side: -3 x
    // INT_MAX ends at INT_MIN.
    const Case cases[] = {
        {4, 4, 16},
        {50, 100000000, INT_MAX},  // five billion
        {INT_MAX, INT_MAX, INT_MAX},
        {45, kMaxSavedCount, 450000000},
        {-3, INT_MAX, INT_MIN},
    };
    for (const Case& c : cases) {
        ItemConfig item;
        item.Money = c.money;
        EXPECT_EQ(item.SaleValue(c.count), c.value) << c.money << " x " << c.count;
    }
}

TEST(SavedValueCheck, CopiesInListsAreDroppedWithOneErrorPerKind) {
    UserData data;
    // 9999 surplus copies of one island must cost a single error, not one each. Island 2 stands
    // behind them and has to survive as the second entry.
    data.mapUnlockDatas.assign(10000, MapUnlockData{1, 40});
    data.mapUnlockDatas.push_back(MapUnlockData{2, 90});
    data.tipsLooked = {3, 3, 4, 3};
    // The second entry of task 5 goes although its progress is higher. Four entries are then left
    // for three places, and the empty one gives way, leaving 5, 6 and 7.
    data.taskDatas = {{5, 1, 3}, {5, 2, 3}, {-1, 0, 0}, {6, 0, 1}, {7, 0, 2}};
    UserDataRules rules;
    rules.maxPackerLevel = 0;
    engine::LogCapture log;
    SavedValueCheck check("UserDatas");
    CheckUserData(data, rules, check);
    ASSERT_EQ(data.mapUnlockDatas.size(), 2u);
    EXPECT_EQ(data.mapUnlockDatas[0].cost, 40);
    EXPECT_EQ(data.mapUnlockDatas[1].mapID, 2);
    EXPECT_EQ(data.tipsLooked, (std::vector<int>{3, 4}));
    ASSERT_EQ(data.taskDatas.size(), 3u) << "no more entries than tasks can be held";
    EXPECT_EQ(data.taskDatas[0].taskID, 5);
    EXPECT_EQ(data.taskDatas[0].value, 1) << "the first entry of a task is the one kept";
    EXPECT_EQ(data.taskDatas[1].taskID, 6);
    EXPECT_EQ(data.taskDatas[2].taskID, 7) << "the held tasks go first, the empty entries after";
    EXPECT_EQ(check.Errors(), 4) << "islands, signs, the repeated task, the long list";

    MapData map;
    map.mapFruiterDatas = {{3, 2}, {3, 0}, {4, 1}};
    // Errors add up inside a check object, so the map gets its own and its count starts from zero.
    SavedValueCheck mapCheck("MapData");
    CheckMapData(
        map, [](int) { return true; }, mapCheck);
    ASSERT_EQ(map.mapFruiterDatas.size(), 2u);
    EXPECT_EQ(map.mapFruiterDatas[0].fruitCount, 2);
    EXPECT_EQ(mapCheck.Errors(), 1);
}

// The two missing flags are worked out from the stages: plot 1 is at stage 3 and counts as
// planted, plot 2 is at stage 0 and counts as empty. Filling up with true would declare plot 1
// empty, and filling up with false would declare plot 2 planted. The whole repair is one error.
TEST(SavedValueCheck, AShortListOfEmptyFlagsKeepsPlantedPlotsPlanted) {
    ProductionData data;
    data.farmIsClearings = {false};
    data.farmStages = {2, 3, 0};
    engine::LogCapture log;
    SavedValueCheck check("ProductionData");
    CheckProductionData(data, 10, check);
    EXPECT_EQ(data.farmIsClearings, (std::vector<bool>{false, false, true}));
    EXPECT_EQ(check.Errors(), 1);
}
