// The range checks on their own: numbers past the integer range, and the backpack's slots past
// the last upgrade whose goods find no room.
#include <gtest/gtest.h>

#include <climits>

#include "engine/core/Log.h"
#include "save/SavedValueCheck.h"
#include "save/UserData.h"
#include "tables/ItemConfig.h"

TEST(SavedValueCheck, NumbersPastTheIntegerRangeBecomeItsNearestLimitOneErrorEach) {
    // Four numbers lie outside the range: a, the first and last of b, and d. The two exact limits
    // inside b pass without an error, and the fraction 1.5 is not rounded.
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
    ASSERT_FALSE(log.Lines().empty());
    // The message must give the value as it was read, not the limit that replaced it.
    EXPECT_NE(log.Lines()[0].text.find(R"(record "Rec": a = 1e+30)"), std::string::npos)
        << log.Lines()[0].text;
}

TEST(SavedValueCheck, SlotsPastTheLastUpgradeMergeWhereTheyFitAndTheRestIsNamed) {
    ItemConfig stacked;
    stacked.ID = 1;
    stacked.Stacked = 1;
    ItemConfig single;
    single.ID = 2;
    UserData data;
    // With ten slots kept, indices 10 to 13 are surplus. Slot 11 adds its 6 to the 4 in slot 3,
    // making 10, and slot 12 is empty. Slots 10 and 13 hold one single item each and no kept slot
    // is free, so both are lost and reported as one sum of 2.
    data.userItemDatas.assign(14, UserItemData{2, 1});  // non-stacking goods in every slot
    data.userItemDatas[3] = UserItemData{1, 4};
    data.userItemDatas[11] = UserItemData{1, 6};  // past the 10 kept: onto slot 3
    data.userItemDatas[12] = UserItemData{-1, 0};
    UserDataRules rules;
    // The lambda captures both configs by reference and hands out their addresses, so they must
    // outlive the check.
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
    for (const auto& line : log.Lines()) named |= line.text.find("dropped 2 of item 2") != std::string::npos;
    EXPECT_TRUE(named) << "the single goods of slots 10 and 13 had no room";
}
