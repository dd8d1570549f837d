// Object pools: members copied from a template or an inline prototype, first in first out,
// growth by one copy, return by becoming inactive; the drop pools' spreading of counts.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "world/DropItem.h"
#include "world/PoolManager.h"
#include "world/SinglePool.h"
#include "world/WorldTestKit.h"

using world_test::WorldGame;

namespace {

// Holds one pool for each kind of source, a template file and a prototype written in place.
class PoolTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The file has to exist before Launch, which builds the pool that names it. The child
        // "Part" lets a test see that whole trees are copied, not just the top object.
        w.content.Write("templates/TestThing.json", R"({"name": "Thing", "children": [{"name": "Part"}]})");
        w.Launch([this](engine::Scene& scene) {
            auto& root = scene.CreateObject("Pools");
            pool = &WorldGame::AddPool(root, "Pool_Thing", "TestThing");
            // The empty template name makes this pool fall back on the prototype set on the next
            // line.
            inlinePool = &WorldGame::AddPool(root, "Pool_Inline", "");
            inlinePool->prototype = engine::Json::parse(R"({"name": "Inline", "tag": "WorldItem"})");
        });
    }
    WorldGame w;
    SinglePool* pool = nullptr;
    SinglePool* inlinePool = nullptr;
};

}  // namespace

TEST_F(PoolTest, EmptyPoolGrowsByOneCopyAndGivesTheSameObjectBack) {
    engine::SceneObject* first = pool->nextThing();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(pool->MadeCount(), 1);
    EXPECT_TRUE(first->ActiveSelf());
    EXPECT_EQ(first->Name(), "Thing");
    EXPECT_EQ(first->Parent(), &pool->Owner());
    ASSERT_NE(first->Find("Part"), nullptr);
    // The component added to each copy links it to its pool. Through it a member finds its way
    // back when it becomes inactive, so users need not know the pool.
    PoolMember* member = first->GetComponent<PoolMember>();
    ASSERT_NE(member, nullptr);
    EXPECT_EQ(member->pool.Get(), pool);
    EXPECT_TRUE(pool->things.empty());

    // Becoming inactive, for whatever reason, gives it back.
    first->SetActive(false);
    EXPECT_EQ(pool->things.size(), 1u);
    EXPECT_EQ(pool->nextThing(), first);
    EXPECT_EQ(pool->MadeCount(), 1);

    // Giving back through the pool itself does not list it twice.
    pool->nextThing(first);
    pool->nextThing(first);
    EXPECT_EQ(pool->things.size(), 1u);
    EXPECT_FALSE(first->ActiveSelf());
}

TEST_F(PoolTest, FreeListIsFirstInFirstOut) {
    engine::SceneObject* a = pool->nextThing();
    engine::SceneObject* b = pool->nextThing();
    engine::SceneObject* c = pool->nextThing();
    EXPECT_EQ(pool->MadeCount(), 3);
    // The order of return, b, a, c, differs from the order of making and from its own reverse.
    // Only a queue passes: a stack would give c first, and a search through the children would
    // give a.
    b->SetActive(false);
    a->SetActive(false);
    c->SetActive(false);
    EXPECT_EQ(pool->nextThing(), b);
    EXPECT_EQ(pool->nextThing(), a);
    EXPECT_EQ(pool->nextThing(), c);
    EXPECT_NE(pool->nextThing(), nullptr);  // the list is empty again: a fourth copy
    EXPECT_EQ(pool->MadeCount(), 4);
}

TEST_F(PoolTest, PrototypeIsBuiltInactiveAndNeverHandedOut) {
    // Built on first request and kept, so a second call gives the same object. It does not count
    // as made and is not in the free list, otherwise a user could change the model for all later
    // copies.
    engine::SceneObject* prototype = pool->Thing();
    ASSERT_NE(prototype, nullptr);
    EXPECT_FALSE(prototype->ActiveSelf());
    EXPECT_EQ(pool->Thing(), prototype);
    EXPECT_EQ(pool->MadeCount(), 0);
    EXPECT_NE(pool->nextThing(), prototype);
    EXPECT_TRUE(pool->things.empty());
}

TEST_F(PoolTest, InlinePrototypeIsCopiedLikeATemplate) {
    engine::SceneObject* member = inlinePool->nextThing();
    ASSERT_NE(member, nullptr);
    EXPECT_EQ(member->Name(), "Inline");
    EXPECT_EQ(member->Tag(), "WorldItem");
    ASSERT_NE(member->GetComponent<PoolMember>(), nullptr);
}

TEST_F(PoolTest, DestroyedMemberNeverComesBack) {
    // Held through a Ref because the object is gone after the next frame; the Ref then turns
    // false, where a plain pointer would dangle.
    engine::Ref<engine::SceneObject> a(pool->nextThing());
    a->Destroy();
    w.Frames(1);
    EXPECT_FALSE(a);
    // Becoming inactive normally gives a member back. Destruction must not leave it in the free
    // list, so the next request makes a second copy.
    EXPECT_TRUE(pool->things.empty());
    engine::SceneObject* next = pool->nextThing();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(pool->MadeCount(), 2);
    EXPECT_FALSE(next->IsDestroyed());
}

TEST_F(PoolTest, PoolWithoutSourceReportsOnceAndGivesNothing) {
    engine::LogCapture log;
    auto& o = w.game.scene.CreateObject("Pool_Nothing");
    auto& empty = o.AddComponent<SinglePool>();
    // Both calls give null, so callers have to expect it. The error is logged for the first only,
    // which keeps a pool asked again and again from filling the log.
    EXPECT_EQ(empty.nextThing(), nullptr);
    EXPECT_EQ(empty.nextThing(), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "neither a template nor a prototype"), 1);
}

// ---- the drop pools ---------------------------------------------------------------------------

namespace {

// Uses the standard layout of the test kit, with no pools of its own.
class DropPoolTest : public ::testing::Test {
  protected:
    void SetUp() override { w.Launch(); }
    /// The carried units of the drops in use, in the order they were made.
    std::vector<int> Carried() const {
        std::vector<int> out;
        for (DropItem* d : WorldGame::Active<DropItem>(w.pools->dropItemPool->Owner()))
            out.push_back(d->carryCount);
        return out;
    }
    WorldGame w;
};

}  // namespace

// With more units than drops, each drop gets the whole quotient and one drop the remainder as
// well: 25 over 10 is 2 each with 5 left, so one carries 7; 9 over 4 gives 3, 2, 2, 2. With fewer
// units than drops, only as many drops are made as there are units. The case of 0 and 0 must end
// without a division.
TEST_F(DropPoolTest, DivideCountSpreadsUnitsOverAtMostTheDropCount) {
    struct Case {
        int createCount, dataCount;
        std::vector<int> carried;
    };
    const std::vector<Case> cases{
        {10, 7, {1, 1, 1, 1, 1, 1, 1}},
        {10, 10, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {10, 25, {7, 2, 2, 2, 2, 2, 2, 2, 2, 2}},
        {10, 3, {1, 1, 1}},
        {10, 0, {}},
        {0, 0, {}},
        {4, 9, {3, 2, 2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("create " + std::to_string(c.createCount) + ", units " + std::to_string(c.dataCount));
        // Returns the previous case's drops to the pool, so that Carried sees only those of the
        // current case.
        for (DropItem* d : WorldGame::Active<DropItem>(w.pools->dropItemPool->Owner())) d->Disable();
        w.pools->DivideCountToDropItems(c.createCount, c.dataCount, w.Item(1), {3, 3}, nullptr, false);
        std::vector<int> carried = Carried();
        // Reused members come from the front of the free list, so compare as sorted lists with
        // the one larger drop first.
        std::sort(carried.begin(), carried.end(), std::greater<>());
        EXPECT_EQ(carried, c.carried);
    }
}

TEST_F(DropPoolTest, OutDropItemsMakesOneUnitDropsHandedToThePicker) {
    engine::SceneObject& player = w.Player({0, 0});
    // Here the first number is the count of units as well as of drops. Naming a picker sends the
    // drops straight to it, unlike the calls above that pass null and leave them lying.
    w.pools->OutDropItems(4, w.Item(1001), {2, 2}, &player, true);
    const std::vector<DropItem*> drops = WorldGame::Active<DropItem>(w.pools->dropItemPool->Owner());
    ASSERT_EQ(drops.size(), 4u);
    for (DropItem* d : drops) {
        EXPECT_EQ(d->carryCount, 1);
        EXPECT_EQ(d->itemConfig.ID, 1001);
        EXPECT_TRUE(d->isPickUp);
        EXPECT_TRUE(d->fixedTarget);
        EXPECT_TRUE(d->pickUpIsPlayer);
        EXPECT_EQ(d->pickUpTarget.Get(), &player);
        EXPECT_EQ(d->Owner().Tag(), "WorldItem");
    }
}

// Nothing is assigned in this test, so each name checked shows which child pool the manager picked
// for that reference.
TEST(PoolManagerLayout, UnsetReferencesComeFromTheChildPoolsOfTheLayout) {
    WorldGame w;
    w.Launch();
    EXPECT_EQ(w.pools->dropItemPool->Owner().Name(), "Pool_DropItem");
    EXPECT_EQ(w.pools->chestPool->Owner().Name(), "Pool_Chest");
    EXPECT_EQ(w.pools->fruitPool->Owner().Name(), "Pool_Fruit");
    ASSERT_EQ(w.pools->treeWorldResourcePools.size(), 1u);
    EXPECT_EQ(w.pools->treeWorldResourcePools[0]->Owner().Name(), "Pool_Tree_Oak");
    ASSERT_EQ(w.pools->stoneWorldResourcePools.size(), 1u);
    ASSERT_EQ(w.pools->neutralAnimalPools.size(), 1u);
    // A reference may stay unset after the search, so code using this pool has to check it first.
    EXPECT_FALSE(w.pools->dronePool);
}
