// Absurd values in a stored save: each record's reader brings them back into range, names each
// one in an error (record, member, value) and keeps the rest of the record.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "engine/core/Json.h"
#include "engine/storage/SqliteStore.h"
#include "support/GameFixture.h"
#include "support/GameRun.h"

using engine::Json;

namespace {

// Each member is the JSON text of one record. An empty `buildings` or `map` leaves that record out
// of the save, while `user` is stored in every case.
struct Stored {
    std::string user, buildings, map;
};

/// Stores the records, runs the shipped game for five seconds and returns its dump (and the run).
Json RunWith(const TempDir& save, const Stored& s, GameRun& run) {
    {
        std::string error;
        // The store lives only in this block, so it is closed before the game opens the same file.
        auto store = engine::SqliteStore::Open(save.Path() + "/save.db", &error);
        EXPECT_TRUE(store) << error;
        // A gtest ASSERT cannot be used in a function that returns a value, hence the explicit
        // return. The null result then fails the callers' `is_object` check.
        if (!store) return Json();
        store->Set("UserDatas", s.user);
        if (!s.buildings.empty()) store->Set("BuildingData", s.buildings);
        if (!s.map.empty()) store->Set("MapData", s.map);
    }
    // Long enough for the loading to end: the tables are checked once they are there.
    run = RunGame("--headless --frames 300 --save-dir " + save.Path() + " --dump-saves", save.Path());
    EXPECT_EQ(run.status, 0) << run.err;
    return LastJsonLine(run.out);
}

// Builds a JSON array of `first` followed by n - 1 copies of `rest`. `first` may itself hold
// several elements: with three of them and n = 10000 the array has 3 + 9999 = 10,002.
std::string Slots(size_t n, const std::string& first, const std::string& rest) {
    std::string out = "[" + first;
    for (size_t i = 1; i < n; ++i) out += "," + rest;
    return out + "]";
}

TEST(SavedValues, TooLargeAndUnknownValuesAreBroughtIntoRangeAndTheRestKept) {
    TempDir save;
    // 10,002 slots: slot 0 holds 5 of item 1001, slot 1 an unknown item, slot 2 a count of 0,
    // slot 3 nothing and every slot after it 2 of item 1003.
    std::string slots = Slots(10000, R"({"id":1001,"count":5},{"id":9999,"count":3},{"id":1002,"count":0})",
                              R"({"id":1003,"count":2})");
    // The first match is slot 3, and 21 is the exact length of the replaced text. An empty slot
    // among the full ones shows that later slots keep their places.
    slots.replace(slots.find(R"({"id":1003,"count":2})"), 21, R"({"id":-1,"count":0})");
    Stored s;
    // Both ends of the range are tried: 1e30 and 3000000000 lie above the largest 32-bit int,
    // 2147483647, and -5 lies below zero.
    s.user =
        R"({"resources":[1e30,-5,3000000000],"enableMusic":false,"selectItemIndex":9999,"userItemDatas":)" +
        slots +
        R"(,"packerLevel":-5,"guideStep":-3,"tipsLooked":[3,99999,3],)"
        R"("mapUnlockDatas":[{"mapID":999,"cost":5},{"mapID":1,"cost":-7}]})";
    // Three kinds of bad goods are mixed: a negative count becomes 0, the unknown item 7777 is
    // dropped with its count, and 1e30 is cut to 10000000.
    s.buildings =
        R"({"0":{"DroneSpeedLevel":999,"DroneCountLevel":-1,"GoodsDatas":[{"ItemID":1001,"Count":-4},)"
        R"({"ItemID":7777,"Count":1},{"ItemID":1002,"Count":1e30}]},"55":{}})";
    // From [999,-1,1,1] only a single 1 survives, and island 0 is added although the list does not
    // name it.
    s.map = R"({"unlockMapChunks":[999,-1,1,1],"mapFruiterDatas":[{"id":99999,"fruitCount":2}]})";
    GameRun run;
    Json dump = RunWith(save, s, run);
    const Json& user = dump["UserDatas"];
    // Stops here if the run gave no usable dump, since the checks below index into the record.
    ASSERT_TRUE(user.is_object()) << run.out;

    EXPECT_EQ(user["resources"], Json::parse("[2147483647,0,2147483647]")) << "past the range never wraps";
    EXPECT_EQ(user["selectItemIndex"], 0);
    EXPECT_EQ(user["packerLevel"], 0);
    EXPECT_EQ(user["guideStep"], 0);
    EXPECT_EQ(user["enableMusic"], false) << "the rest of the record is kept";
    EXPECT_EQ(user["tipsLooked"], Json::parse("[3]")) << "a repeat and a sign the level lacks are dropped";
    for (const Json& tree : dump["MapData"]["mapFruiterDatas"])
        EXPECT_NE(tree["id"], 99999) << "a fruit tree the level lacks is dropped";
    ASSERT_EQ(user["userItemDatas"].size(), 28u) << "the largest upgrade's slots";
    EXPECT_EQ(user["userItemDatas"][0], Json::parse(R"({"id":1001,"count":5})"));
    EXPECT_EQ(user["userItemDatas"][1], Json::parse(R"({"id":-1,"count":0})")) << "an unknown item";
    EXPECT_EQ(user["userItemDatas"][2], Json::parse(R"({"id":-1,"count":0})")) << "a count of 0";
    // Slots 28 to 10001 are cut off: 9974 slots of 2 make 19948, and with the 2 already in slot 4
    // the stack reaches 19950.
    EXPECT_EQ(user["userItemDatas"][4], Json::parse(R"({"id":1003,"count":19950})"))
        << "the goods of the slots past the last merged into the first stack of their item";
    // The next stack of the same item keeps its 2, so the surplus went to one stack and was not
    // spread out.
    EXPECT_EQ(user["userItemDatas"][5], Json::parse(R"({"id":1003,"count":2})"));
    // The entry for the unknown map 999 is dropped whole, while the one for map 1 stays with its
    // cost raised from -7 to 0.
    EXPECT_EQ(user["mapUnlockDatas"], Json::parse(R"([{"mapID":1,"cost":0}])"));

    const Json& farm = dump["BuildingData"]["0"];
    EXPECT_EQ(farm["DroneSpeedLevel"], 5) << "the highest level in the table";
    EXPECT_EQ(farm["DroneCountLevel"], 0);
    EXPECT_EQ(farm["GoodsDatas"],
              Json::parse(R"([{"ItemID":1001,"Count":0},{"ItemID":1002,"Count":10000000}])"))
        << "a count stops at the ceiling of saved counts";
    EXPECT_FALSE(dump["BuildingData"].contains("55")) << "an unknown building is dropped";
    EXPECT_EQ(dump["MapData"]["unlockMapChunks"], Json::parse("[0,1]")) << "island 0 stays open";

    // The messages give the stored value, not the corrected one. For tipsLooked [3,99999,3] the
    // count is 1: only 99999 names no sign, and the repeated 3 is not counted.
    for (const char* named :
         {R"(record "UserDatas": packerLevel = -5)", R"(record "UserDatas": selectItemIndex = 9999)",
          R"(record "UserDatas": resources[0] = 1e+30)", R"(record "UserDatas": userItemDatas[1].id = 9999)",
          R"(record "MapData": unlockMapChunks[1] = 999)",
          R"(record "BuildingData": 0.DroneSpeedLevel = 999)", R"(record "BuildingData": 55 is no building)",
          R"(record "UserDatas": tipsLooked = 1 entries name no sign of the level; dropped)",
          R"(record "MapData": mapFruiterDatas = 1 entries name no fruit tree of the level; dropped)"})
        EXPECT_NE(run.err.find(named), std::string::npos) << named << "\n" << run.err.substr(0, 3000);
}

// Complements the test above by pushing the levels the other way: the backpack and drone count go
// past their top here, the drone speed below its bottom. The valid 7 among the resources has to
// come through unchanged.
TEST(SavedValues, LevelsAndStepsPastTheTopClampToIt) {
    TempDir save;
    Stored s;
    // The step is past the end while the flag says unfinished. Clamping 7 to 4 lands on the last
    // step, so the flag has to turn true with it.
    s.user =
        R"({"resources":[-1e30,7,0],"selectItemIndex":-1,"packerLevel":1000000,"guideStep":7,"guideComplete":false})";
    std::string animals = "[";
    // The comma goes before every element but the first, which keeps the array valid JSON.
    for (int i = 0; i < 1000; ++i)
        animals += std::string(i ? "," : "") + R"({"animalID":1,"positionX":0,"positionY":0})";
    animals += "]";
    // The level is written as 1e6, so a whole number in floating-point notation has to be read and
    // clamped too. The two closing braces end the building and the record.
    s.buildings = R"({"1":{"DroneSpeedLevel":-1,"DroneCountLevel":1e6,"animalDatas":)" + animals + "}}";
    GameRun run;
    Json dump = RunWith(save, s, run);
    const Json& user = dump["UserDatas"];
    ASSERT_TRUE(user.is_object()) << run.out;
    EXPECT_EQ(user["resources"], Json::parse("[0,7,0]"));
    EXPECT_EQ(user["selectItemIndex"], 0);
    EXPECT_EQ(user["packerLevel"], 5);
    EXPECT_EQ(user["guideStep"], 4);
    EXPECT_EQ(user["guideComplete"], true) << "the tutorial is complete at its last step";
    const Json& pasture = dump["BuildingData"]["1"];
    EXPECT_EQ(pasture["DroneSpeedLevel"], 0);
    EXPECT_EQ(pasture["DroneCountLevel"], 5);
    // All the animals share one `animalID`, so a limit counted for each kind applies to the whole
    // list and leaves 100 of the 1000.
    EXPECT_EQ(pasture["animalDatas"].size(), 100u) << "a thousand hens are cut at the ceiling of 100 a kind";
}

}  // namespace
