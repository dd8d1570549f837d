/*
 * Keeps the tree links, the activation state and the life cycle of scene objects and their
 * components. The flags created_ and hookActive_ on a component record which hooks have run, so
 * that Attach, RunCreateHooks, PropagateActivation and MarkDestroyed can meet on the same
 * component without repeating one. Destruction takes a detour through the scene: Destroy only
 * queues the object, and Scene::FlushDestroys later calls MarkDestroyed and unlinks it.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>

#include "engine/core/Scene.h"

namespace engine {

SceneObject::SceneObject(Scene& scene, std::string name)
    : scene_(scene), transform_(*this), name_(std::move(name)) {}

SceneObject::~SceneObject() {
    // The scene's moved list holds raw pointers, so a listed object must leave it before its
    // memory goes.
    if (transform_.listedAsMoved_) scene_.ForgetMoved(*this);
}

bool SceneObject::ActiveInHierarchy() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (!o->activeSelf_) return false;
    return true;
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active || destroyed_) return;
    activeSelf_ = active;
    scene_.MarkHierarchyChanged();
    PropagateActivation();
}

// Components already attached keep their hookActive_ as it was, so they learn of the change only
// from a later propagation.
void SceneObject::SetActiveFlagSilently(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    scene_.MarkHierarchyChanged();
}

namespace {

/// `o` and every object below it, each parent before its children.
void CollectSubtree(SceneObject& o, std::vector<SceneObject*>& out) {
    out.push_back(&o);
    for (const auto& child : o.Children()) CollectSubtree(*child, out);
}

}  // namespace

// Runs Activated/Deactivated on every created component of the subtree whose effective state
// differs from what its hooks last saw. Deactivation runs children first, activation parents first.
void SceneObject::PropagateActivation() {
    // The order is collected before any hook runs, since hooks may change the child lists.
    std::vector<SceneObject*> order;
    CollectSubtree(*this, order);
    bool activating = ActiveInHierarchy();
    // For a parent P with children A and B the order P, A, B becomes B, A, P. This picks only the
    // order; whether a hook runs is decided for each component below.
    if (!activating) std::reverse(order.begin(), order.end());
    for (SceneObject* o : order) {
        if (o->destroyed_) continue;
        // Copy: a hook may add components to the object.
        std::vector<Component*> comps;
        for (auto& c : o->components_) comps.push_back(c.get());
        for (Component* c : comps) {
            if (!c->created_) continue;
            // Asked anew for each component, because an earlier hook may have switched something
            // in the meantime.
            bool shouldRun = c->IsActiveAndEnabled();
            if (shouldRun && !c->hookActive_) {
                // Set before the hook, so that a nested SetActive inside Activated does not run it
                // a second time.
                c->hookActive_ = true;
                c->Activated();
            } else if (!shouldRun && c->hookActive_) {
                c->hookActive_ = false;
                c->Deactivated();
            }
        }
    }
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorldPosition) {
    if (parent == parent_ || parent == this) return;
    for (SceneObject* p = parent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    // The active state and world position are read while the old parent is still linked; both can
    // differ once parent_ changes.
    bool wasActive = ActiveInHierarchy();
    Vec3 world = transform_.Position();
    // Holds the object between leaving one list and entering the other; the tree's own pointer is
    // gone in that gap.
    std::shared_ptr<SceneObject> self;
    if (parent_) {
        auto& siblings = parent_->children_;
        auto it = std::find_if(siblings.begin(), siblings.end(), [this](auto& c) { return c.get() == this; });
        if (it != siblings.end()) {
            self = *it;
            siblings.erase(it);
        }
    } else {
        self = scene_.DetachRoot(this);
    }
    if (!self) self = shared_from_this();
    scene_.MarkHierarchyChanged();
    parent_ = parent;
    if (parent)
        parent->children_.push_back(self);
    else
        scene_.AddRoot(self);
    if (keepWorldPosition)
        transform_.SetPosition(world);
    else
        transform_.MarkChanged();  // the world position follows the new parent
    // Hooks wait until the new links and position are in place, and run only when the move changed
    // the effective state.
    if (wasActive != ActiveInHierarchy()) PropagateActivation();
}

int SceneObject::SiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : scene_.Roots();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    // Reached when the object is in neither list, as after FlushDestroys has unlinked it.
    return -1;
}

void SceneObject::SetSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : scene_.roots_;
    auto it = std::find_if(list.begin(), list.end(), [this](auto& c) { return c.get() == this; });
    if (it == list.end()) return;
    auto self = *it;
    list.erase(it);
    // The index counts without the object itself, so it is the final position: in A, B, C, moving
    // A to 1 gives B, A, C, and moving it to 9 is clamped to 2 and gives B, C, A.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, self);
    scene_.MarkHierarchyChanged();
}

// Each step takes the first living child with the name, active or not, and never goes back: if two
// children are called A and only the second holds B, "A/B" finds nothing. An empty path gives
// nullptr, not this object.
SceneObject* SceneObject::Find(std::string_view path) const {
    const SceneObject* cur = this;
    while (!path.empty() && cur) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (auto& c : cur->children_)
            if (c->name_ == part && !c->destroyed_) {
                next = c.get();
                break;
            }
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<SceneObject*>(cur == this ? nullptr : cur);
}

SceneObject* SceneObject::FindDescendant(std::string_view name) const {
    for (auto& c : children_) {
        if (c->destroyed_) continue;
        if (c->name_ == name) return c.get();
        // A child's whole subtree comes before its next sibling, so a deep match under the first
        // child wins over a direct second child.
        if (SceneObject* found = c->FindDescendant(name)) return found;
    }
    return nullptr;
}

SceneObject& SceneObject::CreateChild(std::string name) {
    return scene_.CreateObject(std::move(name), this);
}

void SceneObject::Destroy() {
    if (destroyed_ || destroyPending_) return;
    // Keeps the object from being queued twice. Until the flush it stays in the tree and
    // IsDestroyed() is still false.
    destroyPending_ = true;
    scene_.QueueDestroy(this);
}

Component& SceneObject::Attach(std::unique_ptr<Component> c, bool runHooks) {
    Component* raw = c.get();
    raw->owner_ = this;
    components_.push_back(std::move(c));
    scene_.Register(raw);
    scene_.MarkHierarchyChanged();
    if (runHooks) {
        // Set before Created, so that a SetActive inside that hook already reaches this component
        // through PropagateActivation.
        raw->created_ = true;
        raw->Created();
        // Created may have destroyed the object, switched it off or caused Activated to run
        // already, so all three are checked again.
        if (!destroyed_ && raw->IsActiveAndEnabled() && !raw->hookActive_) {
            raw->hookActive_ = true;
            raw->Activated();
        }
    }
    return *raw;
}

// For objects built from templates: Created on every component of the subtree (parents first),
// then the activation hooks where active.
void SceneObject::RunCreateHooks() {
    // Two passes: every component collected here has had Created before this method runs the first
    // Activated, so activation hooks can rely on their neighbours being set up. Components that a
    // hook adds through AddComponent get their hooks from Attach.
    std::vector<SceneObject*> order;
    CollectSubtree(*this, order);
    for (SceneObject* o : order) {
        std::vector<Component*> comps;
        for (auto& c : o->components_) comps.push_back(c.get());
        for (Component* c : comps)
            if (!c->created_) {
                c->created_ = true;
                c->Created();
            }
    }
    for (SceneObject* o : order) {
        std::vector<Component*> comps;
        for (auto& c : o->components_) comps.push_back(c.get());
        for (Component* c : comps)
            if (c->created_ && !c->hookActive_ && c->IsActiveAndEnabled()) {
                c->hookActive_ = true;
                c->Activated();
            }
    }
}

void SceneObject::MarkDestroyed() {
    // Children first, so that a parent's Destroyed still sees its children's final state.
    for (auto& c : children_) c->MarkDestroyed();
    // All components are deactivated before the first Destroyed runs, so none is still active
    // while a neighbour is being torn down.
    for (auto& c : components_) {
        if (c->hookActive_) {
            c->hookActive_ = false;
            c->Deactivated();
        }
    }
    for (auto& c : components_) {
        if (c->created_) c->Destroyed();
        scene_.Unregister(c.get());
    }
    // Set last: a Ref to this object still resolves during its own hooks, while Refs to its
    // children already read as none.
    destroyed_ = true;
}

bool SceneObject::VisitSubtree(bool includeInactive,
                               const std::function<bool(const SceneObject&)>& visit) const {
    if (destroyed_) return true;
    // A skipped object returns true, as false means that `visit` asked to stop and would end the
    // walk for its siblings too.
    if (!includeInactive && !ActiveInHierarchy()) return true;
    if (!visit(*this)) return false;
    for (auto& c : children_) {
        // The ancestors are known to be active here, so the child's own flag is enough to pass
        // over its subtree.
        if (!includeInactive && !c->activeSelf_) continue;
        if (!c->VisitSubtree(includeInactive, visit)) return false;
    }
    return true;
}

}  // namespace engine
