/*
 * Checks a draw list that is kept from frame to frame against one gathered afresh from the scene.
 * The World constructor brings the list up to date once; a test then changes the scene, calls
 * Update and compares the names in Items with those from the static Walk. The count from Walks
 * tells whether Update went through the tree again. Changes to the tree or to what is switched on
 * need such a walk, while positions, sorting orders and layers must be picked up without one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"

using namespace engine;

namespace {

// A small world: a sorting group (a building with a roof and a door), loose items, a canvas with
// a widget, a camera; the kept list is brought up to date once before each case changes it.
struct World {
    Scene scene;
    // Declared after the scene and so destroyed before it, since the list holds pointers to items
    // the scene owns.
    DrawList list;
    SceneObject* building = nullptr;
    SceneObject* canvas = nullptr;
    Camera* camera = nullptr;

    // The positions are chosen so that each sorting rule decides something. A lower sorting order
    // is drawn first, then the item higher up the screen, then the one earlier in the hierarchy.
    World() {
        camera = &scene.CreateObject("Camera").AddComponent<Camera>();
        building = &scene.CreateObject("Building");
        // The group sorts as one item at its own y of 2, between Tree at 2.5 and Player at 1.8.
        // Roof at y 4 and Door at y 1 would land elsewhere if they were sorted on their own
        // height.
        building->transform().SetPosition({0, 2, 0});
        building->AddComponent<SortingGroup>();
        // Created before Door but with the higher sorting order, so inside the group it must still
        // come after Door.
        Place("Roof", {0, 4}, 2, building);
        Place("Door", {0, 1}, 1, building);
        // At y = -50 it would be drawn last if height were compared first. Its order of -10 puts
        // it at the front of the list.
        Place("Ground", {0, -50}, -10);
        Place("Tree", {0, 2.5f});
        Place("Player", {0, 1.8f});
        Place("Stone", {1, 1.8f});  // level with the player: hierarchy order between them
        Place("Hen", {2, 0.5f});
        canvas = &scene.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        // Being under an active canvas, it belongs to the interface and is missing from the
        // expected world lists until the canvas is disabled.
        Place("Widget", {0, 0}, 0, canvas);
        // This first walk is done here so that a test can count just the walks its own change
        // causes.
        list.Update(scene);
    }

    // Objects enter the hierarchy in the order of these calls, and that order settles ties, so
    // moving a call can change the expected lists.
    SpriteRenderer& Place(const std::string& name, Vec2 at, int order = 0, SceneObject* parent = nullptr) {
        SceneObject& o = scene.CreateObject(name, parent);
        o.transform().SetPosition({at.x, at.y, 0});
        auto& s = o.AddComponent<SpriteRenderer>();
        s.sortingOrder = order;
        return s;
    }
    // Searches each root's subtree by name, and the visitor returns false once it has a match to
    // end that visit. Names must be present and unique: a later root with the same name would
    // replace the match. The true argument takes in switched-off objects, which the case that
    // switches Tree back on relies on.
    SceneObject& Object(const std::string& name) {
        SceneObject* o = nullptr;
        for (auto& r : scene.Roots())
            r->VisitSubtree(true, [&](const SceneObject& x) {
                if (x.Name() == name) o = const_cast<SceneObject*>(&x);
                return !o;
            });
        EXPECT_TRUE(o) << name;
        return *o;
    }
    SpriteRenderer& Sprite(const std::string& name) { return *Object(name).GetComponent<SpriteRenderer>(); }
};

// Turns an order into text that is easy to compare. Layer 0 adds nothing and another layer is
// appended, so Hen on layer 3 becomes "Hen@3".
std::vector<std::string> Names(const DrawList::Order& order) {
    std::vector<std::string> out;
    for (auto& [item, layer] : order)
        out.push_back(item->Owner().Name() + (layer ? "@" + std::to_string(layer) : ""));
    return out;
}

using Names_ = std::vector<std::string>;

}  // namespace

// Each row gets a fresh World, so the changes do not build on one another. The expected order is
// written out and checked against both the full walk and the kept list, so a mistake shared by the
// two still shows.
TEST(DrawList, KeptOrderEqualsAFullWalkAfterEveryKindOfChange) {
    struct Case {
        const char* what;
        std::function<void(World&)> change;
        Names_ want;
        bool walks;  // whether the change needs a new walk of the tree
    };
    // Ground leads with order -10. The others have order 0 and go down the screen: Tree 2.5, the
    // group at 2 as Door (1) then Roof (2), Player and Stone level at 1.8, Hen 0.5.
    const Names_ start{"Ground", "Tree", "Door", "Roof", "Player", "Stone", "Hen"};
    const Case cases[] = {
        {"nothing changed", [](World&) {}, start, false},
        {"an object added",
         [](World& w) {
             // At y 2.2 it falls between Tree at 2.5 and the group at 2.
             w.Place("Bush", {5, 2.2f});
         },
         {"Ground", "Tree", "Bush", "Door", "Roof", "Player", "Stone", "Hen"},
         true},
        {"a second item on an existing object",
         [](World& w) { w.Object("Tree").AddComponent<SpriteRenderer>().sortingOrder = 3; },
         {"Ground", "Tree", "Door", "Roof", "Player", "Stone", "Hen", "Tree"},
         true},
        {"an item disabled",
         [](World& w) { w.Sprite("Player").SetEnabled(false); },
         {"Ground", "Tree", "Door", "Roof", "Stone", "Hen"},
         true},
        {"an item disabled and enabled again between two frames",
         [](World& w) {
             // The two calls cancel out, yet a walk is expected: the list is marked as out of date
             // when a change is made, and Update does not compare the state before and after.
             w.Sprite("Player").SetEnabled(false);
             w.Sprite("Player").SetEnabled(true);
         },
         start, true},
        {"an item enabled again a frame later",
         [](World& w) {
             w.Sprite("Player").SetEnabled(false);
             // The extra Update makes the list drop Player first, so the last Update has to put it
             // back in its old place.
             w.list.Update(w.scene);
             w.Sprite("Player").SetEnabled(true);
         },
         start, true},
        {"an object switched off",
         [](World& w) { w.Object("Tree").SetActive(false); },
         {"Ground", "Door", "Roof", "Player", "Stone", "Hen"},
         true},
        {"an object switched back on a frame later",
         [](World& w) {
             w.Object("Tree").SetActive(false);
             w.list.Update(w.scene);
             w.Object("Tree").SetActive(true);
         },
         start, true},
        {"a group's object switched off: its members go",
         [](World& w) { w.building->SetActive(false); },
         {"Ground", "Tree", "Player", "Stone", "Hen"},
         true},
        {"the group disabled: its members sort on their own",
         [](World& w) { w.building->GetComponent<SortingGroup>()->SetEnabled(false); },
         {"Ground", "Tree", "Player", "Stone", "Hen", "Door", "Roof"},
         true},
        {"an object destroyed",
         [](World& w) {
             w.Object("Hen").Destroy();
             // The flush is what removes the object. The next row leaves it out, and there Hen
             // stays in the list and no walk is needed.
             w.scene.FlushDestroys();
         },
         {"Ground", "Tree", "Door", "Roof", "Player", "Stone"},
         true},
        {"an object's destroy still pending: drawn to the frame's end",
         [](World& w) { w.Object("Hen").Destroy(); }, start, false},
        {"a group member destroyed",
         [](World& w) {
             w.Object("Roof").Destroy();
             w.scene.FlushDestroys();
         },
         {"Ground", "Tree", "Door", "Player", "Stone", "Hen"},
         true},
        {"an object moved into the group",
         [](World& w) { w.Object("Hen").SetParent(w.building); },
         {"Ground", "Tree", "Hen", "Door", "Roof", "Player", "Stone"},
         true},
        {"a member moved out of the group",
         [](World& w) { w.Object("Roof").SetParent(nullptr); },
         {"Ground", "Tree", "Door", "Player", "Stone", "Hen", "Roof"},
         true},
        {"an object moved under the canvas: a widget now",
         [](World& w) { w.Object("Tree").SetParent(w.canvas); },
         {"Ground", "Door", "Roof", "Player", "Stone", "Hen"},
         true},
        {"the canvas switched off: its objects are world items",
         [](World& w) { w.canvas->GetComponent<Canvas>()->SetEnabled(false); },
         {"Ground", "Tree", "Door", "Roof", "Player", "Stone", "Hen", "Widget"},
         true},
        {"two level objects swap places in the hierarchy",
         [](World& w) { w.Object("Stone").SetSiblingIndex(0); },
         {"Ground", "Tree", "Door", "Roof", "Stone", "Player", "Hen"},
         true},
        {"a sorting order changed",
         [](World& w) { w.Sprite("Ground").sortingOrder = 10; },
         {"Tree", "Door", "Roof", "Player", "Stone", "Hen", "Ground"},
         false},
        {"a group member's sorting order changed",
         [](World& w) { w.Sprite("Door").sortingOrder = 5; },
         {"Ground", "Tree", "Roof", "Door", "Player", "Stone", "Hen"},
         false},
        {"the group's sorting order changed",
         [](World& w) { w.building->GetComponent<SortingGroup>()->sortingOrder = -20; },
         {"Door", "Roof", "Ground", "Tree", "Player", "Stone", "Hen"},
         false},
        {"an object walked up the screen",
         [](World& w) {
             // From y 0.5 to y 3, above Tree at 2.5, so Hen goes from last to just behind Ground.
             // The tree is unchanged, so a new sort is enough.
             w.Object("Hen").transform().SetPosition({2, 3, 0});
         },
         {"Ground", "Hen", "Tree", "Door", "Roof", "Player", "Stone"},
         false},
        {"the group walked down the screen",
         [](World& w) {
             // The group's own y of 0 is now below Hen's 0.5, so both members move to the end
             // together.
             w.building->transform().SetPosition({0, 0, 0});
         },
         {"Ground", "Tree", "Player", "Stone", "Hen", "Door", "Roof"},
         false},
        {"every object turned upside down",
         [](World& w) {
             // Negating the heights gives Hen -0.5, Player and Stone -1.8, and Tree -2.5. With the
             // group at -2 the order is reversed, except that Player stays before Stone, because a
             // tie still follows the hierarchy.
             for (const char* name : {"Tree", "Player", "Stone", "Hen"}) {
                 Vec3 p = w.Object(name).transform().Position();
                 w.Object(name).transform().SetPosition({p.x, -p.y, 0});
             }
             w.building->transform().SetPosition({0, -2, 0});
         },
         {"Ground", "Hen", "Player", "Stone", "Door", "Roof", "Tree"},
         false},
        {"a layer changed",
         [](World& w) { w.Object("Hen").SetLayer(3); },
         {"Ground", "Tree", "Door", "Roof", "Player", "Stone", "Hen@3"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        // Read before the change, because some rows call Update themselves and those walks count
        // too.
        const int64_t walks = w.list.Walks();
        c.change(w);
        w.list.Update(w.scene);
        EXPECT_EQ(Names(DrawList::Walk(w.scene)), c.want) << "a full walk";
        EXPECT_EQ(Names(w.list.Items()), c.want) << "the kept list";
        // Compares whether a walk took place and not how many, since the rows with an Update in
        // the middle may walk twice.
        EXPECT_EQ(w.list.Walks() > walks, c.walks);
    }
}

TEST(DrawList, KeepsUpWithManyFramesOfChanges) {
    // Items wander, change order, come and go over many frames; each frame the kept list must
    // equal a full walk, and most frames must not walk the tree.
    World w;
    std::vector<SpriteRenderer*> movers;
    for (int i = 0; i < 40; ++i)
        movers.push_back(&w.Place("M" + std::to_string(i), {float(i % 7), float(i % 5)}));
    uint32_t r = 7;
    // A small generator with a fixed seed, so every run makes the same changes and a failing frame
    // can be repeated. Unsigned overflow wraps by definition. The shift drops the low bits, which
    // repeat quickly in this kind of generator. The first call turns 7 into 1025555898, shifted to
    // 4006077, and for n = 3 that gives 0.
    auto next = [&r](int n) {
        r = r * 1664525u + 1013904223u;
        return static_cast<int>((r >> 8) % static_cast<uint32_t>(n));
    };
    w.list.Update(w.scene);
    const int64_t walksBefore = w.list.Walks();
    for (int frame = 0; frame < 200; ++frame) {
        for (SpriteRenderer* m : movers) {
            Vec3 p = m->transform().Position();
            // Each mover steps by -0.3, 0 or 0.3. Many share a height or overtake each other,
            // which tests both the sorting and the ties.
            m->transform().SetPosition({p.x, p.y + (next(3) - 1) * 0.3f, 0});
        }
        if (frame % 10 == 0) movers[next(40)]->sortingOrder = next(3) - 1;
        // Happens on frames 0, 25, 50 and so on up to 175. Multiples of 50 switch an object on and
        // the others switch one off; switching on one that is already active changes nothing.
        if (frame % 25 == 0) movers[next(40)]->Owner().SetActive(frame % 50 == 0);
        // Happens on frames 0, 40, 80, 120 and 160 and moves an item into the sorting group.
        if (frame % 40 == 0) movers[next(40)]->Owner().SetParent(w.building);
        w.list.Update(w.scene);
        ASSERT_EQ(Names(w.list.Items()), Names(DrawList::Walk(w.scene))) << "frame " << frame;
    }
    // The tree is touched on 12 of the 200 frames at most: 8 for switching and 5 for moving, with
    // frame 0 in both. The limit of 20 leaves some room but fails if moving or reordering items
    // starts to cause walks.
    EXPECT_LE(w.list.Walks() - walksBefore, 20);
}

// The same Update also collects the cameras. They follow the hierarchy, a disabled one drops out,
// and Walk fills the same list through its optional second argument.
TEST(DrawList, KeepsTheActiveCamerasInTreeOrder) {
    World w;
    Camera& mini = w.scene.CreateObject("Mini").AddComponent<Camera>();
    w.list.Update(w.scene);
    EXPECT_EQ(w.list.Cameras(), (std::vector<Camera*>{w.camera, &mini}));
    w.camera->SetEnabled(false);
    w.list.Update(w.scene);
    EXPECT_EQ(w.list.Cameras(), (std::vector<Camera*>{&mini}));
    std::vector<Camera*> walked;
    DrawList::Walk(w.scene, &walked);
    EXPECT_EQ(walked, w.list.Cameras());
}

TEST(DrawList, AnotherSceneIsWalkedAfresh) {
    // Two scenes, one list: each Update follows the scene it is given, even one made where the
    // last one was.
    DrawList list;
    auto first = std::make_unique<Scene>();
    first->CreateObject("A").AddComponent<SpriteRenderer>();
    list.Update(*first);
    EXPECT_EQ(Names(list.Items()), (Names_{"A"}));
    // The first scene is freed before the second is made, so the second may get the same address.
    // Comparing scene addresses is therefore not enough to notice the change. Until the next
    // Update the list still points into the freed scene, so its items must not be read in between.
    first.reset();
    auto second = std::make_unique<Scene>();
    second->CreateObject("B").AddComponent<SpriteRenderer>();
    list.Update(*second);
    EXPECT_EQ(Names(list.Items()), (Names_{"B"}));
}
