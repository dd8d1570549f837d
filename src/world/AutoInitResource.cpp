#include "world/AutoInitResource.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "framework/GameLookup.h"
#include "world/SinglePool.h"
#include "world/WorldResources.h"

void AutoInitResource::Created() {
    if (GameLookup::Running()) Listen();
}

// The level is built before the launcher exists; then the group listens from its first frame.
void AutoInitResource::FirstFrame() {
    Listen();
}

void AutoInitResource::Listen() {
    if (listening_ || done) return;
    listening_ = true;
    if (Game().Loaded()) {
        InitChildren();
        return;
    }
    loadedDB = Game().SubLoaded().Where([](const bool& v) { return v; }).Subscribe([this](const bool&) {
        InitChildren();
    });
}

void AutoInitResource::InitChildren() {
    if (done) return;
    done = true;
    SinglePool* pool = Owner().GetComponent<SinglePool>();
    engine::SceneObject* prototype = pool ? pool->thing.Get() : nullptr;
    // Copy: starting a child may not change the list, but a hook could.
    std::vector<engine::SceneObject*> children;
    for (const auto& child : Owner().Children()) children.push_back(child.get());
    for (engine::SceneObject* child : children) {
        if (child == prototype) continue;
        if (WorldResources* resource = child->GetComponent<WorldResources>()) resource->Init();
        PoolMember* member = child->GetComponent<PoolMember>();
        if (!member) {
            engine::Log::Error("场景错误: '" + child->Name() + "' of the group '" + Owner().Name() +
                               "' has no PoolMember");
            continue;
        }
        member->pool.Reset(pool);
    }
}
