/*
 * Builds, hands out and takes back the members of one object pool. nextThing() activates the front
 * of the free list, building a copy first when the list is empty; when that object goes inactive,
 * PoolMember::Deactivated passes it to nextThing(member), which appends it. The two call into each
 * other, so inFreeList is updated before each switch of the active state and keeps an object from
 * being listed twice.
 */
#include "world/SinglePool.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/TemplateLoader.h"
#include "framework/GameLookup.h"

void PoolMember::Disable() {
    Owner().SetActive(false);
}

void PoolMember::Deactivated() {
    // A destroyed object is gone for good; it must not come back through the free list.
    if (Owner().IsDestroyPending() || Owner().IsDestroyed()) return;
    if (SinglePool* p = pool.Get()) p->nextThing(&Owner());
}

engine::SceneObject* SinglePool::BuildCopy(const char* what) {
    engine::TemplateLoader* loader = Game().Env().templates;
    if (!loader) {
        engine::Log::Error("对象池 " + Owner().Name() + ": no template loader to build its " + what);
        return nullptr;
    }
    // A separate copy, so that setting "active" below leaves the stored prototype unchanged. A
    // template key wins over a prototype.
    engine::Json data;
    if (!templateKey.empty()) {
        data = engine::Json{{"template", templateKey}};
    } else if (prototype.is_object()) {
        data = prototype;
    } else {
        // Logged once per pool, since every later request for a member would fail the same way.
        if (!reportedNoSource_)
            engine::Log::Error("对象池 " + Owner().Name() + ": neither a template nor a prototype to copy");
        reportedNoSource_ = true;
        return nullptr;
    }
    // Built inactive: no member runs its activation hooks before it is handed out.
    data["active"] = false;
    return loader->Build(GetScene(), data, &Owner(), "pool " + Owner().Name());
}

engine::SceneObject* SinglePool::Thing() {
    if (engine::SceneObject* t = thing.Get()) return t;
    engine::SceneObject* built = BuildCopy("prototype");
    thing.Reset(built);
    return built;
}

engine::SceneObject* SinglePool::MakeCopy() {
    engine::SceneObject* copy = BuildCopy("member");
    if (!copy) return nullptr;
    ++madeCount_;
    PoolMember* member = copy->GetComponent<PoolMember>();
    if (!member) member = &copy->AddComponent<PoolMember>();
    member->pool.Reset(this);
    return copy;
}

engine::SceneObject* SinglePool::nextThing() {
    while (!things.empty() && !things.front()) things.pop_front();  // destroyed meanwhile
    if (things.empty()) {
        engine::SceneObject* copy = MakeCopy();
        if (!copy) return nullptr;
        // A new copy takes the same way as a returned one: it is listed here, then removed from
        // the front below, where its flag is cleared.
        nextThing(copy);
    }
    engine::SceneObject* member = things.front().Get();
    things.pop_front();
    if (PoolMember* m = member->GetComponent<PoolMember>()) m->inFreeList = false;
    member->SetActive(true);
    return member;
}

void SinglePool::nextThing(engine::SceneObject* member) {
    if (!member || member->IsDestroyed()) return;
    PoolMember* m = member->GetComponent<PoolMember>();
    // An object without a PoolMember carries no flag, so the list itself is searched for it.
    const bool listed =
        m ? m->inFreeList
          : std::any_of(things.begin(), things.end(),
                        [member](const engine::Ref<engine::SceneObject>& r) { return r == member; });
    if (!listed) {
        // Listed before it goes inactive: its member component then finds it already back.
        things.emplace_back(member);
        if (m) m->inFreeList = true;
    }
    member->SetActive(false);
}
