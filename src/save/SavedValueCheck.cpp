/*
 * Brings the members of typed save records back into range in place, with bounds and known IDs
 * handed in by the caller as rules and callbacks. ClampNumbersToInt works a stage earlier, on the
 * JSON tree, so that the conversion to int cannot wrap. The SavedValueCheck passed along carries
 * the record's key and counts the errors, while some tidying, such as merging repeated goods, is
 * silent. Order matters in CheckUserData: slots are cleaned before surplus ones are merged, and
 * the selected index is tested once the list has its final length.
 */
#include "save/SavedValueCheck.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/core/Log.h"
#include "production/records/BuildingData.h"
#include "production/records/ProductionData.h"
#include "save/PlayStatistics.h"
#include "save/UserData.h"
#include "tables/ItemConfig.h"
#include "world/records/MapData.h"

namespace {
// Builds the path used in the error messages: list "farmStages" and index 4 give "farmStages[4]",
// and a field is added after a dot.
std::string Member(const std::string& list, size_t index, const char* field = nullptr) {
    std::string m = list + "[" + std::to_string(index) + "]";
    if (field) m += std::string(".") + field;
    return m;
}

/// Keeps the first entry of each key; the copies after it go, with one error for all of them.
template <typename T, typename KeyOf>
void DropRepeats(std::vector<T>& list, KeyOf keyOf, const std::string& member, const char* what,
                 SavedValueCheck& check) {
    // Keys are compared as int. For keys 3, 5, 3 the insert fails on the last one, so 3, 5 remain
    // in their stored order and one error speaks of 1 entry.
    std::set<int> seen;
    std::vector<T> kept;
    kept.reserve(list.size());
    for (const T& entry : list)
        if (seen.insert(keyOf(entry)).second) kept.push_back(entry);
    // Equal sizes mean that nothing repeated, so the list stays untouched and no error is counted.
    if (kept.size() == list.size()) return;
    check.Report(member, std::to_string(list.size() - kept.size()) + " entries",
                 std::string("repeat ") + what + " listed before them; dropped");
    list = std::move(kept);
}

}  // namespace

// ---- the checker -------------------------------------------------------------------------------

void SavedValueCheck::Report(const std::string& member, const std::string& value,
                             const std::string& outcome) {
    // Errors() counts calls, not values: DropRepeats reports once however many entries it drops.
    ++errors_;
    engine::Log::Error("存档数值超出范围 record \"" + key_ + "\": " + member +
                       (value.empty() ? "" : " = " + value) + " " + outcome);
}

int SavedValueCheck::Clamp(int value, int lo, int hi, const std::string& member) {
    // std::clamp is undefined when hi is below lo. An upper bound from a rule can be that low, so
    // the range shrinks to lo alone: 0 .. -1 is treated as 0 .. 0.
    if (hi < lo) hi = lo;
    const int kept = std::clamp(value, lo, hi);
    if (kept != value)
        Report(member, std::to_string(value),
               "is outside " + std::to_string(lo) + " .. " + std::to_string(hi) + "; kept as " +
                   std::to_string(kept));
    return kept;
}

// Walks the tree depth first and rewrites numbers in place, building the path on the way: in
// {"a":[1,3000000000]} the second element is reported as "a[1]" and becomes 2147483647. It
// recurses once per nesting level, so the depth of `j` has to be bounded beforehand.
void ClampNumbersToInt(engine::Json& j, SavedValueCheck& check, const std::string& path) {
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it)
            ClampNumbersToInt(it.value(), check, path.empty() ? it.key() : path + "." + it.key());
        return;
    }
    if (j.is_array()) {
        for (size_t i = 0; i < j.size(); ++i)
            ClampNumbersToInt(j[i], check, path + "[" + std::to_string(i) + "]");
        return;
    }
    if (!j.is_number()) return;
    double v = 0;
    // Unsigned values are tested before signed ones: one past the int64_t range, read as int64_t,
    // would come out negative and end at INT_MIN instead of INT_MAX.
    if (j.is_number_unsigned()) {
        if (j.get<uint64_t>() <= static_cast<uint64_t>(INT_MAX)) return;
        v = static_cast<double>(j.get<uint64_t>());
    } else if (j.is_number_integer()) {
        const int64_t i = j.get<int64_t>();
        if (i >= INT_MIN && i <= INT_MAX) return;
        v = static_cast<double>(i);
    } else {
        // A fraction inside the range, such as 1.5, is left as it is; only the size of the number
        // matters here.
        v = j.get<double>();
        if (v >= static_cast<double>(INT_MIN) && v <= static_cast<double>(INT_MAX)) return;
    }
    const int kept = v < 0 ? INT_MIN : INT_MAX;
    // The report has to come before the assignment, since dump() must still show the number as it
    // was stored.
    check.Report(path, j.dump(), "is past the integer range; read as " + std::to_string(kept));
    j = kept;
}

// ---- "UserDatas" -------------------------------------------------------------------------------

namespace {
/// Puts `slot`'s goods into `slots` (the first `kept` of them): onto a stack of the same item when
/// it stacks, else into an empty slot. False when there was no room.
bool MergeInto(std::vector<UserItemData>& slots, size_t kept, const UserItemData& slot,
               const ItemConfig& item) {
    // A stack of the same item is looked for before any empty slot, so that empty slots stay free
    // for goods that cannot join one. The sum is made in long long and cut to kMaxSavedCount
    // before it goes back to int.
    if (item.Stacked == 1)
        for (size_t i = 0; i < kept; ++i)
            if (slots[i].id == slot.id) {
                // A merge stops at the ceiling of a saved count too.
                slots[i].count = static_cast<int>(
                    std::min<long long>(static_cast<long long>(slots[i].count) + slot.count, kMaxSavedCount));
                return true;
            }
    // Reached by items that do not stack and by those with no stack yet. The whole slot moves, so
    // each unstackable one uses up an empty slot of its own.
    for (size_t i = 0; i < kept; ++i)
        if (!slots[i].HasItem()) {
            slots[i] = slot;
            return true;
        }
    return false;
}
}  // namespace

void CheckUserData(UserData& data, const UserDataRules& rules, SavedValueCheck& check) {
    // A short list is filled with 0 and a long one cut, so every UserResourcesType index is valid
    // afterwards.
    data.resources.resize(UserData::kResourceCount, 0);
    for (size_t i = 0; i < data.resources.size(); ++i)
        data.resources[i] = check.Clamp(data.resources[i], 0, INT_MAX, Member("resources", i));

    // Slots first: an unknown item or a count of 0 or less is an empty slot.
    for (size_t i = 0; i < data.userItemDatas.size(); ++i) {
        UserItemData& slot = data.userItemDatas[i];
        if (!slot.HasItem()) {
            // A slot that counts as empty but still carries a stray ID or count is reset without
            // an error, as no goods are lost.
            if (slot.id != -1 || slot.count != 0) slot = UserItemData{};
            continue;
        }
        // Without an item table (a bare test world) every ID stands.
        if (rules.item && !rules.item(slot.id)) {
            // The ID is reported before the reset, which overwrites it. The same order holds for
            // the count below.
            check.Report(Member("userItemDatas", i, "id"), std::to_string(slot.id),
                         "is no item; the slot is emptied");
            slot = UserItemData{};
        } else if (slot.count <= 0) {
            check.Report(Member("userItemDatas", i, "count"), std::to_string(slot.count),
                         "holds nothing; the slot is emptied");
            slot = UserItemData{};
        } else {
            // The count is at least 1 here, so only the upper bound can change it. This also
            // covers the slots past the allowed number, which are merged further down.
            slot.count = check.Clamp(slot.count, 1, kMaxSavedCount, Member("userItemDatas", i, "count"));
        }
    }
    // At most the slots of every upgrade; the goods of the slots past them go where they fit.
    const size_t maxSlots = static_cast<size_t>(std::max(rules.maxSlots, UserData::kStartSlots));
    // A rule of 0 skips only this cut; a backpack with too few slots is still filled up by the
    // branch below.
    if (rules.maxSlots > 0 && data.userItemDatas.size() > maxSlots) {
        std::map<int, long long> dropped;  // item -> units that found no room
        // With maxSlots 30 and 32 stored slots, slots 30 and 31 are offered in turn to the first
        // 30. Only a slot that MergeInto turns away is added to `dropped`, summed per item so that
        // the error names each item once.
        for (size_t i = maxSlots; i < data.userItemDatas.size(); ++i) {
            const UserItemData slot = data.userItemDatas[i];
            if (!slot.HasItem()) continue;
            // Stands in when there is no item table. With a table the lookup succeeds, because the
            // loop above has emptied every slot with an unknown ID.
            static const ItemConfig kUnstacked{};
            const ItemConfig* item = rules.item ? rules.item(slot.id) : nullptr;
            if (!MergeInto(data.userItemDatas, maxSlots, slot, item ? *item : kUnstacked))
                dropped[slot.id] += slot.count;
        }
        std::string lost;
        for (const auto& [id, units] : dropped)
            lost += (lost.empty() ? "" : ", ") + std::to_string(units) + " of item " + std::to_string(id);
        check.Report("userItemDatas", std::to_string(data.userItemDatas.size()) + " slots",
                     "is more than " + std::to_string(maxSlots) + "; kept " + std::to_string(maxSlots) +
                         ", their goods merged where they fit" + (lost.empty() ? "" : "; dropped " + lost));
        // The cut comes last: the merge reads the slots past the end, and the error quotes the old
        // size.
        data.userItemDatas.resize(maxSlots);
    } else if (data.userItemDatas.size() < static_cast<size_t>(UserData::kStartSlots)) {
        check.Report("userItemDatas", std::to_string(data.userItemDatas.size()) + " slots",
                     "is fewer than " + std::to_string(UserData::kStartSlots) + "; empty slots added");
        data.userItemDatas.resize(UserData::kStartSlots);
    }

    data.packerLevel = check.Clamp(data.packerLevel, 0, rules.maxPackerLevel, "packerLevel");
    // Tested against the final slot list, after it has been cut or filled up. The sign is checked
    // first, because a negative index cast to size_t would become a huge number.
    if (data.selectItemIndex < 0 || static_cast<size_t>(data.selectItemIndex) >= data.userItemDatas.size()) {
        check.Report("selectItemIndex", std::to_string(data.selectItemIndex),
                     "is outside the backpack; kept as 0");
        data.selectItemIndex = 0;
    }
    // The upper bound is the number of steps, not the last step: with 4 steps, 0 .. 3 name the
    // next one to do and 4 means that all are done.
    data.guideStep = check.Clamp(data.guideStep, 0, rules.guideSteps, "guideStep");
    // Works one way only: guideComplete stored as true with a lower step stays true.
    if (data.guideStep == rules.guideSteps) data.guideComplete = true;
    // One bad coordinate resets both, since the other alone names no place the player stood at.
    if (!std::isfinite(data.playerPositionX) || !std::isfinite(data.playerPositionY)) {
        check.Report("playerPositionX/Y", "not finite", "; kept as 0, 0");
        data.playerPositionX = data.playerPositionY = 0;
    }

    // Clamped before the repeats are dropped, so the index in an error is still the entry's place
    // in the stored list.
    for (size_t i = 0; i < data.mapUnlockDatas.size(); ++i)
        data.mapUnlockDatas[i].cost =
            check.Clamp(data.mapUnlockDatas[i].cost, 0, INT_MAX, Member("mapUnlockDatas", i, "cost"));
    for (size_t i = 0; i < data.propDatas.size(); ++i)
        data.propDatas[i].count =
            check.Clamp(data.propDatas[i].count, 0, kMaxSavedCount, Member("propDatas", i, "count"));
    // One entry per island and per sign; a task is held once, and no more are held than the most.
    DropRepeats(
        data.mapUnlockDatas, [](const MapUnlockData& m) { return m.mapID; }, "mapUnlockDatas", "an island",
        check);
    DropRepeats(
        data.tipsLooked, [](int id) { return id; }, "tipsLooked", "a sign", check);
    // HasTask() is asked before the insert, so empty entries never enter the set. It ends up
    // holding each held task's ID once.
    std::set<int> heldTasks;
    int repeatedTasks = 0;
    for (TaskData& task : data.taskDatas)
        if (task.HasTask() && !heldTasks.insert(task.taskID).second) {
            // The entry is emptied rather than erased, so the tasks after it keep their places.
            task.SetEmpty();
            ++repeatedTasks;
        }
    if (repeatedTasks > 0)
        check.Report("taksDatas", std::to_string(repeatedTasks) + " entries",
                     "repeat a task held before them; emptied");
    const size_t mostTasks = static_cast<size_t>(std::max(rules.maxTasks, 0));
    if (data.taskDatas.size() > mostTasks) {
        // Moves held tasks to the front in their stored order, so that the cut takes empty entries
        // first. With a limit of 3, the entries A, empty, B, C become A, B, C, empty and no task
        // is lost.
        std::stable_partition(data.taskDatas.begin(), data.taskDatas.end(),
                              [](const TaskData& t) { return t.HasTask(); });
        // The set's size equals the number of held tasks left, because the repeats were emptied
        // above.
        const size_t held = heldTasks.size();
        check.Report(
            "taksDatas", std::to_string(data.taskDatas.size()) + " entries",
            "is more than " + std::to_string(mostTasks) + "; the held tasks kept first" +
                (held > mostTasks ? ", " + std::to_string(held - mostTasks) + " held ones dropped" : ""));
        data.taskDatas.resize(mostTasks);
    }
    // Runs after the cut, so indices in these errors are places in the shortened list. Value and
    // target are clamped separately and not against each other.
    for (size_t i = 0; i < data.taskDatas.size(); ++i) {
        TaskData& task = data.taskDatas[i];
        if (!task.HasTask()) continue;
        task.value = check.Clamp(task.value, 0, INT_MAX, Member("taksDatas", i, "value"));
        task.target = check.Clamp(task.target, 0, INT_MAX, Member("taksDatas", i, "target"));
    }
    CheckPlaySummary(data.summary, check);
}

void CheckUserIslands(UserData& data, const std::function<bool(int)>& isIsland, SavedValueCheck& check) {
    // The survivors go into a new list instead of being erased in place, so `i` stays the entry's
    // index in the list as it came in.
    std::vector<MapUnlockData> kept;
    for (size_t i = 0; i < data.mapUnlockDatas.size(); ++i) {
        const MapUnlockData& d = data.mapUnlockDatas[i];
        if (isIsland(d.mapID))
            kept.push_back(d);
        else
            check.Report(Member("mapUnlockDatas", i, "mapID"), std::to_string(d.mapID),
                         "is no island; dropped");
    }
    data.mapUnlockDatas = std::move(kept);
}

// ---- "BuildingData" ----------------------------------------------------------------------------

void CheckBuildingData(std::map<int, BuildingData>& buildings, const BuildingDataRules& rules,
                       SavedValueCheck& check) {
    // The iterator advances at the end of the body or through erase(), which returns the next
    // entry; a step in the loop header would skip one after each erase. The functions in `rules`
    // are called without a test for being set, and an empty std::function throws.
    for (auto it = buildings.begin(); it != buildings.end();) {
        const int id = it->first;
        const std::string name = std::to_string(id);
        if (!rules.isBuilding(id)) {
            check.Report(name, "", "is no building; dropped");
            it = buildings.erase(it);
            continue;
        }
        BuildingData& b = it->second;
        // Turns a number of rows into the highest level: 5 rows allow 0 .. 4. No rows give 0, and
        // INT_MAX for an unknown table leaves practically every level standing.
        const int top = std::max(rules.droneLevels(id) - 1, 0);
        b.DroneSpeedLevel = check.Clamp(b.DroneSpeedLevel, 0, top, name + ".DroneSpeedLevel");
        b.DroneCountLevel = check.Clamp(b.DroneCountLevel, 0, top, name + ".DroneCountLevel");
        // The range holds only 0, so any other stored level is reported and set to 0.
        b.DroneCollectLevel = check.Clamp(b.DroneCollectLevel, 0, 0, name + ".DroneCollectLevel");

        std::vector<BuildingGoodsData> goods;
        for (size_t i = 0; i < b.GoodsDatas.size(); ++i) {
            // A copy, so the clamp does not touch the stored entry; the rebuilt list replaces the
            // old one after the loop.
            BuildingGoodsData g = b.GoodsDatas[i];
            const std::string member = name + "." + Member("GoodsDatas", i);
            if (!rules.isItem(g.ItemID)) {
                check.Report(member + ".ItemID", std::to_string(g.ItemID), "is no item; dropped");
                continue;
            }
            g.Count = check.Clamp(g.Count, 0, kMaxSavedCount, member + ".Count");
            // Repeated goods are added together, not dropped as repeated islands are: 4 and 6 of
            // one item become a single entry of 10, without an error. The sum stops at
            // kMaxSavedCount.
            auto same =
                std::find_if(goods.begin(), goods.end(), [&](auto& k) { return k.ItemID == g.ItemID; });
            if (same != goods.end())
                same->Count = static_cast<int>(
                    std::min<long long>(static_cast<long long>(same->Count) + g.Count, kMaxSavedCount));
            else
                goods.push_back(g);
        }
        b.GoodsDatas = std::move(goods);

        std::map<int, int> perKind;
        std::vector<AnimalData> animals;
        for (size_t i = 0; i < b.animalDatas.size(); ++i) {
            const AnimalData& a = b.animalDatas[i];
            // Only the sign of the limit is used, to tell known kinds from unknown ones. The
            // number kept is bounded by kLivestockCeiling instead.
            const int limit = rules.livestockLimit(a.animalID);
            const std::string member = name + "." + Member("animalDatas", i, "animalID");
            if (limit < 0) {
                check.Report(member, std::to_string(a.animalID), "is no livestock kind; dropped");
            } else if (perKind[a.animalID] >= kLivestockCeiling) {
                // Beyond the breeding limit they are kept (the limit may have been lowered since).
                check.Report(member, std::to_string(a.animalID),
                             "is past " + std::to_string(kLivestockCeiling) + " of its kind; dropped");
            } else {
                // Counts kept animals only. Of 101 of one kind the first 100 stay, and the last
                // finds the count at 100 and is dropped.
                ++perKind[a.animalID];
                animals.push_back(a);
                // An animal with a broken position is kept and moved to 0, 0 without an error.
                if (!std::isfinite(animals.back().positionX) || !std::isfinite(animals.back().positionY))
                    animals.back().positionX = animals.back().positionY = 0;
            }
        }
        b.animalDatas = std::move(animals);
        ++it;
    }
}

// ---- "MapData" and "ProductionData" --------------------------------------------------------------

void CheckMapData(MapData& data, const std::function<bool(int)>& isIsland, SavedValueCheck& check) {
    // Starting from 0 keeps island 0 open whether or not it is stored. Stored 3, 0, 3, 9 with 9
    // unknown gives 0, 3 and one error: the second 0 and the second 3 are skipped silently.
    std::vector<int> open{0};
    for (size_t i = 0; i < data.unlockMapChunks.size(); ++i) {
        const int id = data.unlockMapChunks[i];
        if (std::find(open.begin(), open.end(), id) != open.end()) continue;
        if (isIsland(id))
            open.push_back(id);
        else
            check.Report(Member("unlockMapChunks", i), std::to_string(id), "is no island; dropped");
    }
    data.unlockMapChunks = std::move(open);
    DropRepeats(
        data.mapFruiterDatas, [](const MapFruiterData& f) { return f.id; }, "mapFruiterDatas", "a fruit tree",
        check);
    for (size_t i = 0; i < data.mapFruiterDatas.size(); ++i)
        data.mapFruiterDatas[i].fruitCount =
            check.Clamp(data.mapFruiterDatas[i].fruitCount, 0, kMaxSavedCount,
                        Member("mapFruiterDatas", i, "fruitCount"));
}

// Cuts both lists to the plot limit, then makes the flags cover every stage. The flags may stay
// longer than the stages.
void CheckProductionData(ProductionData& data, int maxPlots, SavedValueCheck& check) {
    // A negative limit counts as 0; cast directly to size_t it would turn into a huge one and cut
    // nothing.
    const size_t most = static_cast<size_t>(std::max(maxPlots, 0));
    if (data.farmStages.size() > most) {
        check.Report("farmStages", std::to_string(data.farmStages.size()) + " plots",
                     "is more than " + std::to_string(most) + "; the rest dropped");
        data.farmStages.resize(most);
    }
    if (data.farmIsClearings.size() > most) {
        check.Report("farmIsClearings", std::to_string(data.farmIsClearings.size()) + " plots",
                     "is more than " + std::to_string(most) + "; the rest dropped");
        data.farmIsClearings.resize(most);
    }
    // Has to run before the flags are filled in below: a stage of -1 becomes 0 here, and its plot
    // is then marked clear.
    for (size_t i = 0; i < data.farmStages.size(); ++i)
        data.farmStages[i] = check.Clamp(data.farmStages[i], 0, INT_MAX, Member("farmStages", i));
    // A plot past the end of the empty flags reads as empty: one with a growth stage is planted.
    if (data.farmIsClearings.size() < data.farmStages.size()) {
        check.Report("farmIsClearings", std::to_string(data.farmIsClearings.size()) + " plots",
                     "is shorter than farmStages (" + std::to_string(data.farmStages.size()) +
                         "); a plot with a stage is kept planted");
        // Stages 0, 2, 5 with a single flag get two more, both false, so plots 1 and 2 stay
        // planted. A missing flag for a stage of 0 is added as true.
        for (size_t i = data.farmIsClearings.size(); i < data.farmStages.size(); ++i)
            data.farmIsClearings.push_back(data.farmStages[i] == 0);
    }
}
