// The autoplayer's choices, played by the real game headless from prepared saves: each case writes
// the records a player would have left (gold, the backpack, what is open and held) and reads back
// from the log what the autoplayer chose ("autoplay: pay IslandLinkPoint_1 at 0:03"), from its
// report what it reached and from the save dump what its choice did. Prices are read from the
// shipped tables, so the cases hold whatever the economy's numbers are.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "support/GameFixture.h"
#include "support/GameRun.h"

namespace fs = std::filesystem;

namespace autoplay_decision {

/// What a save holds before the run: the records' JSON, empty for none.
struct SavedGame {
    std::string user, map, buildings;
};

/// A run's log, report and save dump.
struct Played {
    GameRun run;
    engine::Json report, dump;
    /// The autoplayer's choices in order ("pay IslandLinkPoint_1", "gather Tree_Oak_0", ...):
    /// its log lines "autoplay: WHAT at M:SS", leaving out the status lines, milestones, hand-ins
    /// and the lines that say a plan was given up or put off.
    std::vector<std::string> plans;
    /// How many times each plan was given up ("take a task from NPC_3" -> 1).
    std::map<std::string, int> givenUp;
    bool Reached(const std::string& milestone) const {
        for (const auto& m : report["milestones"])
            if (m["name"] == milestone) return true;
        return false;
    }
    bool Chose(const std::string& prefix) const {
        for (const std::string& p : plans)
            if (p.rfind(prefix, 0) == 0) return true;
        return false;
    }
    std::string PlanList() const {
        std::string out;
        for (const std::string& p : plans) out += (out.empty() ? "" : "; ") + p;
        return out;
    }
};

Played PlayFrom(const SavedGame& save, const std::string& profile, int frames,
                const std::string& extra = "") {
    TempDir dir;
    if (!save.user.empty()) SeedRecord(dir.Path(), "UserDatas", save.user);
    if (!save.map.empty()) SeedRecord(dir.Path(), "MapData", save.map);
    if (!save.buildings.empty()) SeedRecord(dir.Path(), "BuildingData", save.buildings);
    const fs::path report = fs::path(dir.Path()) / "report.json";
    Played p;
    p.run = RunGame("--headless --autoplay " + profile + " --seed 7 --frames " + std::to_string(frames) +
                        " --save-dir " + dir.Path() + " --autoplay-report " + report.string() +
                        " --dump-saves " + extra,
                    dir.Path());
    p.report = engine::Json::parse(ReadTextFile(report), nullptr, false);
    p.dump = LastJsonLine(p.run.out);
    std::set<std::string> milestones;
    for (const auto& m : p.report["milestones"]) milestones.insert(m["name"].get<std::string>());
    static const std::regex kLine(R"(autoplay: (.+) at \d+:\d\d$)");
    static const std::regex kGivenUp(R"(autoplay: (.+) given up at \d+:\d\d: .*)");
    std::istringstream lines(p.run.err);
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (std::regex_search(line, m, kGivenUp)) {
            ++p.givenUp[m[1]];
            continue;
        }
        if (!std::regex_search(line, m, kLine)) continue;
        const std::string what = m[1];
        if (what.rfind("at ", 0) == 0 || what.rfind("task ", 0) == 0 || milestones.count(what) ||
            what == "everything done" || what == "nothing to do" ||
            what.find(" put off") != std::string::npos)
            continue;
        p.plans.push_back(what);
    }
    return p;
}

/// A shipped table's rows.
engine::Json Table(const std::string& name) {
    return engine::Json::parse(
        ReadTextFile(fs::path(TARNWICK_SOURCE_DIR) / "content" / "tables" / (name + ".json")));
}

/// The gold a building costs.
int BuildingGold(int id) {
    for (const auto& row : Table("Store_BuildingConfig"))
        if (row["BuildingID"] == id)
            for (size_t i = 0; i < row["BuildingCostTpye"].size(); ++i)
                if (row["BuildingCostTpye"][i] == 0) return row["BuildingCost"][i];
    return -1;
}

/// The tutorial over, `gold` and no wood or stone (no building can be paid), and more.
std::string User(int gold, const std::string& more = "") {
    return R"({"guideStep":4,"guideComplete":true,"resources":[)" + std::to_string(gold) + ",0,0]" +
           (more.empty() ? "" : "," + more) + "}";
}

/// Buildings `ids` unlocked, with `farmStock` wheat in the first farm's stock.
std::string Unlocked(std::vector<int> ids, const std::string& stockOf0 = "",
                     const std::string& stockOf1 = "") {
    std::string out = "{";
    for (int id : ids) {
        out += (out.size() > 1 ? "," : "") + ("\"" + std::to_string(id) + "\":{");
        if (id == 0 && !stockOf0.empty()) out += R"("GoodsDatas":)" + stockOf0;
        if (id == 1 && !stockOf1.empty()) out += R"("GoodsDatas":)" + stockOf1;
        out += "}";
    }
    return out + "}";
}

std::string Islands(const std::string& list) {
    return R"({"unlockMapChunks":[)" + list + "]}";
}

/// Three tasks held and not done (no wood or stone is held): no character offers one more.
const char* kThreeTasksHeld =
    R"("taksDatas":[{"taskID":1,"value":0,"target":25},{"taskID":10,"value":0,"target":15},)"
    R"({"taskID":4,"value":0,"target":40}])";

/// One game minute and a little, with the loading.
constexpr int kShortRun = 1500;

}  // namespace autoplay_decision

using namespace autoplay_decision;

TEST(AutoplayDecision, PaysALinkPointWhenItsGoldEqualsWhatIsLeftToPay) {
    // The farm waits (no wood or stone to unlock it), so the bridge is paid only when the gold
    // pays it off.
    struct Case {
        const char* what;
        int gold, left;
        bool pays;
    };
    const Case cases[] = {
        {"gold equal to what is left", 120, 120, true},
        {"more gold than is left", 300, 120, true},
        {"one gold short", 119, 120, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string left = R"("mapUnlockDatas":[{"mapID":1,"cost":)" + std::to_string(c.left) + "}]";
        const Played p = PlayFrom({User(c.gold, left), Islands("0"), ""}, "sensible", kShortRun);
        ASSERT_EQ(p.run.status, 0) << p.run.err;
        ASSERT_FALSE(p.plans.empty()) << p.run.err;
        if (c.pays) {
            EXPECT_EQ(p.plans.front(), "pay IslandLinkPoint_1") << p.PlanList();
            EXPECT_TRUE(p.Reached("island 1 open")) << p.report.dump();
        } else {
            EXPECT_FALSE(p.Chose("pay ")) << p.PlanList();
            EXPECT_FALSE(p.Reached("island 1 open"));
        }
    }
}

TEST(AutoplayDecision, KeepsTheReserveForItsNextGoalBeforeBuyingDroneLevels) {
    // Islands 0 and 1 open, the farm and the pasture unlocked, farm 2 waiting for wood: farm 2's
    // gold is the reserve (the next bridge is made dearer than it). A drone level is bought only
    // from the gold above the reserve.
    const int reserve = BuildingGold(2);
    ASSERT_GT(reserve, 0);
    int cheapest = 0;
    for (const auto& row : Table("Store_DroneLevelConfig"))
        if ((row["BuildingID"] == 0 || row["BuildingID"] == 1) && row["Level"] == 1)
            for (const char* cost : {"SpeedCost", "CountCost"})
                if (row[cost] > 0 && (cheapest == 0 || row[cost] < cheapest)) cheapest = row[cost];
    ASSERT_GT(cheapest, 0);
    const std::string tasksAndBridge = std::string(kThreeTasksHeld) +
                                       R"(,"mapUnlockDatas":[{"mapID":2,"cost":)" +
                                       std::to_string(reserve + cheapest + 1000) + "}]";
    struct Case {
        const char* what;
        int gold;
        bool buys;
    };
    const Case cases[] = {
        {"the reserve and the level's price", reserve + cheapest, true},
        {"one gold short of both", reserve + cheapest - 1, false},
        {"the price, but not the reserve", cheapest + 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Played p =
            PlayFrom({User(c.gold, tasksAndBridge), Islands("0,1"), Unlocked({0, 1})}, "sensible", kShortRun);
        ASSERT_EQ(p.run.status, 0) << p.run.err;
        const engine::Json user = DumpRecord(p.dump, "UserDatas");
        if (c.buys) {
            ASSERT_FALSE(p.plans.empty()) << p.run.err;
            EXPECT_EQ(p.plans.front().rfind("upgrade drones at ", 0), 0u) << p.PlanList();
            EXPECT_EQ(user["resources"][0], reserve) << "the level was bought, the reserve kept";
        } else {
            EXPECT_FALSE(p.Chose("upgrade drones")) << p.PlanList();
            EXPECT_EQ(user["resources"][0], c.gold);
        }
    }
}

TEST(AutoplayDecision, EmptiesAStockOfGoodsWhenTheBackpackIsEmpty) {
    struct Case {
        const char* what;
        std::string farmStock, pastureStock, user;  ///< user: the backpack, where the player stands
        const char* firstPlan;                      ///< the start of the first choice
    };
    const std::string full = R"([{"ItemID":1001,"Count":40}])";
    const std::string rich = R"([{"ItemID":1101,"Count":60}])";
    const std::string pack = R"("userItemDatas":[{"id":1001,"count":5}])";
    const Case cases[] = {
        {"the farm's stock, the backpack empty", full, "", "", "empty Building_0"},
        {"the stock worth most for the walk: the pasture's, beyond the farm's few ears",
         R"([{"ItemID":1001,"Count":2}])", rich, R"("playerPositionX":21.5,"playerPositionY":18.6)",
         "empty Building_1"},
        {"a backpack with room", full, "", pack, "empty Building_0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Played p =
            PlayFrom({User(0, c.user), Islands("0"), Unlocked({0, 1}, c.farmStock, c.pastureStock)}, "wander",
                     kShortRun);
        ASSERT_EQ(p.run.status, 0) << p.run.err;
        ASSERT_FALSE(p.plans.empty()) << p.run.err;
        EXPECT_EQ(p.plans.front().rfind(c.firstPlan, 0), 0u) << p.PlanList();
        // What it took went to the backpack and on to the shop: its gold came from the stock.
        const engine::Json buildings = DumpRecord(p.dump, "BuildingData");
        const std::string emptied = std::string(c.firstPlan).substr(std::string("empty Building_").size());
        const std::string& before = emptied == "0" ? c.farmStock : c.pastureStock;
        const int had = engine::Json::parse(before)[0]["Count"];
        for (const auto& g : buildings[emptied]["GoodsDatas"])
            EXPECT_LT(g["Count"].get<int>(), had) << "the stock was taken: " << buildings.dump();
        EXPECT_TRUE(p.Reached("first sale")) << "and sold: " << p.PlanList();
        EXPECT_GT(p.report["goldEarned"].get<int>(), 0);
    }
}

TEST(AutoplayDecision, GivesUpAnUnreachableCharacterOnceNotAgainAndAgain) {
    // Island 2 is open in the save but island 1 is not: the closed deck cuts island 2 off, and
    // its characters, offering tasks, cannot be reached. The characters at home hold nothing to
    // offer (their tasks are held). Over more than two minutes each far character is tried once.
    const Played p = PlayFrom({User(0, R"("taksDatas":[{"taskID":1,"value":0,"target":25},)"
                                       R"({"taskID":10,"value":0,"target":15}])"),
                               Islands("0,2"), ""},
                              "sensible", 8400);
    ASSERT_EQ(p.run.status, 0) << p.run.err;
    int characters = 0;
    for (const auto& [what, times] : p.givenUp) {
        if (what.rfind("take a task from ", 0) != 0) continue;
        ++characters;
        EXPECT_EQ(times, 1) << what << " was given up " << times << " times";
    }
    EXPECT_GE(characters, 1) << "an unreachable character was tried: " << p.PlanList();
}

TEST(AutoplayDecision, NeverReportsEverythingDoneWhileAnIslandIsClosed) {
    const std::string every = Unlocked({0, 1, 2, 3, 4, 5, 6});
    struct Case {
        const char* what;
        const char* profile;
        std::string islands;
        bool done;
    };
    const Case cases[] = {
        {"the last island closed", "wander", Islands("0,1,2,3,4"), false},
        {"a middle island closed", "wander", Islands("0,1,2,4,5"), false},
        {"the last island closed, sensible", "sensible", Islands("0,1,2,3,4"), false},
        {"every island open", "wander", Islands("0,1,2,3,4,5"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Played p = PlayFrom({User(0), c.islands, every}, c.profile, 900);
        ASSERT_EQ(p.run.status, 0) << p.run.err;
        ASSERT_TRUE(p.report.is_object()) << p.run.err;
        EXPECT_EQ(p.Reached("every island open"), c.done) << p.report.dump();
        EXPECT_EQ(p.run.err.find("autoplay: everything done") != std::string::npos, c.done);
    }
}

namespace autoplay_decision {

/// A copy of the content whose shop stands at the farm's door: a player taking the farm's stock
/// stands at the counter while the goods land around it and fly into the backpack.
void MoveTheShopToTheFarmDoor(const TempDir& content) {
    content.CopyShippedContent();
    const fs::path level = fs::path(content.Path()) / "level" / "Level.json";
    engine::Json map = engine::Json::parse(ReadTextFile(level));
    engine::Json* shop = nullptr;
    const engine::Json* farm = nullptr;
    std::function<void(engine::Json&)> walk = [&](engine::Json& layers) {
        for (engine::Json& layer : layers) {
            if (layer.contains("layers")) walk(layer["layers"]);
            if (!layer.contains("objects")) continue;
            for (engine::Json& o : layer["objects"]) {
                if (o["name"] == "Shop") shop = &o;
                if (o["name"] == "Building_0") farm = &o;
            }
        }
    };
    walk(map["layers"]);
    ASSERT_TRUE(shop && farm);
    (*shop)["x"] = (*farm)["x"];
    (*shop)["y"] = (*farm)["y"];
    content.Write("level/Level.json", map.dump());
}

}  // namespace autoplay_decision

TEST(AutoplayDecision, AtTheShopWhileGoodsAreStillLandingItStepsAwayComesBackAndSells) {
    // The farm's stock is poured out at the counter: the goods land and fly into the backpack
    // while the player already touches the shop, whose sale runs only when a contact begins.
    TempDir content;
    MoveTheShopToTheFarmDoor(content);
    const Played p = PlayFrom({User(0), Islands("0"), Unlocked({0}, R"([{"ItemID":1001,"Count":40}])")},
                              "wander", 1800, "--content " + content.Path());
    ASSERT_EQ(p.run.status, 0) << p.run.err;
    ASSERT_FALSE(p.plans.empty()) << p.run.err;
    EXPECT_EQ(p.plans.front().rfind("empty Building_0", 0), 0u) << p.PlanList();
    const std::string& log = p.run.err;
    const size_t firstSale = log.find("autoplay: first sale at ");
    ASSERT_NE(firstSale, std::string::npos) << "it sold: " << p.PlanList();
    // Before the sale: away from the counter, and back to the shop.
    const size_t away = log.rfind("(move away) done", firstSale);
    ASSERT_NE(away, std::string::npos) << "it stepped away before selling: " << p.PlanList();
    EXPECT_NE(log.find("(goto Shop) done", away), std::string::npos) << "and came back";
    EXPECT_LT(log.find("(goto Shop) done", away), firstSale);
    // The whole stock sold, though the backpack takes it in two loads: the shop was not left alone.
    EXPECT_GE(p.report["goldEarned"].get<int>(), 80) << p.PlanList();
}
