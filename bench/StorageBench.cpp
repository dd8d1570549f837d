// A save occasion: the four records of a well-played game written in one batch to the SQLite save,
// as a focus loss, pause or quit writes them. Measured in wall time, since the file syncs are the cost.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/core/Json.h"
#include "engine/storage/SqliteStore.h"

namespace {

using engine::OrderedJson;

// Owns a temporary folder for the length of a benchmark. `path` stays empty when the folder could
// not be made, and the destructor then removes nothing.
struct BenchFolder {
    std::filesystem::path path;
    BenchFolder() {
        // mkdtemp replaces the six X characters in place, so it needs a writable buffer that it
        // can change, not a literal.
        std::string pattern = (std::filesystem::temp_directory_path() / "tarnwick-bench-XXXXXX").string();
        if (char* made = mkdtemp(pattern.data())) path = made;
    }
    ~BenchFolder() {
        // The error_code overload reports a failed removal through `ec` instead of throwing out of
        // the destructor.
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
};

// "UserDatas": resources, a full backpack of 28 slots, props, unlock payments, read hints, 3 tasks.
std::string UserDatas(int gold) {
    // The first 22 slots are filled, with ids cycling from 1001 to 1012 and counts from 5 to 64;
    // slot 10 holds id 1011 and count 15. The last six are empty, marked by id -1 and count 0.
    OrderedJson slots = OrderedJson::array();
    for (int i = 0; i < 28; ++i)
        slots.push_back(i < 22 ? OrderedJson{{"id", 1001 + i % 12}, {"count", 5 + (i * 7) % 60}}
                               : OrderedJson{{"id", -1}, {"count", 0}});
    OrderedJson j;
    // The gold is the one value here that changes between saves, which is enough to make each
    // round's text different.
    j["resources"] = {gold, 418, 236};
    j["enableMusic"] = true;
    j["selectItemIndex"] = 3;
    j["userItemDatas"] = slots;
    j["packerLevel"] = 6;
    j["playerPositionX"] = 23.418f;
    j["playerPositionY"] = -7.93f;
    j["guideStep"] = 14;
    j["guideComplete"] = true;
    j["mapUnlockDatas"] = {
        {{"mapID", 1}, {"cost", 0}}, {{"mapID", 2}, {"cost", 0}}, {{"mapID", 3}, {"cost", 120}}};
    j["propDatas"] = {{{"ID", 2001}, {"count", 2}}, {{"ID", 2002}, {"count", 5}}};
    j["tipsLooked"] = {1, 2, 3, 5, 8};
    j["taksDatas"] = {{{"taskID", 104}, {"value", 12}, {"target", 30}},
                      {{"taskID", 207}, {"value", 0}, {"target", 15}},
                      {{"taskID", 311}, {"value", 40}, {"target", 40}}};
    return engine::ToCompactText(j);
}

// "BuildingData": four unlocked buildings with stock; the pastures keep their livestock.
std::string BuildingData(int round) {
    OrderedJson j = OrderedJson::object();
    for (int b = 0; b < 4; ++b) {
        // The ids run on across the buildings without repeats, 1001 to 1016, while the counts move
        // with the round: in round 75 they are 75, 4, 13 and 22.
        OrderedJson goods = OrderedJson::array();
        for (int g = 0; g < 4; ++g)
            goods.push_back({{"ItemID", 1001 + b * 4 + g}, {"Count", (round + g * 9) % 80}});
        OrderedJson animals = OrderedJson::array();
        // Buildings 2 and 3 get six animals each; the other two still write an empty array, so all
        // four entries have the same fields.
        if (b >= 2)
            for (int a = 0; a < 6; ++a)
                animals.push_back({{"animalID", 3001 + a % 3},
                                   {"positionX", 40.5f + a * 1.25f},
                                   {"positionY", 12.75f - a * 0.5f}});
        j[std::to_string(b)] = {{"DroneSpeedLevel", b % 3},
                                {"DroneCountLevel", (b + 1) % 3},
                                {"DroneCollectLevel", 0},
                                {"GoodsDatas", goods},
                                {"animalDatas", animals}};
    }
    return engine::ToCompactText(j);
}

// "ProductionData": ten plots in mixed states.
std::string ProductionData(int round) {
    OrderedJson clearings = OrderedJson::array(), stages = OrderedJson::array();
    for (int p = 0; p < 10; ++p) {
        // A plot is empty when p + round divides by 4; the others get a stage from 2 to 4. In
        // round 1, plots 3 and 7 are empty and plot 0 is at stage 2. Both arrays are filled in
        // step, so index p means the same plot in each.
        bool empty = (p + round) % 4 == 0;
        clearings.push_back(empty);
        stages.push_back(empty ? 0 : 1 + (p + round) % 4);
    }
    OrderedJson j;
    j["farmIsClearings"] = clearings;
    j["farmStages"] = stages;
    // Made as arrays explicitly, because a default JSON value would be written as null rather than
    // [].
    j["pastureBiologicalID"] = OrderedJson::array();
    j["pastureBiologicalPositions"] = OrderedJson::array();
    return engine::ToCompactText(j);
}

// "MapData": the open islands and every fruit tree's count.
std::string MapData(int round) {
    OrderedJson fruit = OrderedJson::array();
    // Counts cycle through 0 to 5 with the round: in round 5 the first tree has 5 and the second
    // has 0.
    for (int t = 0; t < 8; ++t) fruit.push_back({{"id", t + 1}, {"fruitCount", (t + round) % 6}});
    OrderedJson j;
    j["unlockMapChunks"] = {0, 1, 2, 3};
    j["mapFruiterDatas"] = fruit;
    return engine::ToCompactText(j);
}

void BM_SaveOccasion(benchmark::State& state) {
    // Declared before the store, so the store is destroyed first and the folder is removed after
    // it.
    BenchFolder folder;
    std::string error;
    auto store = engine::SqliteStore::Open((folder.path / "save.db").string(), &error);
    if (!store) {
        state.SkipWithError(error.c_str());
        return;
    }
    int round = 0;
    size_t bytes = 0;
    for (auto _ : state) {
        ++round;
        store->BeginBatch();
        // The first element spells out the pair type and the other three are built from it. All
        // four texts exist before the first Set, and building them is part of the timed work.
        for (const auto& [key, text] : {std::pair<const char*, std::string>{"MapData", MapData(round)},
                                        {"BuildingData", BuildingData(round)},
                                        {"UserDatas", UserDatas(1000 + round)},
                                        {"ProductionData", ProductionData(round)}}) {
            store->Set(key, text);
            // Counts the record texts only, not the keys or what the database adds.
            bytes += text.size();
        }
        // Set calls belong between BeginBatch and this commit. A failed commit ends the benchmark
        // at once, so no throughput is reported for data that was not saved.
        if (!store->CommitBatch()) {
            state.SkipWithError("the batch did not commit");
            return;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_SaveOccasion)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace
