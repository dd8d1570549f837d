// The first playthrough's figures in the "UserDatas" record: the counting rules over every kind
// of event, a record from before the figures, and stored figures outside their range.
#include <gtest/gtest.h>

#include <climits>

#include "engine/core/Log.h"
#include "save/PlayStatistics.h"
#include "save/RecordStore.h"
#include "save/SaveTestKit.h"

using save_test::SaveGame;

namespace {

// Checks the play figures at two levels: the counting functions on a bare PlaySummary, then the
// figures as they pass through a stored "UserDatas" record. The loops run over this list, so an
// event left out of it goes untested. Play time is no event and has its own counter, which is why
// playSeconds is checked separately. The record tests start the log capture before the game, since
// loading is what reports bad figures.
constexpr PlayEvent kEveryEvent[] = {PlayEvent::TreeFelled,  PlayEvent::StoneBroken,  PlayEvent::FishCaught,
                                     PlayEvent::FruitShaken, PlayEvent::TaskHandedIn, PlayEvent::GoldEarned};

}  // namespace

TEST(PlayStatistics, EachEventCountsIntoItsOwnFigureAndStopsAtItsCeiling) {
    for (PlayEvent event : kEveryEvent) {
        SCOPED_TRACE(static_cast<int>(event));
        PlaySummary s;
        CountPlayEvent(s, event);
        CountPlayEvent(s, event, 3);
        CountPlayEvent(s, event, 0);
        CountPlayEvent(s, event, -5);
        EXPECT_EQ(PlayFigure(s, event), 4) << "one, then three; nothing for 0 or less";
        for (PlayEvent other : kEveryEvent) {
            if (other != event) {
                // Shows that counting one event does not spill into another's figure.
                EXPECT_EQ(PlayFigure(s, other), 0) << static_cast<int>(other);
            }
        }
        EXPECT_EQ(s.playSeconds, 0);

        const int ceiling = PlayFigureCeiling(event);
        // The figure stands at 4, so adding ceiling - 5 leaves it one below the ceiling.
        CountPlayEvent(s, event, ceiling - 5);
        EXPECT_EQ(PlayFigure(s, event), ceiling - 1);
        // For gold the ceiling is INT_MAX itself, so a plain int sum of INT_MAX - 1 and INT_MAX
        // would overflow; the count has to be limited without forming it.
        CountPlayEvent(s, event, INT_MAX);
        EXPECT_EQ(PlayFigure(s, event), ceiling) << "stops at the ceiling, never wraps";

        // The end freezes every figure.
        PlaySummary ended;
        // Finishing reports true the first time and false after that. A new summary is used
        // because `s` is already at its ceiling and could not show that counting has stopped.
        EXPECT_TRUE(FinishPlaythrough(ended));
        EXPECT_FALSE(FinishPlaythrough(ended));
        CountPlayEvent(ended, event, 7);
        CountPlaySeconds(ended, 7);
        EXPECT_EQ(PlayFigure(ended, event), 0);
        EXPECT_EQ(ended.playSeconds, 0);
    }
    EXPECT_EQ(PlayFigureCeiling(PlayEvent::TreeFelled), kMaxSavedCount);
    EXPECT_EQ(PlayFigureCeiling(PlayEvent::GoldEarned), INT_MAX) << "gold is an amount, not a count";
    PlaySummary s;
    // One below the limit plus 5 stops at INT_MAX, so play time follows the same rule as the event
    // figures.
    CountPlaySeconds(s, INT_MAX - 1);
    CountPlaySeconds(s, 5);
    EXPECT_EQ(s.playSeconds, INT_MAX);
}

TEST(PlayStatistics, ARecordFromBeforeTheFiguresReadsThemAsZeroAndKeepsTheRest) {
    // The stored key is spelt "taksDatas" while the member is taskDatas. The spelling is part of
    // the record format, and changing it would lose the tasks of stored records.
    const std::string stored =
        R"({"resources":[653,57,62],"guideStep":4,"guideComplete":true,"tipsLooked":[1],)"
        R"("taksDatas":[{"taskID":8,"value":3,"target":30}]})";
    engine::LogCapture log;
    SaveGame g(&stored);
    ASSERT_TRUE(g.loaded);
    const UserData& d = g.user->GetUserData();
    EXPECT_EQ(d.resources, (std::vector<int>{653, 57, 62}));
    EXPECT_EQ(d.tipsLooked, (std::vector<int>{1}));
    ASSERT_EQ(d.taskDatas.size(), 1u);
    const PlaySummary& s = g.user->GetPlaySummary();
    EXPECT_EQ(s.playSeconds, 0);
    for (PlayEvent event : kEveryEvent) EXPECT_EQ(PlayFigure(s, event), 0) << static_cast<int>(event);
    EXPECT_FALSE(s.finished);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "\"UserDatas\""), 0) << "absent members are no fault";

    // The next save writes them after every earlier member.
    g.user->CountPlayEvent(PlayEvent::FishCaught, 2);
    g.user->SaveUserData();
    const std::string text = *g.game->store.Get("UserDatas");
    const size_t tasks = text.find("\"taksDatas\"");
    // The search text spans four neighbouring members, so it checks their order as well as their
    // values.
    const size_t figures =
        text.find("\"playSeconds\":0,\"treesFelled\":0,\"stonesBroken\":0,\"fishCaught\":2");
    // Has to stop the test: npos is the largest size_t, so the order check below would pass if the
    // figures were missing.
    ASSERT_NE(figures, std::string::npos) << text;
    EXPECT_LT(tasks, figures);
    // The closing brace in the search text shows that playFinished ends the record.
    EXPECT_NE(text.find("\"goldEarned\":0,\"playFinished\":false}"), std::string::npos) << text;
}

TEST(PlayStatistics, StoredFiguresOutsideTheirRangeAreBroughtBackWithOneErrorEach) {
    // Five figures lie outside their range. fishCaught sits exactly on the ceiling and fruitShaken
    // well inside, so these two must pass without a message.
    const std::string stored =
        R"({"resources":[10,0,0],"playSeconds":-4,"treesFelled":20000000,"stonesBroken":-1,)"
        R"("fishCaught":10000000,"fruitShaken":12,"tasksHandedIn":-7,"goldEarned":99999999999,)"
        R"("playFinished":true})";
    engine::LogCapture log;
    SaveGame g(&stored);
    ASSERT_TRUE(g.loaded);
    const PlaySummary& s = g.user->GetPlaySummary();
    EXPECT_EQ(s.playSeconds, 0);
    EXPECT_EQ(s.treesFelled, kMaxSavedCount);
    EXPECT_EQ(s.stonesBroken, 0);
    EXPECT_EQ(s.fishCaught, kMaxSavedCount) << "exactly the ceiling is kept";
    EXPECT_EQ(s.fruitShaken, 12);
    EXPECT_EQ(s.tasksHandedIn, 0);
    EXPECT_EQ(s.goldEarned, INT_MAX) << "past the integer range it is read as the limit";
    EXPECT_TRUE(s.finished);
    // One error naming each corrected member; together with the total of 5 below, this rules out
    // further range errors.
    for (const char* member : {"playSeconds", "treesFelled", "stonesBroken", "tasksHandedIn", "goldEarned"})
        EXPECT_EQ(log.Count(engine::LogLevel::Error, member), 1) << member;
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "fishCaught"), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "fruitShaken"), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "存档数值超出范围"), 5);
}
