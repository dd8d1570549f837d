/*
 * Ties the component names used in data to their C++ classes and, for types with editor values, to
 * a reader that copies named fields into the component's members. Values with no plain reader
 * (layer masks, sprite lists, island areas) go through the helpers at the top, and the fields
 * shared by animals through `ReadBaseAnimalFields`. The mask and area helpers leave the member as
 * it was when the field is null or malformed, and report the malformed case. Services and other
 * run-time state are not read here; the components fill those in themselves.
 */
#include "world/WorldComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/TemplateLoader.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/FieldEnums.h"
#include "world/AutoInitResource.h"
#include "world/BaseAnimal.h"
#include "world/ChestItem.h"
#include "world/CrownFade.h"
#include "world/DropItem.h"
#include "world/FishingPoint.h"
#include "world/Fruit.h"
#include "world/Fruiter.h"
#include "world/IslandLinkPoint.h"
#include "world/IslandResourcePools.h"
#include "world/MapCloudMask.h"
#include "world/MapComponents.h"
#include "world/MapManager.h"
#include "world/NeutralAnimal.h"
#include "world/PoolManager.h"
#include "world/SinglePool.h"
#include "world/TipsObject.h"
#include "world/WorldResources.h"

namespace {

/// A layer mask: a number (bit n = layer n; -1 = every layer) or a list of layer numbers.
void ReadLayerMask(engine::FieldReader& f, const char* name, engine::LayerMask& out) {
    // A null field is no error: `out` keeps the value it had, so the component's own default
    // stands.
    const engine::Json& raw = f.Raw(name);
    if (raw.is_null()) return;
    if (raw.is_array()) {
        // The mask is gathered in a local so that one bad entry rejects the whole list and `out`
        // is not left half filled. For example [4, 10] gives 16 + 1024 = 1040, a repeated layer
        // changes nothing, and an empty list gives 0, which means no layer.
        engine::LayerMask mask = 0;
        for (const engine::Json& layer : raw) {
            if (!layer.is_number_integer() || layer.get<int>() < 0 ||
                layer.get<int>() >= engine::kLayerCount) {
                f.Error(name, "expected layer numbers from 0 to 15");
                return;
            }
            mask |= engine::LayerBit(layer.get<int>());
        }
        out = mask;
        return;
    }
    if (raw.is_number_integer()) {
        // Read as a signed 64-bit number so that -1 is accepted; it turns into all bits set, and
        // the mask with `kAllLayers` then cuts off the bits that stand for no layer.
        out = static_cast<engine::LayerMask>(raw.get<int64_t>()) & engine::kAllLayers;
        return;
    }
    f.Error(name, "expected a bit mask or a list of layer numbers");
}

void ReadSprites(engine::FieldReader& f, const char* name, std::vector<engine::Sprite>& out) {
    // An absent field keeps the sprites already there, while a present one replaces the whole list
    // instead of adding to it.
    if (!f.Has(name)) return;
    std::vector<std::string> refs;
    f.Read(name, refs);
    out.assign(refs.begin(), refs.end());
}

/// The island areas: [{"mapID": n, "bounds": {"center": [x, y, z], "extents": [x, y, z]}}, ...].
void ReadIslandAreas(engine::FieldReader& f, const char* name, std::vector<MapResourceUpdateBounds>& out) {
    const engine::Json& raw = f.Raw(name);
    if (raw.is_null()) return;
    if (!raw.is_array()) {
        f.Error(name, "expected a list of island areas");
        return;
    }
    // Areas are collected aside and moved to `out` only after the last entry has passed, so one
    // malformed entry discards the whole list and the component keeps its former areas.
    std::vector<MapResourceUpdateBounds> areas;
    for (const engine::Json& entry : raw) {
        MapResourceUpdateBounds area;
        // The order of these tests matters: each key is looked up only once the entry is known to
        // be an object that holds it, and `ReadBounds` runs last because it writes into `area`.
        const bool ok = entry.is_object() && entry.contains("mapID") && entry["mapID"].is_number_integer() &&
                        entry.contains("bounds") && engine::ReadBounds(entry["bounds"], area.bounds);
        if (!ok) {
            f.Error(name,
                    "expected {\"mapID\": n, \"bounds\": {\"center\": [x, y, z], \"extents\": [x, y, z]}}");
            return;
        }
        // Entries keep the order of the data, and a `mapID` named twice yields two areas, since
        // nothing here merges them.
        area.mapID = entry["mapID"].get<int>();
        areas.push_back(area);
    }
    out = std::move(areas);
}

}  // namespace

// Kept outside the unnamed namespace because the header offers it to animal kinds registered
// elsewhere. A field added here reaches every kind whose reader calls this function; a field of a
// single kind belongs in that kind's own reader, as `maxHP` does for `NeutralAnimal`.
void ReadBaseAnimalFields(BaseAnimal& c, engine::FieldReader& f) {
    f.Read("animalID", c.animalID);
    f.Read("moveSpeed", c.moveSpeed);
    f.Read("moveLength", c.moveLength);
    f.Read("waitingTime", c.waitingTime);
    f.Read("maxMoveTime", c.maxMoveTime);
    f.ReadRef("anim", c.anim);
    f.ReadRef("spriteRoot", c.spriteRoot);
    ReadLayerMask(f, "rayLayerMask", c.rayLayerMask);
    f.Read("selfTag", c.selfTag);
}

// The quoted type and field names are the contract with templates and level data: renaming a C++
// member is harmless, but changing a string here means changing the data that uses it.
void RegisterWorldComponents(engine::ComponentRegistry& registry) {
    // Pools.
    registry.Register<SinglePool>("SinglePool", [](SinglePool& c, engine::FieldReader& f) {
        f.Read("template", c.templateKey);
        if (f.Has("prototype")) {
            // The tree is stored as raw Json, not built here, because the pool makes its copies
            // from it later. Only its outer shape is checked; a value that is not an object is
            // reported and `prototype` stays as it was.
            const engine::Json& raw = f.Raw("prototype");
            if (raw.is_object())
                c.prototype = raw;
            else
                f.Error("prototype", "expected an object tree");
        }
        // May be left out of the data: the pool then builds its prototype object on first need.
        f.ReadRef("thing", c.thing);
    });
    // Registered without a reader because its fields are run-time state: the owning pool and
    // whether the object is waiting in the free list.
    registry.Register<PoolMember>("PoolMember");
    registry.Register<IslandResourcePools>("IslandResourcePools",
                                           [](IslandResourcePools& c, engine::FieldReader& f) {
                                               f.Read("mapID", c.mapID);
                                               f.ReadRefList("treePools", c.treePools);
                                               f.ReadRefList("stonePools", c.stonePools);
                                           });
    registry.Register<PoolManager>("PoolManager", [](PoolManager& c, engine::FieldReader& f) {
        f.ReadRef("dropItemPool", c.dropItemPool);
        f.ReadRef("dronePool", c.dronePool);
        f.ReadRef("chestPool", c.chestPool);
        f.ReadRef("fruitPool", c.fruitPool);
        f.ReadRefList("treeWorldResourcePools", c.treeWorldResourcePools);
        f.ReadRefList("stoneWorldResourcePools", c.stoneWorldResourcePools);
        f.ReadRefList("neutralAnimalPools", c.neutralAnimalPools);
    });

    // Trees, stones, drops, chests, fruit.
    registry.Register<CrownFade>("CrownFade", [](CrownFade& c, engine::FieldReader& f) {
        f.ReadRef("spriteRenderer", c.spriteRenderer);
        f.Read("fadedAlpha", c.fadedAlpha);
        f.Read("fadeSeconds", c.fadeSeconds);
        f.Read("bodySize", c.bodySize);
    });
    registry.Register<WorldResources>("WorldResources", [](WorldResources& c, engine::FieldReader& f) {
        f.Read("resourceID", c.resourceID);
        f.ReadRef("anim", c.anim);
        f.ReadRef("spriteRenderer", c.spriteRenderer);
        // Optional alternatives: with an empty list `WorldResources::Init` leaves the renderer's
        // own picture alone.
        ReadSprites(f, "randomSprite", c.randomSprite);
    });
    registry.Register<DropItem>("DropItem", [](DropItem& c, engine::FieldReader& f) {
        f.ReadRef("spriteRenderer", c.spriteRenderer);
        f.Read("waitTime", c.waitTime);
        f.Read("recycleSpeed", c.recycleSpeed);
        f.Read("popupDistance", c.popupDistance);
        f.ReadRef("anim", c.anim);
        f.ReadRef("sortingGroup", c.sortingGroup);
    });
    registry.Register<ChestItem>("ChestItem", [](ChestItem& c, engine::FieldReader& f) {
        f.ReadRef("timeText", c.timeText);
        f.Read("waitTime", c.waitTime);
        f.Read("popupDistance", c.popupDistance);
    });
    registry.Register<Fruit>("Fruit", [](Fruit& c, engine::FieldReader& f) {
        f.ReadRef("spriteRenderer", c.spriteRenderer);
        f.Read("moveDuration", c.moveDuration);
        engine::ReadEase(f, "tweenEase", c.tweenEase);
    });
    registry.Register<Fruiter>("Fruiter", [](Fruiter& c, engine::FieldReader& f) {
        // Two different numbers: `ID` tells this one tree apart and is what its saved fruit count
        // is stored under, while `fruiterID` selects the row of its kind in the fruit tree table.
        // Several trees may share a `fruiterID`.
        f.Read("ID", c.ID);
        f.Read("fruiterID", c.fruiterID);
        f.ReadRef("anim", c.anim);
        f.ReadRefList("items", c.items);
    });
    registry.Register<FishingPoint>("FishingPoint", [](FishingPoint& c, engine::FieldReader& f) {
        // Selects the row of drop tables in the fishing table, so spots of the same kind carry the
        // same number.
        f.Read("pointID", c.pointID);
        f.Read("isLeft", c.isLeft);
    });
    registry.Register<TipsObject>("TipsObject", [](TipsObject& c, engine::FieldReader& f) {
        // The number under which the sign's read state is saved. The two text keys below are only
        // copied here; `TipsObject::Init` checks that they exist.
        f.Read("tipsID", c.tipsID);
        f.Read("tipsTileLanguage", c.tipsTileLanguage);
        f.Read("tipsLanguage", c.tipsLanguage);
        f.ReadRef("guideObject", c.guideObject);
    });

    // Animals.
    registry.Register<NeutralAnimal>("NeutralAnimal", [](NeutralAnimal& c, engine::FieldReader& f) {
        // The shared animal fields come from the common reader, so only what this kind adds is
        // listed below.
        ReadBaseAnimalFields(c, f);
        f.Read("maxHP", c.maxHP);
        f.ReadRef("HPRoot", c.HPRoot);
        f.ReadRef("HPSprite", c.HPSprite);
    });

    // The map.
    registry.Register<MapManager>("MapManager", [](MapManager& c, engine::FieldReader& f) {
        f.ReadRef("tile_Collider", c.tile_Collider);
        f.ReadRef("islandLinkPointRoot", c.islandLinkPointRoot);
        f.ReadRef("cloudMaskRoot", c.cloudMaskRoot);
        f.ReadRef("shopTransform", c.shopTransform);
        f.ReadRef("tipsRoot", c.tipsRoot);
        f.ReadRef("fishingPointRoot", c.fishingPointRoot);
        f.ReadRef("fruiterRoot", c.fruiterRoot);
        // The field name in the data is spelled differently from the member, and so is
        // "worldResrouceCreateLayerMask" below. The strings must match the level data letter for
        // letter.
        ReadIslandAreas(f, "mapResouceUpdateBounds", c.mapResourceUpdateBounds);
        f.ReadRef("tile_TreeResourcePoint", c.tile_TreeResourcePoint);
        f.ReadRef("tile_StoneResourcePoint", c.tile_StoneResourcePoint);
        f.ReadRef("tile_NeutralAnimalPoint", c.tile_NeutralAnimalPoint);
        f.ReadRef("ground_Resource", c.ground_Resource);
        ReadLayerMask(f, "worldResrouceCreateLayerMask", c.worldResourceCreateLayerMask);
        ReadLayerMask(f, "neutralAnimalCreateLayerMask", c.neutralAnimalCreateLayerMask);
        f.ReadRef("playerObject", c.playerObject);
    });
    registry.Register<IslandLinkPoint>("IslandLinkPoint", [](IslandLinkPoint& c, engine::FieldReader& f) {
        f.Read("mapID", c.mapID);
        f.Read("cost", c.cost);
        f.ReadRef("pointCollider", c.pointCollider);
        f.ReadRef("iconSprite", c.iconSprite);
        f.ReadRef("costTMP", c.costTMP);
        f.ReadRef("desTMP", c.desTMP);
        f.ReadRef("celebration", c.celebration);
    });
    registry.Register<MapCloudMask>("MapCloudMask", [](MapCloudMask& c, engine::FieldReader& f) {
        f.Read("mapID", c.mapID);
        f.ReadRef("anim", c.anim);
        f.Read("hideTime", c.hideTime);
    });
    registry.Register<AutoInitResource>("AutoInitResource");
    registry.Register<HideTilemapColliderOnPlay>("HideTilemapColliderOnPlay");
    registry.Register<AutoCloseTileRenderer>("AutoCloseTileRenderer");
    registry.Register<AutoHideObject>("AutoHideObject", [](AutoHideObject& c, engine::FieldReader& f) {
        f.ReadRef("hideObject", c.hideObject);
    });
    registry.Register<WorldResourceAssets>("WorldResourceAssets");
}
