// Reading stored records member by member: one bad member falls back alone, the rest is kept; a
// text nested past the bound is kept aside once instead of being walked.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Log.h"
#include "engine/storage/MemoryStore.h"
#include "production/records/BuildingData.h"
#include "production/records/ProductionData.h"
#include "save/RecordStore.h"
#include "save/RecordText.h"
#include "save/UserData.h"

namespace {

// Checks how stored record texts are turned into typed data when parts of them are wrong. Each
// loading test puts raw JSON into a fresh memory store, calls LoadRecord and compares the filled
// record with the result code, usually counting logged errors through a LogCapture opened before
// the load. Damage to single values still counts as Loaded and costs only the value or entry
// concerned, while too much nesting gives Corrupt and leaves the record as it was. The last test
// works below that, on ScanRecordText and JsonNestingDepth, which take the text alone and need no
// store.
int ErrorsNaming(const engine::LogCapture& log, const std::string& fragment) {
    return log.Count(engine::LogLevel::Error, fragment);
}

struct BadMemberCase {
    // Also becomes the suffix of the generated test's name, so it must be unique and hold only
    // letters, digits and underscores, as GoogleTest demands.
    const char* name;
    std::string member;                             ///< stored after the good members
    std::string named;                              ///< what the one error names: member and value
    std::function<bool(const UserData&)> fellBack;  ///< the bad member holds its default
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BadMemberCase. Without it a failing case would be printed as raw bytes.
inline void PrintTo(const BadMemberCase& c, std::ostream* os) {
    *os << c.name;
}

class OneBadMember : public ::testing::TestWithParam<BadMemberCase> {};

}  // namespace

TEST_P(OneBadMember, FallsBackAloneWithOneErrorAndTheRestIsKept) {
    const BadMemberCase& c = GetParam();
    engine::MemoryStore store;
    // The case's member is joined on before the closing brace, so it may hold several members but
    // must not end in a comma. The last case stores tipsLooked a second time, and its expected
    // error about tipsLooked[1] can only come from that later list.
    store.Set("UserDatas", R"({"resources":[500,7,0],"guideStep":3,"guideComplete":false,)"
                           R"("userItemDatas":[{"id":4,"count":9}],"tipsLooked":[12],)" +
                               c.member + "}");
    engine::LogCapture log;
    UserData data;
    ASSERT_EQ(LoadRecord(store, "UserDatas", data), RecordLoad::Loaded);

    EXPECT_EQ(data.resources, (std::vector<int>{500, 7, 0})) << "the gold stays";
    EXPECT_EQ(data.guideStep, 3) << "the tutorial does not start again";
    ASSERT_FALSE(data.userItemDatas.empty());
    EXPECT_EQ(data.userItemDatas[0].count, 9);
    EXPECT_EQ(data.tipsLooked, std::vector<int>{12});
    // The tipsLooked case returns true here because the comparison with {12} above already proves
    // that its bad entry "x" was dropped.
    EXPECT_TRUE(c.fellBack(data));
    EXPECT_EQ(log.ErrorCount(), 1);
    // With one error in total, this count and the next can both be 1 only if the same error names
    // the record and the member.
    EXPECT_EQ(ErrorsNaming(log, "\"UserDatas\""), 1);
    EXPECT_EQ(ErrorsNaming(log, c.named), 1) << "the error names the member and its value";
    EXPECT_TRUE(store.Keys("UserDatas.corrupt-").empty()) << "nothing is kept aside for one member";
}

INSTANTIATE_TEST_SUITE_P(
    Members, OneBadMember,
    ::testing::Values(
        BadMemberCase{"string_for_number", R"("packerLevel":"two")", R"(packerLevel = "two")",
                      [](const UserData& d) { return d.packerLevel == 0; }},
        BadMemberCase{"null_for_number", R"("selectItemIndex":null)", "selectItemIndex = null",
                      [](const UserData& d) { return d.selectItemIndex == 0; }},
        BadMemberCase{"number_for_flag", R"("enableMusic":5)", "enableMusic = 5",
                      [](const UserData& d) { return d.enableMusic; }},
        BadMemberCase{"number_beyond_double", R"("playerPositionX":1e999,"playerPositionY":4.5)",
                      "playerPositionX = 1e999",
                      [](const UserData& d) { return d.playerPositionX == 0 && d.playerPositionY == 4.5f; }},
        BadMemberCase{"long_digits_beyond_double", R"("packerLevel":)" + std::string(400, '9'),
                      "packerLevel = 999", [](const UserData& d) { return d.packerLevel == 0; }},
        BadMemberCase{"broken_utf8_in_a_list_entry",
                      "\"mapUnlockDatas\":[{\"mapID\":2,\"cost\":\"\xC3\x28\"}]",
                      "mapUnlockDatas[0].cost = \"\\xc3(\"",
                      [](const UserData& d) {
                          // The list entry survives with its mapID of 2. Only cost falls back,
                          // because byte C3 opens a two-byte UTF-8 sequence and 28, a plain "(",
                          // cannot continue it.
                          return d.mapUnlockDatas.size() == 1 && d.mapUnlockDatas[0].mapID == 2 &&
                                 d.mapUnlockDatas[0].cost == 0;
                      }},
        BadMemberCase{"lone_surrogate_escape", R"("propDatas":[{"ID":2001,"count":"\udc00"}])",
                      R"(propDatas[0].count = "\udc00")",
                      [](const UserData& d) { return d.propDatas.size() == 1 && d.propDatas[0].count == 0; }},
        BadMemberCase{"wrong_member_type", R"("propDatas":"plenty")", R"(propDatas = "plenty")",
                      [](const UserData& d) { return d.propDatas.empty(); }},
        BadMemberCase{"wrong_entry_shape_in_a_list", R"("taksDatas":[{"taskID":3,"value":1,"target":5},7])",
                      "taksDatas[1] = 7",
                      [](const UserData& d) {
                          // The stored 7 is no task object, yet it still takes up the second slot,
                          // as an entry without a task.
                          return d.taskDatas.size() == 2 && d.taskDatas[0].taskID == 3 &&
                                 !d.taskDatas[1].HasTask();
                      }},
        BadMemberCase{"wrong_id_list_entry", R"("unknownList":1,"tipsLooked":[12,"x"])",
                      R"(tipsLooked[1] = "x")", [](const UserData&) { return true; }}),
    [](const ::testing::TestParamInfo<BadMemberCase>& info) { return std::string(info.param.name); });

TEST(RecordReading, ABadSlotIsReplacedByAnEmptyOneSoTheSlotsBehindItKeepTheirPlaces) {
    engine::MemoryStore store;
    store.Set("UserDatas",
              R"({"userItemDatas":[{"id":4,"count":9},[1],{"id":5,"count":"x"},{"id":6,"count":2}]})");
    engine::LogCapture log;
    UserData data;
    ASSERT_EQ(LoadRecord(store, "UserDatas", data), RecordLoad::Loaded);
    // Four entries were stored and four must come back. If [1] were dropped, the item with id 6
    // would move from index 3 to index 2.
    ASSERT_EQ(data.userItemDatas.size(), 4u);
    EXPECT_EQ(data.userItemDatas[0].id, 4);
    EXPECT_FALSE(data.userItemDatas[1].HasItem());
    EXPECT_EQ(data.userItemDatas[2].id, 5) << "only the count fell back";
    EXPECT_EQ(data.userItemDatas[2].count, 0);
    EXPECT_EQ(data.userItemDatas[3].count, 2);
    // One error for the entry [1] and one for the count "x"; the two good slots log nothing.
    EXPECT_EQ(log.ErrorCount(), 2);
}

TEST(RecordReading, ABuildingUnderANameThatIsNoNumberIsDroppedAloneAndItsNeighboursKept) {
    engine::MemoryStore store;
    store.Set("BuildingData", R"({"5":{"DroneSpeedLevel":2},"abc":{"DroneSpeedLevel":1},)"
                              R"("7":{"DroneSpeedLevel":"x","DroneCountLevel":1}})");
    engine::LogCapture log;
    BuildingDataRecord record;
    ASSERT_EQ(LoadRecord(store, "BuildingData", record), RecordLoad::Loaded);
    // Three buildings were stored. The keys 5 and 7 become numbers, while "abc" cannot and is left
    // out.
    ASSERT_EQ(record.buildings.size(), 2u);
    EXPECT_EQ(record.buildings.at(5).DroneSpeedLevel, 2);
    EXPECT_EQ(record.buildings.at(7).DroneSpeedLevel, 0);
    EXPECT_EQ(record.buildings.at(7).DroneCountLevel, 1);
    // The dropped name and the bad member inside building 7 are reported separately, one error
    // each.
    EXPECT_EQ(log.ErrorCount(), 2);
    EXPECT_EQ(ErrorsNaming(log, "abc"), 1);
    EXPECT_EQ(ErrorsNaming(log, "7.DroneSpeedLevel = \"x\""), 1);
}

TEST(RecordReading, APlotFlagThatCannotBeReadKeepsTheNewRecordsFlagInItsPlace) {
    engine::MemoryStore store;
    store.Set("ProductionData", R"({"farmIsClearings":[false,"no",false],"farmStages":[2,3,1]})");
    ProductionData data;
    ASSERT_EQ(LoadRecord(store, "ProductionData", data), RecordLoad::Loaded);
    // The middle flag comes back as true, so the fallback is the value a new record has at that
    // index and not a plain false.
    EXPECT_EQ(data.farmIsClearings, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(data.farmStages, (std::vector<int>{2, 3, 1}));
}

TEST(RecordReading, NestingIsReadUpToTheBoundAndKeptAsideOnceBeyondIt) {
    // The outer object counts as one level, so nested(3) gives "deep":[[]]. Pass at least 1, since
    // a negative count cast to size_t would become a huge length.
    const auto nested = [](int levels) {
        return R"({"guideStep":2,"deep":)" + std::string(static_cast<size_t>(levels - 1), '[') +
               std::string(static_cast<size_t>(levels - 1), ']') + "}";
    };
    {
        engine::MemoryStore store;
        // The bound is inclusive: a text of exactly kMaxRecordDepth levels still loads.
        store.Set("UserDatas", nested(kMaxRecordDepth));
        UserData data;
        EXPECT_EQ(LoadRecord(store, "UserDatas", data), RecordLoad::Loaded);
        EXPECT_EQ(data.guideStep, 2);
    }
    // The first value pins the exact edge. The second is deep enough that a reader recursing once
    // per level could exhaust the stack.
    for (int levels : {kMaxRecordDepth + 1, 200000}) {
        engine::MemoryStore store;
        const std::string text = nested(levels);
        store.Set("UserDatas", text);
        engine::LogCapture log;
        UserData data;
        // Set to differ from the stored 2, so the check after the load shows that nothing from the
        // refused text reached the record.
        data.guideStep = 0;
        EXPECT_EQ(LoadRecord(store, "UserDatas", data), RecordLoad::Corrupt) << levels;
        EXPECT_EQ(data.guideStep, 0);
        // Looked up by prefix because the test does not fix the rest of the key. The store is new
        // in each pass, so exactly one copy may exist, and it must equal the original text.
        const std::vector<std::string> aside = store.Keys("UserDatas.corrupt-");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(store.Get(aside[0]), text);
        EXPECT_EQ(ErrorsNaming(log, "nested deeper than"), 1);
    }
}

TEST(RecordText, TheScanRepairsOnlyWhatTheReaderRefusesAndKeepsEveryOtherByte) {
    struct Case {
        std::string text;
        std::string repaired;
        // Path of the value replaced by null; empty when the text must come back unchanged.
        std::string member;
    };
    // The pairs mark the borders: 1e-400 merely underflows and stays, while -1e309 exceeds the
    // range of a double and becomes null. A raw tab inside a string is refused, but a complete
    // surrogate pair is kept. The unterminated string comes back as it was, with no repair listed.
    const Case cases[] = {
        {R"({"a":[1,2.5e3,-0.0,1e-400],"b":"\u00e9\n","c":"中"})",
         R"({"a":[1,2.5e3,-0.0,1e-400],"b":"\u00e9\n","c":"中"})", ""},
        {R"({"a":[1,-1e309]})", R"({"a":[1,null]})", "a[1]"},
        {R"({"a":{"b":"x)"
         "\xF0\x28\x8C\x28"
         R"(","c":1}})",
         R"({"a":{"b":null,"c":1}})", "a.b"},
        {R"({"a":"tab	here"})", R"({"a":null})", "a"},
        {R"({"s":"\ud800\udc00"})", R"({"s":"\ud800\udc00"})", ""},
        {"{\"a\":\"open", "{\"a\":\"open", ""},
    };
    for (const Case& c : cases) {
        const RecordTextScan scan = ScanRecordText(c.text);
        EXPECT_FALSE(scan.tooDeep);
        EXPECT_EQ(scan.text, c.repaired) << c.text;
        if (c.member.empty()) {
            EXPECT_TRUE(scan.repairs.empty()) << c.text;
        } else {
            ASSERT_EQ(scan.repairs.size(), 1u) << c.text;
            EXPECT_EQ(scan.repairs[0].member, c.member);
        }
    }
    // The object is one level and [[1]] adds two, which makes 3; the four brackets in the string
    // add none.
    EXPECT_EQ(JsonNestingDepth(R"({"a":"[[[[","b":[[1]]})"), 3) << "brackets inside strings do not count";
}
