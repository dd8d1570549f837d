// The world templates build without errors and carry what the player's trigger, the pools and the
// spawning rely on; the small map components; the fruit-tree lookups and their saving.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/AnimStateMachine.h"
#include "engine/render/ClipPlayer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"
#include "world/ChestItem.h"
#include "world/DropItem.h"
#include "world/Fruit.h"
#include "world/Fruiter.h"
#include "world/IslandLinkPoint.h"
#include "world/MapCloudMask.h"
#include "world/MapComponents.h"
#include "world/NeutralAnimal.h"
#include "world/WorldResources.h"
#include "world/WorldTestKit.h"

using world_test::WorldGame;

namespace {

// Checks shipped template data against the layers, tags, references and collider shapes that the
// game's code and physics depend on. The fixture's tests launch a whole game world, build
// templates by key through its loader, then inspect the resulting objects. The other tests use
// less or prepare more: the map components need only a bare scene, the fruit trees are placed
// during a launch of their own, and the livestock templates are read straight from their JSON
// files. No state passes between tests, since gtest makes a new fixture for each one.
class WorldTemplatesTest : public ::testing::Test {
  protected:
    // Launches without a build callback, so the standard pools are made. A fatal failure inside
    // Launch returns only from Launch, but gtest then skips the test body.
    void SetUp() override { w.Launch(); }
    engine::SceneObject& Build(const std::string& key) {
        engine::BuildReport report;
        engine::SceneObject* o = w.loader->Instantiate(w.game.scene, key, nullptr, &report);
        // A failed build is recorded with its key and first reported error; the empty check covers
        // a report that is not Ok yet lists no error.
        EXPECT_TRUE(report.Ok()) << key << ": " << (report.errors.empty() ? "" : report.errors.front());
        EXPECT_NE(o, nullptr) << key;
        return *o;
    }
    WorldGame w;
};

}  // namespace

TEST_F(WorldTemplatesTest, TreesAndStonesStandOnLayerTenWithATriggerAreaAndASolidBase) {
    struct Case {
        const char* key;
        int resourceID;
    };
    // A failed ASSERT leaves the whole test, so the keys after it go unchecked; the trace names
    // the key that failed.
    for (const Case& c :
         std::vector<Case>{{"Tree_Oak", 1}, {"Tree_Pine", 2}, {"Stone_Grey", 3}, {"Stone_Ore", 4}}) {
        SCOPED_TRACE(c.key);
        engine::SceneObject& o = Build(c.key);
        EXPECT_EQ(o.Layer(), 10);
        WorldResources* r = o.GetComponent<WorldResources>();
        ASSERT_NE(r, nullptr);
        // Ties each key to its ID: two templates with swapped IDs would still build, but fail
        // here.
        EXPECT_EQ(r->resourceID, c.resourceID);
        ASSERT_NE(r->anim.Get(), nullptr);
        EXPECT_TRUE(r->anim->HasClip(WorldResources::kAppearClip));
        EXPECT_TRUE(r->anim->HasClip(WorldResources::kCollectClip));
        ASSERT_NE(r->spriteRenderer.Get(), nullptr);
        // The pivot is the bottom centre, so the picture stands up from the object's position.
        EXPECT_EQ(r->spriteRenderer->pivot, engine::Vec2(0.5f, 0));
        EXPECT_EQ(r->spriteRenderer->sortingOrder, 0);
        auto* area = o.GetComponent<engine::BoxCollider2D>();
        ASSERT_NE(area, nullptr);
        EXPECT_TRUE(area->isTrigger);
        EXPECT_NE(o.GetComponent<PoolMember>(), nullptr);
        engine::SceneObject* base = o.Find("Base");
        ASSERT_NE(base, nullptr);
        EXPECT_EQ(base->Layer(), 4);  // blocks the player's body; its trigger does not hear it
        ASSERT_NE(base->GetComponent<engine::BoxCollider2D>(), nullptr);
        EXPECT_FALSE(base->GetComponent<engine::BoxCollider2D>()->isTrigger);
        // The trigger area stays inside its cell, so neighbouring points still count as free.
        o.transform().SetPosition({10.5f, 10.5f, 0});
        const engine::Bounds b = area->GetBounds();
        // With the object at (10.5, 10.5), a half width below 0.45 keeps the box narrower than 0.9
        // units. Its top must stay under 10.98, short of the cell above, and its bottom must stay
        // over 9.52.
        EXPECT_LT(b.extents.x, 0.45f);
        EXPECT_LT(b.Max().y, 11.f - 0.02f);
        EXPECT_GT(b.Min().y, 10.f + 0.02f - 0.5f);
    }
}

TEST_F(WorldTemplatesTest, WildAnimalsHaveADynamicBodyOnLayerFifteenAndAHiddenBar) {
    struct Case {
        const char* key;
        int animalID;
    };
    for (const Case& c : std::vector<Case>{{"Animal_Rabbit", 11}, {"Animal_Boar", 12}}) {
        SCOPED_TRACE(c.key);
        engine::SceneObject& o = Build(c.key);
        EXPECT_EQ(o.Layer(), 15);
        NeutralAnimal* a = o.GetComponent<NeutralAnimal>();
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->animalID, c.animalID);
        // The tag is stored twice, on the object and in the component, so a template that changes
        // one must change the other.
        EXPECT_EQ(a->selfTag, o.Tag());
        // The mask holds one bit per layer, so each check tests a single layer and leaves the
        // template free to include more.
        EXPECT_TRUE(a->rayLayerMask & engine::LayerBit(15));  // its own collider: the ray's first hit
        EXPECT_TRUE(a->rayLayerMask & engine::LayerBit(4));
        ASSERT_NE(o.GetComponent<engine::Rigidbody2D>(), nullptr);
        EXPECT_EQ(o.GetComponent<engine::Rigidbody2D>()->bodyType, engine::BodyType::Dynamic);
        auto* body = o.GetComponent<engine::CircleCollider2D>();
        ASSERT_NE(body, nullptr);
        // The offset's length is the distance from the object's origin to the circle's centre. An
        // offset of (0, 0.3) with radius 0.35 passes; with radius 0.3 the origin lies on the edge
        // and fails.
        EXPECT_LT(engine::Vec2(body->offset).Length(), body->radius);  // holds the ray's origin
        ASSERT_NE(a->anim.Get(), nullptr);
        EXPECT_TRUE(a->anim->HasState("idle"));
        EXPECT_TRUE(a->anim->HasState("move"));
        ASSERT_NE(a->spriteRoot.Get(), nullptr);
        EXPECT_TRUE(a->spriteRoot->GetComponent<engine::SpriteRenderer>()->flipX);
        ASSERT_NE(a->HPRoot.Get(), nullptr);
        EXPECT_FALSE(a->HPRoot->ActiveSelf());
        ASSERT_NE(a->HPSprite.Get(), nullptr);
        // The bar needs a width even while hidden, or showing it would draw nothing.
        EXPECT_GT(a->HPSprite->DrawnSize().x, 0);
    }
}

TEST_F(WorldTemplatesTest, DropChestFruitLinkPointAndCloudsCarryTheirTagsAndParts) {
    engine::SceneObject& drop = Build("DropItem");
    EXPECT_EQ(drop.Tag(), "WorldItem");
    DropItem* d = drop.GetComponent<DropItem>();
    ASSERT_NE(d, nullptr);
    EXPECT_NE(d->spriteRenderer.Get(), nullptr);
    EXPECT_NE(d->sortingGroup.Get(), nullptr);
    EXPECT_FLOAT_EQ(d->waitTime, 1);
    EXPECT_FLOAT_EQ(d->recycleSpeed, 8);
    EXPECT_TRUE(drop.GetComponent<engine::CircleCollider2D>()->isTrigger);

    engine::SceneObject& chest = Build("Chest");
    EXPECT_EQ(chest.Tag(), "Chest");
    ASSERT_NE(chest.GetComponent<ChestItem>(), nullptr);
    EXPECT_NE(chest.GetComponent<ChestItem>()->timeText.Get(), nullptr);
    EXPECT_TRUE(chest.GetComponent<engine::BoxCollider2D>()->isTrigger);

    engine::SceneObject& fruit = Build("Fruit");
    ASSERT_NE(fruit.GetComponent<Fruit>(), nullptr);
    EXPECT_NE(fruit.GetComponent<Fruit>()->spriteRenderer.Get(), nullptr);

    engine::SceneObject& link = Build("IslandLinkPoint");
    EXPECT_EQ(link.Tag(), "IslandLinkPoint");
    IslandLinkPoint* p = link.GetComponent<IslandLinkPoint>();
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p->pointCollider.Get(), nullptr);
    EXPECT_TRUE(p->pointCollider->isTrigger);
    // Compares addresses: the collider must sit on the root itself, not on a child, so that its
    // owner is the object with the IslandLinkPoint component.
    EXPECT_EQ(&p->pointCollider->Owner(), &link);  // the touched object carries the point
    EXPECT_NE(p->costTMP.Get(), nullptr);
    EXPECT_NE(p->desTMP.Get(), nullptr);
    EXPECT_NE(p->iconSprite.Get(), nullptr);

    engine::SceneObject& clouds = Build("CloudMask");
    MapCloudMask* m = clouds.GetComponent<MapCloudMask>();
    ASSERT_NE(m, nullptr);
    ASSERT_NE(m->anim.Get(), nullptr);
    EXPECT_TRUE(m->anim->HasState(MapCloudMask::kFadeState));
    EXPECT_FLOAT_EQ(m->hideTime, 5);
    // A lower bound: more cloud sprites keep the test passing, fewer than three fail it.
    EXPECT_GE(clouds.GetComponentsInChildren<engine::SpriteRenderer>().size(), 3u);
}

TEST(MapComponents, TileMapsStopDrawingAndAutoHideShowsItsObject) {
    engine::Scene scene;
    auto& points = scene.CreateObject("tile_TreeResourcePoint");
    auto& marks = points.AddComponent<engine::TileMap>();
    // Added after the tile map it switches off; no frame has run when the next line checks the
    // result.
    points.AddComponent<AutoCloseTileRenderer>();
    EXPECT_FALSE(marks.drawEnabled);  // at its creation

    auto& collider = scene.CreateObject("tile_Collider");
    auto& blocks = collider.AddComponent<engine::TileMap>();
    collider.AddComponent<HideTilemapColliderOnPlay>();
    EXPECT_TRUE(blocks.drawEnabled);
    // One frame is needed because this component acts at its start; the check before it shows that
    // adding it changes nothing yet.
    scene.Frame(1.f / 60);
    EXPECT_FALSE(blocks.drawEnabled);  // once it starts

    auto& area = scene.CreateObject("AutoHide");
    auto& roof = scene.CreateObject("Roof");
    roof.SetActive(false);
    auto& hide = area.AddComponent<AutoHideObject>();
    // The target is set before SetActive uses it. The roof begins inactive, so finding it active
    // afterwards proves the call worked.
    hide.hideObject.Reset(&roof);
    hide.SetActive(true);
    EXPECT_TRUE(roof.ActiveSelf());
    hide.SetActive(false);
    EXPECT_FALSE(roof.ActiveSelf());
}

TEST(MapFruitTrees, LookupsAndSavingSeeTheTreesUnderTheRoot) {
    WorldGame w;
    MapManager* map = nullptr;
    std::vector<Fruiter*> trees;
    // Launch sets w.managers just before it runs this callback, so the manager can be placed under
    // it, and the three trees exist before start-up ends.
    w.Launch([&](engine::Scene& scene) {
        auto& o = scene.CreateObject("MapManager", w.managers);
        map = &o.AddComponent<MapManager>();
        auto& root = scene.CreateObject("Fruiters");
        for (int id : {7, 8, 9}) {
            auto& t = scene.CreateObject("Fruiter_" + std::to_string(id), &root);
            trees.push_back(&t.AddComponent<Fruiter>());
            trees.back()->ID = id;
            trees.back()->fruiterID = 1;
        }
        map->fruiterRoot.Reset(&root);
    });
    // The trees start full at Init; the counts to save are set afterwards.
    for (Fruiter* t : trees) t->fruitCount = t->ID - 6;
    // The trees 7, 8 and 9 now hold 1, 2 and 3 fruits. Switching off the middle one separates the
    // lookup by ID, which still finds it, from the full list and the saving, which leave it out.
    trees[1]->Owner().SetActive(false);
    EXPECT_EQ(map->GetFruiter(8), trees[1]);  // inactive ones are found by ID too
    EXPECT_EQ(map->GetFruiter(5), nullptr);
    // Vector equality checks the order too: tree 7 comes before tree 9, as they were created.
    EXPECT_EQ(map->GetAllFruiter(), (std::vector<Fruiter*>{trees[0], trees[2]}));

    // The first save records 1 fruit for tree 7 and 3 for tree 9. The second must replace tree 7's
    // count with 5 rather than append, so two records remain, not four.
    w.mapServices->SaveMapDatas();
    trees[0]->fruitCount = 5;
    w.mapServices->SaveMapDatas();
    ASSERT_EQ(w.mapServices->mapData.mapFruiterDatas.size(), 2u);
    EXPECT_EQ(w.mapServices->GetMapFruiterData(7)->fruitCount, 5);
    EXPECT_EQ(w.mapServices->GetMapFruiterData(9)->fruitCount, 3);
    EXPECT_EQ(w.mapServices->GetMapFruiterData(8), nullptr);
}

TEST(LivestockTemplates, HoldTheirRaysOriginSoAFenceAheadTurnsThemBack) {
    // The obstacle ray starts at the feet; only when the animal's own collider holds that point
    // is it the ray's first hit, and a lone fence after it counts as an obstacle (feet on the
    // circle's very edge let hens walk out through the fences).
    for (const char* key : {"Livestock_Hen", "Livestock_Sheep", "Livestock_Cow"}) {
        SCOPED_TRACE(key);
        std::ifstream in(std::string(TARNWICK_SOURCE_DIR) + "/content/templates/" + key + ".json");
        // With exceptions off, a missing or malformed file gives a discarded value, which the
        // is_object check turns into a test failure.
        const engine::Json t = engine::Json::parse(in, nullptr, false);
        ASSERT_TRUE(t.is_object());
        const engine::Json* circle = nullptr;
        const engine::Json* animal = nullptr;
        // The pointers refer to elements inside t, so they stay valid for this pass of the outer
        // loop only.
        for (const auto& c : t["components"]) {
            if (c["type"] == "CircleCollider2D") circle = &c;
            if (c["type"] == "PastureAnimal") animal = &c;
        }
        ASSERT_TRUE(circle && animal);
        const float radius = (*circle)["radius"].get<float>();
        const engine::Vec2 offset{(*circle)["offset"][0].get<float>(), (*circle)["offset"][1].get<float>()};
        // Stricter than merely inside: with radius 0.5 the offset must be shorter than 0.45, which
        // keeps the feet clear of the edge.
        EXPECT_LT(offset.Length(), radius * 0.9f);
        const int layer = t.value("layer", 0);
        bool ownLayer = false, fences = false;
        // In the JSON the mask is a list of layer numbers, not bits, so the entries are compared
        // directly with the animal's layer and with 4.
        for (const auto& l : (*animal)["rayLayerMask"]) {
            ownLayer = ownLayer || l.get<int>() == layer;
            fences = fences || l.get<int>() == 4;
        }
        EXPECT_TRUE(ownLayer) << "its own collider is on the ray's mask";
        EXPECT_TRUE(fences) << "the fences' blocking cells";
    }
}
