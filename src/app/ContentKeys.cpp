/*
 * Produces a sorted list of key names by exercising the code instead of reading any content.
 * Component fields are found by running each component's reader on an empty object while the build
 * context notes what was looked up. Table and record members are found by turning default-made
 * values into JSON and walking the result. Both ways write into one set, which removes repeats and
 * gives the order.
 */
#include "app/ContentKeys.h"

#include <algorithm>
#include <memory>
#include <set>

#include "engine/core/BuildContext.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldReader.h"
#include "engine/core/Scene.h"
#include "production/records/BuildingConfig.h"
#include "production/records/BuildingData.h"
#include "production/records/DroneLevelConfig.h"
#include "production/records/LivestockConfig.h"
#include "production/records/ProductionConfig.h"
#include "production/records/ProductionData.h"
#include "production/records/ProductionSpriteConfig.h"
#include "save/PreferencesData.h"
#include "save/UserData.h"
#include "tables/BMSConfig.h"
#include "tables/Common.h"
#include "tables/DropConfig.h"
#include "tables/ItemConfig.h"
#include "tables/LanguageConfig.h"
#include "tables/ResourceConfig.h"
#include "tasks/records/TaskConfig.h"
#include "ui/base/UIBase.h"
#include "world/records/FishingConfig.h"
#include "world/records/FruiterConfig.h"
#include "world/records/MapData.h"
#include "world/records/NpcConfig.h"

namespace {

/// The member keys of `j` under `path`; a list's first element stands for all of them.
void MemberKeys(const engine::OrderedJson& j, const std::string& path, std::set<std::string>& keys) {
    // For {"a": {"b": 1}} under the path p this adds p.a and p.a.b. Plain values add nothing
    // themselves, as their key was added one level up.
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            keys.insert(path + "." + it.key());
            MemberKeys(it.value(), path + "." + it.key(), keys);
        }
    } else if (j.is_array() && !j.empty()) {
        // Members of list elements get "[]" in their path, as in p.list[].id. An empty list shows
        // only its own key, which is why the records are given elements first.
        MemberKeys(j.front(), path + "[]", keys);
    }
}

template <typename T>
void Members(const std::string& what, const T& sample, std::set<std::string>& keys) {
    // The keys come from the type's own conversion to JSON, so they are the names as written out,
    // which need not match the C++ members.
    MemberKeys(engine::OrderedJson(sample), what, keys);
}

/// Each list of a record holds one default element, so its element's members are listed too.
template <typename T>
void OneOfEach(std::vector<T>& list) {
    // Lists that already have elements by default are left alone.
    if (list.empty()) list.emplace_back();
}

// Reads every registered component type once, with no content behind it.
void ComponentFields(const engine::ComponentRegistry& registry, std::set<std::string>& keys) {
    engine::Scene scene;
    // Template lookups find nothing here.
    engine::TemplateEnvironment env{&registry, [](const std::string&) { return nullptr; }};
    engine::BuildContext ctx(scene, env, "key list", nullptr);
    std::set<std::string> fields;
    // Recording starts with this pointer, so it must be set before the first Read, and the set
    // must stay alive through the loop.
    ctx.fieldsLooked = &fields;
    const engine::Json empty = engine::Json::object();
    engine::SceneObject& object = scene.CreateObject("key list");
    for (const std::string& type : registry.TypeNames()) {
        // The type name is listed even when no instance can be made; only its fields are then left
        // out.
        keys.insert("component " + type);
        std::unique_ptr<engine::Component> c = registry.Create(type);
        if (!c) continue;
        engine::FieldReader reader(empty, ctx, object, "key list", type);
        registry.Read(type, *c, reader);
        // A window's class name is asked of the instance, so the line ties the registered type to
        // the layout name it reports.
        if (auto* window = dynamic_cast<UIBase*>(c.get()))
            keys.insert("window " + type + " layout " + std::string(window->ClassName()));
    }
    for (const std::string& f : fields) keys.insert("component " + f);
}

}  // namespace

std::vector<std::string> ContentKeys(const engine::ComponentRegistry& registry) {
    std::set<std::string> keys;
    ComponentFields(registry, keys);

    // The leading text becomes part of every key below it, so changing it changes each line of
    // that table in the list.
    Members("table Store_BuildingConfig", BuildingConfig{}, keys);
    Members("table Store_Common", Common{}, keys);
    Members("table Store_DroneLevelConfig", DroneLevelConfig{}, keys);
    Members("table Store_DropConfig", DropConfig{}, keys);
    Members("table Store_FishingConfig", FishingConfig{}, keys);
    Members("table Store_FruiterConfig", FruiterConfig{}, keys);
    Members("table Store_ItemConfig", ItemConfig{}, keys);
    Members("table Store_LanguageConfig", LanguageConfig{}, keys);
    Members("table Store_LivestockConfig", LivestockConfig{}, keys);
    Members("table Store_NpcConfig", NpcConfig{}, keys);
    Members("table Store_ProductionConfig", ProductionConfig{}, keys);
    Members("table Store_ProductionSpriteConfig", ProductionSpriteConfig{}, keys);
    Members("table Store_ResourceConfig", ResourceConfig{}, keys);
    Members("table Store_TaskConfig", TaskConfig{}, keys);
    Members("remote configuration", BMSConfig{}, keys);

    // The lists inside a record start from the defaults, so each gets one element before the
    // record is walked; otherwise the members of its entries would not be listed.
    UserData user;
    OneOfEach(user.userItemDatas);
    OneOfEach(user.mapUnlockDatas);
    OneOfEach(user.propDatas);
    OneOfEach(user.taskDatas);
    Members("record UserDatas", user, keys);
    MapData map;
    OneOfEach(map.mapFruiterDatas);
    Members("record MapData", map, keys);
    BuildingData building;
    OneOfEach(building.GoodsDatas);
    OneOfEach(building.animalDatas);
    // The part in angle brackets is literal text in the key, so all buildings share one set of
    // lines.
    Members("record BuildingData.<building ID>", building, keys);
    ProductionData production;
    OneOfEach(production.pastureBiologicalPositions);
    Members("record ProductionData", production, keys);
    Members("record Preferences", PreferencesData{}, keys);

    // The set is already in order, so copying it out yields the sorted list.
    return {keys.begin(), keys.end()};
}
