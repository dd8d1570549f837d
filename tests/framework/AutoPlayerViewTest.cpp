// What the autoplayer sees must be what a search of the scene would find, in the same order, while
// objects are switched off and on, destroyed and made: its choices, and so the pace it measures,
// rest on that.
#include <gtest/gtest.h>

#include "app/AutoPlayerView.h"
#include "engine/core/Scene.h"
#include "tasks/NPC.h"
#include "world/IslandLinkPoint.h"
#include "world/TipsObject.h"
#include "world/WorldResources.h"

using engine::SceneObject;

namespace {

/// The names of the objects of a list, in its order.
template <typename T>
std::vector<std::string> Names(const std::vector<T*>& list) {
    std::vector<std::string> out;
    for (T* t : list) {
        if constexpr (std::is_same_v<T, SceneObject>)
            out.push_back(t->Name());
        else
            out.push_back(t->Owner().Name());
    }
    return out;
}

class AutoPlayerViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Two roots, a sign nested a level deeper than the others: tree order is not making order.
        auto& world = scene.CreateObject("World");
        auto& signs = scene.CreateObject("Signs", &world);
        auto& late = scene.CreateObject("Late");
        sign[2] = &scene.CreateObject("Sign_2", &late);
        sign[0] = &scene.CreateObject("Sign_0", &signs);
        sign[1] = &scene.CreateObject("Sign_1", &scene.CreateObject("Group", &signs));
        for (SceneObject* s : sign) s->AddComponent<TipsObject>();
        bridge = &scene.CreateObject("Bridge", &world);
        bridge->AddComponent<IslandLinkPoint>();
        character = &scene.CreateObject("Character", &world);
        character->AddComponent<NPC>();
        view.IndexLevel();
    }
    /// The view's fixed lists against a search of the scene now.
    void ExpectAsSearched() {
        EXPECT_EQ(Names(view.Signs()), Names(scene.FindComponents<TipsObject>()));
        EXPECT_EQ(Names(view.LinkPoints()), Names(scene.FindComponents<IslandLinkPoint>()));
        EXPECT_EQ(Names(view.LinkPoints(true)), Names(scene.FindComponents<IslandLinkPoint>(true)));
        EXPECT_EQ(Names(view.Characters()), Names(scene.FindComponents<NPC>()));
        EXPECT_EQ(Names(view.Characters(true)), Names(scene.FindComponents<NPC>(true)));
    }

    engine::Scene scene;
    SceneObject* sign[3] = {};
    SceneObject* bridge = nullptr;
    SceneObject* character = nullptr;
    AutoPlayerView view{scene};
};

}  // namespace

TEST_F(AutoPlayerViewTest, FixedObjectsFollowTheSceneAsTheyAreSwitchedOffAndDestroyed) {
    EXPECT_EQ(Names(view.Signs()), (std::vector<std::string>{"Sign_0", "Sign_1", "Sign_2"}));
    ExpectAsSearched();

    // A parent switched off hides what is under it; switched on again, it is back in its place.
    sign[1]->Parent()->SetActive(false);
    bridge->SetActive(false);
    ExpectAsSearched();
    EXPECT_EQ(Names(view.Signs()), (std::vector<std::string>{"Sign_0", "Sign_2"}));
    EXPECT_TRUE(view.LinkPoints().empty());
    EXPECT_EQ(view.LinkPoints(true).size(), 1u);
    sign[1]->Parent()->SetActive(true);
    ExpectAsSearched();

    // Destroyed is gone from every list, inactive ones included.
    sign[0]->Destroy();
    character->Destroy();
    scene.FlushDestroys();
    ExpectAsSearched();
    EXPECT_EQ(Names(view.Signs()), (std::vector<std::string>{"Sign_1", "Sign_2"}));
    EXPECT_TRUE(view.Characters(true).empty());
}

TEST_F(AutoPlayerViewTest, ALookCollectsWhatMovesInTreeOrderAndSkipsWhatIsSwitchedOff) {
    auto& ground = scene.CreateObject("Ground");
    auto& pool = scene.CreateObject("Pool");
    auto& tree = scene.CreateObject("Tree", &ground);
    tree.AddComponent<WorldResources>();
    auto& rabbit = scene.CreateObject("Rabbit", &ground);
    rabbit.SetTag("NeutralAnimal");
    auto& drop = scene.CreateObject("Drop", &ground);
    drop.SetTag("WorldItem");
    auto& pooled = scene.CreateObject("PooledStone", &pool);
    pooled.AddComponent<WorldResources>();
    pooled.SetActive(false);
    auto& far = scene.CreateObject("FarDrop");
    far.SetTag("WorldItem");

    view.Look();
    ASSERT_EQ(view.Gatherables().size(), 2u);
    EXPECT_EQ(view.Gatherables()[0].object, &tree);
    EXPECT_NE(view.Gatherables()[0].resource, nullptr);
    EXPECT_EQ(view.Gatherables()[1].object, &rabbit);
    EXPECT_EQ(view.Gatherables()[1].resource, nullptr);
    EXPECT_EQ(Names(view.Drops()), (std::vector<std::string>{"Drop", "FarDrop"}));

    // The next look sees the scene as it is then, not added to the last.
    pooled.SetActive(true);
    drop.SetActive(false);
    view.Look();
    EXPECT_EQ(view.Gatherables().size(), 3u);
    EXPECT_EQ(view.Gatherables()[2].object, &pooled);
    EXPECT_EQ(Names(view.Drops()), (std::vector<std::string>{"FarDrop"}));
}

TEST_F(AutoPlayerViewTest, ANamedObjectIsFoundAgainOnceTheOneKeptIsOffOrGone) {
    auto& first = scene.CreateObject("Shop");
    auto& second = scene.CreateObject("Shop");
    EXPECT_EQ(view.Named("Shop"), &first);
    first.SetActive(false);
    EXPECT_EQ(view.Named("Shop"), &second);
    second.Destroy();
    scene.FlushDestroys();
    EXPECT_EQ(view.Named("Shop"), nullptr);
    first.SetActive(true);
    EXPECT_EQ(view.Named("Shop"), &first);
    EXPECT_EQ(view.Named("NoSuchThing"), nullptr);
}
