/*
 * Drives the object tree frame by frame and keeps the lists beside it: components in tick order,
 * moved objects, systems and pending destroys. Frame advances the clock, then alternates passes
 * over the components (ForEachLive) with passes over the systems and the scheduler, and ends in
 * FlushDestroys. Removal is deferred: QueueDestroy only notes the object, Unregister only nulls a
 * slot, and FlushDestroys later unlinks the objects and compacts the lists.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <atomic>

#include "engine/core/Dispatcher.h"

namespace engine {

namespace {
// One count for every scene of the process, so that a stamp is never seen in two of them.
std::atomic<uint64_t> hierarchyStamps{0};
}  // namespace

Scene::Scene(uint64_t seed) : random_(seed) {
    // Takes a stamp of at least 1 at once, so a holder that starts from 0 sees a change even in an
    // empty scene.
    MarkHierarchyChanged();
}

void Scene::MarkHierarchyChanged() {
    // fetch_add returns the old count, hence the + 1. Relaxed order is enough: the stamps must
    // only be unique, they publish no other data.
    hierarchyStamp_ = hierarchyStamps.fetch_add(1, std::memory_order_relaxed) + 1;
}

Scene::~Scene() {
    // Clears the moved flags first, so that the objects freed with the roots do not each search
    // moved_ from their destructors.
    ListMovedObjects(false);
    // Tear down without running game hooks: the game is over.
    components_.clear();
    defaultHooks_.clear();
    roots_.clear();
}

void Scene::ListMovedObjects(bool list) {
    listMoved_ = list;
    if (list) return;
    for (SceneObject* o : moved_) o->transform().listedAsMoved_ = false;
    moved_.clear();
}

void Scene::TakeMovedObjects(std::vector<SceneObject*>& out) {
    out.clear();
    // The swap leaves the caller's old buffer in moved_ for reuse; resetting the flags below lets
    // the same objects be listed again.
    out.swap(moved_);
    for (SceneObject* o : out) o->transform().listedAsMoved_ = false;
}

void Scene::NoteMoved(SceneObject& o) {
    if (!listMoved_) return;
    o.transform().listedAsMoved_ = true;
    moved_.push_back(&o);
}

void Scene::ForgetMoved(SceneObject& o) {
    o.transform().listedAsMoved_ = false;
    std::erase(moved_, &o);
}

SceneObject& Scene::CreateObject(std::string name, SceneObject* parent) {
    auto o = std::make_shared<SceneObject>(*this, std::move(name));
    SceneObject& ref = *o;
    MarkHierarchyChanged();
    if (parent) {
        o->parent_ = parent;
        parent->children_.push_back(std::move(o));
    } else {
        roots_.push_back(std::move(o));
    }
    return ref;
}

SceneObject* Scene::Find(std::string_view name) const {
    for (auto& r : roots_) {
        SceneObject* found = nullptr;
        r->VisitSubtree(false, [&](const SceneObject& o) {
            if (o.Name() == name) found = const_cast<SceneObject*>(&o);
            return !found;
        });
        if (found) return found;
    }
    return nullptr;
}

void Scene::Register(Component* c) {
    c->tickIndex_ = components_.size();
    components_.push_back(c);
    defaultHooks_.push_back(c->defaultHooks_);
}

// Only nulls the slot, because erasing would shift the components under a running ForEachLive. The
// slot must still hold `c`, so a second call does nothing.
void Scene::Unregister(Component* c) {
    if (c->tickIndex_ < components_.size() && components_[c->tickIndex_] == c) {
        components_[c->tickIndex_] = nullptr;
        componentsDirty_ = true;
    }
}

template <typename Fn>
void Scene::ForEachLive(uint8_t skipDefault, Fn&& fn) {
    // The hooks' bits are kept beside the list too, so that a skipped component is not even read.
    const size_t n = components_.size();
    // The count is fixed up front: components registered by a hook wait for the next pass.
    // Indexing, unlike iterators, survives the growth of the lists.
    for (size_t i = 0; i < n; ++i) {
        if (defaultHooks_[i] & skipDefault) continue;
        Component* c = components_[i];
        if (!c || !c->created_ || !c->IsActiveAndEnabled()) continue;
        fn(*c);
        // Objects are freed only after the frame, so `c` is still there.
        defaultHooks_[i] = c->defaultHooks_;
    }
}

void Scene::Frame(float dt) {
    time_.deltaTime = dt;
    time_.time += dt;
    ++time_.frameCount;
    scheduler_.AdvanceClock(dt);

    // Each pass over the systems walks a copy, so that a system may add or remove systems
    // meanwhile; one removed midway is still called in that pass.
    for (SceneSystem* s : std::vector<SceneSystem*>(systems_)) s->FrameBegin(dt);

    // FirstFrame comes right before the first Tick, and a component that switches itself off in it
    // gets no Tick. The fixed and late passes skip components that have not started.
    ForEachLive(Component::kDefaultTick, [&](Component& c) {
        if (!c.started_) {
            c.started_ = true;
            c.FirstFrame();
            if (!c.IsActiveAndEnabled()) return;
        }
        c.Tick(dt);
    });
    scheduler_.RunEveryFrame();
    scheduler_.RunDue();
    for (SceneSystem* s : std::vector<SceneSystem*>(systems_)) s->AfterTimers(dt);

    fixedAccumulator_ += dt;
    const float h = time_.fixedDeltaTime;
    int steps = 0;
    // With h = 0.02, an empty accumulator and dt = 0.05, two steps run and 0.01 carries over to
    // the next frame. The small tolerance keeps rounding from delaying a step that is due.
    while (fixedAccumulator_ + 1e-6f >= h && steps < kMaxFixedStepsPerFrame) {
        fixedAccumulator_ -= h;
        ++steps;
        ForEachLive(Component::kDefaultFixedTick, [&](Component& c) {
            if (c.started_) c.FixedTick(h);
        });
        for (SceneSystem* s : std::vector<SceneSystem*>(systems_)) s->FixedStep(h);
    }
    if (steps == kMaxFixedStepsPerFrame) fixedAccumulator_ = 0;  // a very long frame: drop the backlog

    ForEachLive(Component::kDefaultLateTick, [&](Component& c) {
        if (c.started_) c.LateTick(dt);
    });
    for (SceneSystem* s : std::vector<SceneSystem*>(systems_)) s->FrameEnd(dt);
    FlushDestroys();
}

void Scene::SendAppEvent(AppEvent e) {
    if (beforeAppEvent_) beforeAppEvent_(e);
    // Passes 0 and does not ask for started_, so a component hears the event even before its
    // FirstFrame.
    ForEachLive(0, [&](Component& c) {
        switch (e.kind) {
            case AppEventKind::Focus:
                c.FocusChanged(e.value);
                break;
            case AppEventKind::Pause:
                c.PauseChanged(e.value);
                break;
            case AppEventKind::Quit:
                c.Quitting();
                break;
        }
    });
    appEvents_.OnNext(e);
    if (afterAppEvent_) afterAppEvent_(e);
}

void Scene::SetAppEventBrackets(std::function<void(const AppEvent&)> before,
                                std::function<void(const AppEvent&)> after) {
    beforeAppEvent_ = std::move(before);
    afterAppEvent_ = std::move(after);
}

void Scene::AddSystem(SceneSystem* system) {
    if (std::find(systems_.begin(), systems_.end(), system) == systems_.end()) systems_.push_back(system);
}

void Scene::RemoveSystem(SceneSystem* system) {
    std::erase(systems_, system);
}

void Scene::QueueDestroy(SceneObject* o) {
    pendingDestroy_.push_back(o->weak_from_this());
}

std::shared_ptr<SceneObject> Scene::DetachRoot(SceneObject* o) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [o](auto& r) { return r.get() == o; });
    if (it == roots_.end()) return nullptr;
    auto self = *it;
    roots_.erase(it);
    return self;
}

void Scene::AddRoot(std::shared_ptr<SceneObject> o) {
    roots_.push_back(std::move(o));
}

void Scene::FlushDestroys() {
    // Hooks run by MarkDestroyed may queue more objects, so batches are taken until none is left.
    while (!pendingDestroy_.empty()) {
        auto batch = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        for (auto& weak : batch) {
            auto o = weak.lock();
            // An object queued along with its parent may already have been destroyed through it.
            // The locked pointer keeps `o` alive while it is unlinked below.
            if (!o || o->destroyed_) continue;
            o->MarkDestroyed();
            MarkHierarchyChanged();
            if (SceneObject* parent = o->parent_) {
                std::erase_if(parent->children_, [&](auto& c) { return c.get() == o.get(); });
                o->parent_ = nullptr;
            } else {
                DetachRoot(o.get());
            }
        }
    }
    // Compaction changes tick indices, so Frame does it after its last ForEachLive pass; the hook
    // bits are rebuilt to match the new slots.
    if (componentsDirty_) {
        std::erase(components_, nullptr);
        defaultHooks_.resize(components_.size());
        for (size_t i = 0; i < components_.size(); ++i) {
            components_[i]->tickIndex_ = i;
            defaultHooks_[i] = components_[i]->defaultHooks_;
        }
        componentsDirty_ = false;
    }
}

}  // namespace engine
