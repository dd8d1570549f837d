// The tables the game ships: they load without a single error, hang together, and every text key
// that the code or another table names is there in both languages.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>

#include "engine/core/Log.h"
#include "support/GameFixture.h"
#include "tables/GameServices.h"
#include "tables/ItemServices.h"
#include "tables/LanguageServices.h"
#include "tables/TablesTestKit.h"

using tables_test::ForeignErrors;
using tables_test::ForeignErrorText;
using tables_test::LaunchWith;
using tables_test::Make;

namespace {

// Loads the shipped content once and holds it against the rules that the tables and the code
// share: ids, prices, drop totals, pictures and texts. The launch happens in the suite set-up, and
// the errors of that load are copied right after it, so lookups made by later tests cannot alter
// them. The tests then read the maps of the shared services directly. The task and character
// tables belong to services that are not launched here, so they are parsed as plain JSON and their
// text keys are looked up in the loaded language rows.
const std::string kContent = std::string(TARNWICK_SOURCE_DIR) + "/content";

// The static members belong to the whole suite and the plain pointers are fetched again for each
// test. As the tests share one loaded game, a test that changed a row would change it for those
// that run after it.
class ShippedTables : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // Made before the game, so that it catches the lines written during the load.
        log = new engine::LogCapture;
        game = new GameFixture(kContent);
        LaunchWith(*game, {Make<GameServices>(), Make<ItemServices>(), Make<LanguageServices>()});
        loaded = game->RunUntilLoaded(60);
        loadLog = log->Lines();
        // Counted now rather than in the test that checks it, as errors logged by other tests
        // would otherwise be blamed on the load.
        loadErrors = ForeignErrors(*log);
        loadErrorText = ForeignErrorText(*log);
    }
    static void TearDownTestSuite() {
        // The reverse of the order of creation: the capture outlives the game that writes to the
        // log.
        delete game;
        delete log;
    }
    void SetUp() override {
        // A fatal failure here keeps gtest from running the test body, so no test reads
        // half-loaded tables.
        ASSERT_TRUE(loaded);
        items = game->launcher->GetService<ItemServices>();
        common = game->launcher->GetService<GameServices>();
        texts = game->launcher->GetService<LanguageServices>();
    }

    /// The row of `key`, checked to exist with both texts.
    static void ExpectText(const std::string& key, const std::string& why) {
        auto& dic = game->launcher->GetService<LanguageServices>()->languageConfigDIC;
        auto it = dic.find(key);
        // The assertion leaves this helper and not the calling test, so a loop over many keys
        // reports all the absent ones in a single run.
        ASSERT_NE(it, dic.end()) << "language key " << key << " missing (" << why << ")";
        EXPECT_FALSE(it->second.Chinese.empty()) << key << " (" << why << ") has no Chinese text";
        EXPECT_FALSE(it->second.English.empty()) << key << " (" << why << ") has no English text";
    }

    static inline engine::LogCapture* log = nullptr;
    static inline GameFixture* game = nullptr;
    static inline bool loaded = false;
    static inline std::vector<engine::LogLine> loadLog;
    static inline int loadErrors = 0;
    static inline std::string loadErrorText;

    ItemServices* items = nullptr;
    GameServices* common = nullptr;
    LanguageServices* texts = nullptr;
};

TEST_F(ShippedTables, LoadWithoutAnErrorLine) {
    EXPECT_EQ(loadErrors, 0) << loadErrorText;
}

TEST_F(ShippedTables, HoldTheItemsOfTheIdPlan) {
    const std::vector<int> resources{0, 1, 2};
    const std::vector<int> goods{1001, 1002, 1003, 1004, 1101, 1102, 1103, 1104, 1105,
                                 1106, 1201, 1202, 1203, 1204, 1205, 1206, 1301, 1302,
                                 1303, 1304, 1305, 1306, 1401, 1402, 1403, 1404, 1405};
    for (int id : resources) {
        // Asserted first, because the lookup with at would throw for an absent id.
        ASSERT_EQ(items->itemConfigDIC.count(id), 1u) << id;
        EXPECT_EQ(items->itemConfigDIC.at(id).ItemType, 1) << id;
    }
    for (int id : goods) {
        ASSERT_EQ(items->itemConfigDIC.count(id), 1u) << id;
        const ItemConfig& it = items->itemConfigDIC.at(id);
        EXPECT_EQ(it.ItemType, 0) << id;
        EXPECT_EQ(it.Stacked, 1) << id;
        EXPECT_GT(it.Money, 0) << id;
    }
    ASSERT_EQ(items->itemConfigDIC.count(2001), 1u);
    EXPECT_EQ(items->itemConfigDIC.at(2001).ItemType, 2);
    // 3 resources, 27 goods and item 2001 make 31. An item added to the table but not to these
    // lists therefore fails here.
    EXPECT_EQ(items->itemConfigDIC.size(), resources.size() + goods.size() + 1);
    for (auto& [id, it] : items->itemConfigDIC) {
        // Links an item to its description and picture by id: item 1001 has the text key 31001 and
        // the picture key "1001".
        EXPECT_EQ(it.LanguageID, 30000 + id) << id;
        EXPECT_EQ(it.SpriteIndex, std::to_string(id)) << id;
    }
}

TEST_F(ShippedTables, PricesRiseWithTheIslands) {
    // An unknown id throws instead of passing as a price of 0.
    auto price = [&](int id) { return items->itemConfigDIC.at(id).Money; };
    // The bands do not overlap: home goods cost 1 to 5, the later ones at least 6 and the outer
    // ones at least 8.
    for (int id : {1001, 1101, 1104, 1201, 1301, 1401, 1402}) {  // island 0
        EXPECT_GE(price(id), 1) << id;
        EXPECT_LE(price(id), 5) << id;
    }
    for (int later : {1003, 1004, 1202, 1302, 1102, 1103, 1105, 1203, 1303})
        EXPECT_GT(price(later), 5) << later;
    // The outer islands' goods (carrots on island 3, pumpkins on island 5) sell for more than the
    // home islands' best catch of their kind.
    for (int outer : {1002, 1106, 1204, 1205, 1206, 1304, 1305, 1306, 1403, 1404, 1405})
        EXPECT_GT(price(outer), 7) << outer;
    EXPECT_GT(price(1206), price(1203)) << "the rainbow koi beats the golden carp";
}

TEST_F(ShippedTables, HoldEveryDropTableOfTheIdPlanNamingKnownItems) {
    std::vector<int> plan{1,   2,   3,   4,   5,   6,   7,   8,   9,   10,  101, 102, 103, 104, 111, 112,
                          113, 114, 121, 122, 131, 132, 133, 134, 135, 136, 141, 142, 143, 144, 145, 146};
    // Adds 15 ids to the 32 above, 47 in all. The size check below relies on the plan holding no
    // id twice.
    for (int id = 151; id <= 165; ++id) plan.push_back(id);
    for (int id : plan) EXPECT_EQ(items->dropConfigDIC.count(id), 1u) << "drop table " << id;
    EXPECT_EQ(items->dropConfigDIC.size(), plan.size());
    for (auto& [id, d] : items->dropConfigDIC) {
        ASSERT_FALSE(d.DropItem.empty()) << id;
        // The three arrays are parallel: item, weight and count at the same index form one entry,
        // and an index beyond the shortest array cannot be rolled.
        EXPECT_EQ(d.DropItem.size(), d.DropWeight.size()) << id;
        EXPECT_EQ(d.DropItem.size(), d.DropCount.size()) << id;
        for (size_t i = 0; i < d.DropItem.size(); ++i) {
            EXPECT_EQ(items->itemConfigDIC.count(d.DropItem[i]), 1u)
                << "drop " << id << " names item " << d.DropItem[i];
            // A first entry without weight would still win the roll of 0, and a count of 0 would
            // make the drop log a failure although an item was rolled.
            EXPECT_GT(d.DropWeight[i], 0) << id;
            EXPECT_GT(d.DropCount[i], 0) << id;
        }
        // The total is exactly the sum of the weights: no roll falls past the last entry.
        int sum = 0;
        for (int w : d.DropWeight) sum += w;
        // The load adds the weights to the total written in the file, so a shipped row must write
        // none or 0. A written 10 over weights (5, 5) would load as 20, and rolls 11 to 19 would
        // give nothing.
        EXPECT_EQ(d.TotalWeight, sum) << id;
    }
}

TEST_F(ShippedTables, TreesAndStonesNameTheirDropTables) {
    for (int kind : {1, 2, 3, 4}) {
        ASSERT_EQ(items->resourceConfigDIC.count(kind), 1u) << kind;
        const ResourceConfig& r = items->resourceConfigDIC.at(kind);
        // Kinds 1 to 4 use the drop table with their own number, so a table and its kind have to
        // be renumbered together.
        EXPECT_EQ(r.Drop, kind);
        EXPECT_GT(r.Endurance, 0);
    }
}

TEST_F(ShippedTables, EveryItemHasAPicture) {
    for (auto& [id, it] : items->itemConfigDIC) {
        // The item's SpriteIndex is the picture's key, the second piece of its file name, so
        // renaming a picture file can break this link.
        auto found = items->itemSpriteAssetDIC.find(it.SpriteIndex);
        ASSERT_NE(found, items->itemSpriteAssetDIC.end()) << "no picture for item " << id;
        EXPECT_TRUE(std::filesystem::exists(found->second.path)) << found->second.path;
    }
}

TEST_F(ShippedTables, CommonRowFitsThePace) {
    const Common& c = common->commonData;
    EXPECT_EQ(c.Knapsack.size(), 5u);
    // Starts at 1 to compare each size with the one before it. The sizes must rise strictly, so
    // two equal neighbours fail.
    for (size_t i = 1; i < c.Knapsack.size(); ++i) EXPECT_GT(c.Knapsack[i], c.Knapsack[i - 1]);
    EXPECT_EQ(c.BackpackGrid, 4);
    EXPECT_GT(c.Common_0, 0);
    EXPECT_GT(c.Common_1, 0);
    EXPECT_LE(c.Common_1, 100);
    EXPECT_GT(c.NeutralInterval, 0);
    EXPECT_GT(c.NeutralWeight, 0);
    EXPECT_LE(c.NeutralWeight, 100);
    EXPECT_GT(c.FishSpeed, 0);
    EXPECT_GE(c.ChestResource, 0);
}

TEST_F(ShippedTables, EveryRowHasBothTexts) {
    // Without this check an empty table would pass, as the loop below would have nothing to look
    // at.
    ASSERT_FALSE(texts->languageConfigDIC.empty());
    for (auto& [key, row] : texts->languageConfigDIC) {
        EXPECT_FALSE(row.Chinese.empty()) << key;
        EXPECT_FALSE(row.English.empty()) << key;
    }
}

TEST_F(ShippedTables, KeysTheCodeNamesExist) {
    for (int key : {10002, 10003, 10006, 10007, 10009, 10013, 10014, 10016, 10020, 10021, 10024, 10028, 10029,
                    10030, 10032, 20012})
        ExpectText(std::to_string(key), "named by the game's code");
    for (auto& [id, it] : items->itemConfigDIC) {
        // An item uses two text keys: its bare id for the name and LanguageID for the description,
        // so item 1001 needs both 1001 and 31001.
        ExpectText(std::to_string(id), "item name");
        ExpectText(std::to_string(it.LanguageID), "item description");
    }
    for (auto& [id, r] : items->resourceConfigDIC)
        ExpectText(std::to_string(r.LanguageID), "tree or stone name");
    // These ranges include both ends, so a line added past an end is not covered until the bound
    // is raised.
    for (int key = 40001; key <= 40010; ++key) ExpectText(std::to_string(key), "hint sign");
    for (int key = 50001; key <= 50006; ++key) ExpectText(std::to_string(key), "character name");
    for (int key = 51001; key <= 51030; ++key) ExpectText(std::to_string(key), "character line");
    for (int key = 60001; key <= 60036; ++key) ExpectText(std::to_string(key), "task line");
    for (int key = 60051; key <= 60060; ++key) ExpectText(std::to_string(key), "task description");
    for (int key = 60037; key <= 60040; ++key) ExpectText(std::to_string(key), "welcome task line");
}

TEST_F(ShippedTables, FormatsCarryThePlaceholdersTheirCallersFill) {
    // Searches for the placeholders as plain text, so each language may put them in its own order.
    // Extra placeholders pass; just the listed ones are required.
    auto expectHas = [&](int key, std::vector<std::string> holes) {
        const LanguageConfig& row = texts->languageConfigDIC.at(std::to_string(key));
        for (const std::string& h : holes) {
            EXPECT_NE(row.Chinese.find(h), std::string::npos) << key << " Chinese lacks " << h;
            EXPECT_NE(row.English.find(h), std::string::npos) << key << " English lacks " << h;
        }
    };
    expectHas(10002, {"{0}"});
    expectHas(10003, {"{0}"});
    expectHas(10020, {"{0}", "{1}", "{2}"});
    expectHas(10021, {"{0}", "{1}", "{2}"});
    expectHas(10024, {"{0}", "{1}"});
    expectHas(10090, {"{0}", "{1}"});
    expectHas(10091, {"{0}", "{1}"});
    // Stops at 60059 on purpose: 60060 describes the greeting task, which must have no counter.
    for (int key = 60051; key <= 60059; ++key) expectHas(key, {"{1}", "{2}"});
    for (int key : {60065, 60070, 60075}) expectHas(key, {"{0}", "{1}", "{2}"});
}

/// A table another service owns, read as plain JSON; nothing when it is not shipped (yet).
std::optional<engine::Json> OtherTable(const std::string& key) {
    std::ifstream in(kContent + "/tables/" + key + ".json", std::ios::binary);
    // A file that cannot be opened gives no value, which callers can tell apart from a table with
    // no rows.
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    return engine::ParseJson(text.str());
}

/// Text keys of a row member that is a key, a number or a list of either.
std::vector<std::string> KeysOf(const engine::Json& row, const char* member) {
    std::vector<std::string> keys;
    auto it = row.find(member);
    // A row without the member names no keys, which is not an error.
    if (it == row.end()) return keys;
    auto add = [&](const engine::Json& v) {
        if (v.is_string()) keys.push_back(v.get<std::string>());
        // Language rows are keyed by strings, so the number 60001 becomes "60001" and matches like
        // the string form. Values of other types, such as fractions or null, add nothing.
        if (v.is_number_integer()) keys.push_back(std::to_string(v.get<long long>()));
    };
    if (it->is_array())
        for (const auto& v : *it) add(v);
    else
        add(*it);
    return keys;
}

TEST_F(ShippedTables, KeysOtherTablesNameExist) {
    struct Named {
        const char* table;
        std::vector<const char*> members;
    };
    const std::vector<Named> named{
        {"Store_TaskConfig", {"AcceptLanguage", "CommitLanguage", "DescribeLanguage"}},
        {"Store_NpcConfig", {"NameLanguage", "DialogueLanguage"}}};
    int checked = 0;
    for (const Named& n : named) {
        std::optional<engine::Json> table = OtherTable(n.table);
        // An absent table is passed over here, so the other one is still checked.
        if (!table || !table->is_array()) continue;
        for (const auto& row : *table)
            for (const char* member : n.members)
                for (const std::string& key : KeysOf(row, member)) {
                    ExpectText(key, std::string(n.table) + "." + member);
                    // Counts the lookups made, whether or not the key was found.
                    ++checked;
                }
    }
    // If no key was looked up, the test shows as skipped rather than passing without having
    // checked anything.
    if (checked == 0) GTEST_SKIP() << "no task or character table shipped yet";
}

TEST_F(ShippedTables, TaskDescriptionsCountOnlyWhatTheTaskCounts) {
    // The HUD fills {0} and {2} with the task's target and {1} with its progress. A task that counts
    // nothing (a greeting: target 0) would read "(0/0)" with a counter in its text.
    auto holes = [](const std::string& text) {
        std::set<std::string> found;
        for (const char* h : {"{0}", "{1}", "{2}"})
            if (text.find(h) != std::string::npos) found.insert(h);
        return found;
    };
    // A counted task must show both {1} and {2} in each language, while {0} is optional. An
    // uncounted one may hold none of the three. The assertion ends just this call, so the
    // remaining tasks are still checked.
    auto expectHoles = [&](const std::string& key, bool counted, const std::string& why) {
        auto it = texts->languageConfigDIC.find(key);
        ASSERT_NE(it, texts->languageConfigDIC.end()) << key << " (" << why << ")";
        for (const std::string* text : {&it->second.Chinese, &it->second.English}) {
            const std::set<std::string> found = holes(*text);
            if (counted) {
                EXPECT_TRUE(found.count("{1}") && found.count("{2}"))
                    << key << " (" << why << ") shows no progress: " << *text;
            } else {
                EXPECT_TRUE(found.empty())
                    << key << " (" << why << ") counts nothing yet shows a counter: " << *text;
            }
        }
    };
    expectHoles("60060", false, "the greeting task's description");
    std::optional<engine::Json> tasks = OtherTable("Store_TaskConfig");
    // Unlike the test above, this one fails when the task table is absent.
    ASSERT_TRUE(tasks && tasks->is_array());
    for (const auto& row : *tasks) {
        // A row without C_param1 reads as target 0 and so counts as a task without a counter.
        const int target = row.value("C_param1", 0);
        const std::string why =
            "task " + std::to_string(row.value("Id", -1)) + ", target " + std::to_string(target);
        for (const std::string& key : KeysOf(row, "DescribeLanguage")) expectHoles(key, target > 0, why);
    }
}

}  // namespace
