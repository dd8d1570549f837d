// The player's save record "UserDatas": defaults, its text, reading it back, and what happens to a
// stored text that cannot be read.
#include <gtest/gtest.h>

#include <regex>

#include "engine/core/Log.h"
#include "save/RecordStore.h"
#include "save/SaveTestKit.h"
#include "support/UserRecordAccess.h"

using save_test::SaveGame;

namespace {

// Gives n empty slots as JSON objects with commas between them and no brackets, which the caller
// supplies; for n = 0 the result is an empty string.
std::string EmptySlots(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += std::string(i ? "," : "") + R"({"id":-1,"count":0})";
    return s;
}

// The exact text of a new record, also used below as the expected result after an unreadable save.
// A new, renamed or moved member of UserData changes it. The key "taksDatas" is spelled as it is
// stored; with another spelling the held tasks of existing saves would no longer be found.
const std::string kNewRecordText =
    R"({"resources":[10,0,0],"enableMusic":true,"selectItemIndex":0,"userItemDatas":[)" + EmptySlots(10) +
    R"(],"packerLevel":0,"playerPositionX":0.0,"playerPositionY":0.0,"guideStep":0,)"
    R"("guideComplete":false,"mapUnlockDatas":[],"propDatas":[],"tipsLooked":[],"taksDatas":[],)"
    R"("playSeconds":0,"treesFelled":0,"stonesBroken":0,"fishCaught":0,"fruitShaken":0,"tasksHandedIn":0,)"
    R"("goldEarned":0,"playFinished":false})";

}  // namespace

TEST(UserDataRecord, NewRecordIsCompactTextWithMembersInDeclarationOrder) {
    EXPECT_EQ(RecordToText(UserData{}), kNewRecordText);
}

// Both records are compared through their text, which covers every stored member at once. The
// positions 12.5 and -3.25 are exact in binary, so no rounding can blur the result.
TEST(UserDataRecord, FilledRecordReadsBackUnchanged) {
    UserData d;
    d.resources = {123, 45, 6};
    d.enableMusic = false;
    d.selectItemIndex = 3;
    d.userItemDatas[2] = {1001, 7};
    // An eleventh slot, past the ten of a new record, shows that the stored length is read back
    // and not the default one.
    d.userItemDatas.push_back({1301, 1});
    d.packerLevel = 1;
    d.playerPositionX = 12.5f;
    d.playerPositionY = -3.25f;
    d.guideStep = 2;
    d.guideComplete = false;
    d.mapUnlockDatas = {{1, 70}, {2, 0}};
    d.propDatas = {{2001, 2}};
    d.tipsLooked = {4, 9};
    d.taskDatas = {{3, 20, 50}, {-1, 0, 0}};

    engine::MemoryStore store;
    // Fatal, because reading back says nothing if the write failed.
    ASSERT_TRUE(SaveRecord(store, "UserDatas", d));
    UserData back;
    EXPECT_EQ(LoadRecord(store, "UserDatas", back), RecordLoad::Loaded);
    EXPECT_EQ(RecordToText(back), RecordToText(d));
    EXPECT_EQ(back.userItemDatas.size(), 11u);
    EXPECT_FLOAT_EQ(back.playerPositionY, -3.25f);
}

TEST(UserDataRecord, AbsentMembersKeepDefaultsAndUnknownMembersAreIgnored) {
    engine::MemoryStore store;
    store.Set(
        "UserDatas",
        R"({"resources":[5,6,7],"somethingNew":{"x":1},"guideStep":2,)"
        R"("userItemDatas":[{"id":1001},{"count":4},{"id":1002,"count":3,"extra":true}],"taksDatas":[{"taskID":4}]})");
    UserData d;
    // LoadRecord only reads. Three slots stay three here, although CheckUserData would bring a
    // short backpack up to ten, so the range checks are a separate step.
    ASSERT_EQ(LoadRecord(store, "UserDatas", d), RecordLoad::Loaded);
    EXPECT_EQ(d.resources, (std::vector<int>{5, 6, 7}));
    EXPECT_EQ(d.guideStep, 2);
    EXPECT_TRUE(d.enableMusic);
    EXPECT_FALSE(d.guideComplete);
    EXPECT_TRUE(d.tipsLooked.empty());
    EXPECT_TRUE(d.propDatas.empty());
    // A stored slot list replaces the ten new slots; each element starts from an empty slot.
    ASSERT_EQ(d.userItemDatas.size(), 3u);
    EXPECT_EQ(d.userItemDatas[0].id, 1001);
    EXPECT_EQ(d.userItemDatas[0].count, 0);
    // An element without an id gets -1, the mark of an empty slot, and still keeps its stored
    // count of 4.
    EXPECT_EQ(d.userItemDatas[1].id, -1);
    EXPECT_EQ(d.userItemDatas[1].count, 4);
    EXPECT_EQ(d.userItemDatas[2].count, 3);
    ASSERT_EQ(d.taskDatas.size(), 1u);
    // The stored key "taksDatas" fills the member taskDatas; the members missing from the entry
    // take their defaults.
    EXPECT_EQ(d.taskDatas[0].taskID, 4);
    EXPECT_EQ(d.taskDatas[0].target, 0);
}

TEST(UserDataRecord, FirstStartMakesNewRecordAndWritesNothing) {
    SaveGame g;
    ASSERT_TRUE(g.loaded);
    const UserData& d = g.user->GetUserData();
    EXPECT_EQ(g.user->GetUserResources(UserResourcesType::Gold), 10);
    EXPECT_EQ(g.user->GetUserResources(UserResourcesType::Wood), 0);
    EXPECT_EQ(g.user->GetUserResources(UserResourcesType::Stone), 0);
    ASSERT_EQ(d.userItemDatas.size(), 10u);
    for (const auto& s : d.userItemDatas) EXPECT_FALSE(s.HasItem());
    EXPECT_TRUE(g.user->MusicEnable());
    EXPECT_EQ(g.user->GetGuideStep(), 0);
    EXPECT_TRUE(g.user->IsGuide());
    EXPECT_FALSE(g.game->store.Has("UserDatas"));
    // Stricter than the check before it: the log of writes must be empty too, so starting a new
    // game writes under no key at all.
    EXPECT_TRUE(g.game->store.WriteLog().empty());
}

TEST(UserDataRecord, StoredRecordIsReadAtInit) {
    const std::string stored = R"({"resources":[77,1,2],"enableMusic":false,"tipsLooked":[3]})";
    SaveGame g(&stored);
    ASSERT_TRUE(g.loaded);
    EXPECT_EQ(g.user->GetUserResources(UserResourcesType::Gold), 77);
    EXPECT_FALSE(g.user->MusicEnable());
    EXPECT_TRUE(g.user->GetTipsIsLooked(3));
    // The stored text has no slot list, so the ten slots of a new record remain.
    EXPECT_EQ(g.user->GetUserItemDatas().size(), 10u);
}

TEST(UserDataRecord, SaveWritesTheRecordWithTheLastStoredPosition) {
    SaveGame g;  // no player manager in this scene
    // Without a player manager there is no live position to take, so the save has to fall back on
    // the one handed over here.
    g.user->SavePlayerPosition({4.5f, -2.0f});
    g.user->UtilityCurvesResources(5, UserResourcesType::Stone);
    g.user->SaveUserData();
    auto text = g.game->store.Get("UserDatas");
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, RecordToText(g.user->GetUserData()));
    EXPECT_NE(text->find(R"("playerPositionX":4.5,"playerPositionY":-2.0)"), std::string::npos) << *text;

    // What was written is what the next start reads.
    UserRecord(*g.user) = UserData{};
    // The record in memory was just replaced by a new one, so the 5 stone and the position checked
    // next can only come from the store.
    g.user->LoadUserDatas();
    EXPECT_EQ(g.user->GetUserResources(UserResourcesType::Stone), 5);
    EXPECT_EQ(g.user->GetSaveThePlayerPosition(), engine::Vec2(4.5f, -2.0f));
}

TEST(UserDataRecord, ShortResourceListIsPaddedSoEveryResourceCanBeRead) {
    const std::string stored = R"({"resources":[40]})";
    // The capture has to exist before SaveGame, which reads the record while it is being built;
    // otherwise the error would be missed.
    engine::LogCapture log;
    SaveGame g(&stored);
    EXPECT_EQ(g.user->GetUserResources(UserResourcesType::Gold), 40);
    EXPECT_EQ(g.user->GetUserResources(UserResourcesType::Stone), 0);
    // Stone is the last of the three resources, so this also shows that the padded list can be
    // written to. Two missing entries still make one error, not two.
    EXPECT_TRUE(g.user->UtilityCurvesResources(3, UserResourcesType::Stone));
    EXPECT_EQ(g.user->GetUserResources(UserResourcesType::Stone), 3);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "存档数据不完整"), 1);
}

namespace {

// Both members are plain pointers, so the texts must outlive the tests. Literals do, and so does
// kTooDeep at namespace scope.
struct CorruptCase {
    const char* name;
    const char* text;
};
// GoogleTest finds this function through the namespace of CorruptCase and prints the short name
// with a failure, not the raw bytes of the struct.
inline void PrintTo(const CorruptCase& c, std::ostream* os) {
    *os << c.name;
}

// A member of the wrong type falls back alone (RecordReadingTest); only these are kept aside whole.
const std::string kTooDeep =
    "{\"guideStep\":2,\"x\":" + std::string(100000, '[') + std::string(100000, ']') + "}";

class UserDataCorrupt : public ::testing::TestWithParam<CorruptCase> {};

}  // namespace

TEST_P(UserDataCorrupt, StoredTextIsKeptAsideAndANewRecordStarts) {
    const std::string stored = GetParam().text;
    engine::LogCapture log;
    SaveGame g(&stored);
    ASSERT_TRUE(g.loaded);

    // Nothing is rescued from an unreadable text: the deeply nested one contains "guideStep":2,
    // yet the new record starts at step 0.
    EXPECT_EQ(RecordToText(g.user->GetUserData()), kNewRecordText);
    // The copy's key ends in a number that the test cannot foresee, so it is searched by prefix
    // and its form is checked afterwards.
    std::vector<std::string> aside = g.game->store.Keys("UserDatas.corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(std::regex_match(aside[0], std::regex(R"(UserDatas\.corrupt-\d+)"))) << aside[0];
    EXPECT_EQ(g.game->store.Get(aside[0]), stored) << "the unreadable text is kept as it was";
    // The quotes around the key are part of the search, so a line that only names the copy,
    // UserDatas.corrupt- and its number, is not counted.
    int errorsNamingKey = 0;
    for (const auto& line : log.Lines())
        if (line.level == engine::LogLevel::Error && line.text.find("\"UserDatas\"") != std::string::npos)
            ++errorsNamingKey;
    EXPECT_EQ(errorsNamingKey, 1);

    // The next save replaces the unreadable text; the copy aside stays.
    g.user->SaveUserData();
    EXPECT_EQ(g.game->store.Get("UserDatas"), kNewRecordText);
    // The save goes to the main key only; the copy must still hold the player's original text.
    EXPECT_EQ(g.game->store.Get(aside[0]), stored);
}

// Three ways to be unreadable: text that breaks off, valid JSON whose top level is a list, and
// 100000 nested lists. kTooDeep is defined earlier in the same file, so it is already built when
// its pointer is taken here.
INSTANTIATE_TEST_SUITE_P(Texts, UserDataCorrupt,
                         ::testing::Values(CorruptCase{"not_json", "{\"resources\":[10,0,"},
                                           CorruptCase{"not_an_object", "[10,0,0]"},
                                           CorruptCase{"nested_past_the_bound", kTooDeep.c_str()}),
                         [](const ::testing::TestParamInfo<CorruptCase>& info) {
                             // The name becomes part of the test's name, where GoogleTest accepts
                             // only letters, digits and underscores, and it must be unique in the
                             // suite.
                             return std::string(info.param.name);
                         });
