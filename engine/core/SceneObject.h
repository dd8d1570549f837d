#pragma once
// A node of the scene: name, tag, layer, active flag, parent and ordered children, a transform and
// components. The scene owns every object through the tree; others hold Ref<T>.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

class SceneObject : public std::enable_shared_from_this<SceneObject> {
  public:
    SceneObject(Scene& scene, std::string name);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    Scene& GetScene() const { return scene_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    /// Physics layer, 0 to 15.
    int Layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer < 0 ? 0 : (layer > 15 ? 15 : layer); }

    bool ActiveSelf() const { return activeSelf_; }
    /// Active itself and every parent active.
    bool ActiveInHierarchy() const;
    /// Switches the object; the activation hooks of the subtree run where the effective state changes.
    void SetActive(bool active);
    /// Sets the flag without running any hook; only for builders, before components are attached.
    void SetActiveFlagSilently(bool active);

    SceneObject* Parent() const { return parent_; }
    const std::vector<std::shared_ptr<SceneObject>>& Children() const { return children_; }
    size_t ChildCount() const { return children_.size(); }
    SceneObject* Child(size_t index) const {
        return index < children_.size() ? children_[index].get() : nullptr;
    }
    /// Moves the object under `parent` (nullptr: a root), at the end of its children.
    /// With keepWorldPosition the world position stays; otherwise the local one does.
    void SetParent(SceneObject* parent, bool keepWorldPosition = true);
    /// Position among the parent's children (or among the roots).
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    /// A descendant by path of names separated by '/', e.g. "FishingSlider/Background/Icon".
    SceneObject* Find(std::string_view path) const;
    /// The first descendant (depth first, in child order) with that name.
    SceneObject* FindDescendant(std::string_view name) const;
    /// Makes a new child at local position zero.
    SceneObject& CreateChild(std::string name);

    /// Destroys the object and its subtree at the end of the frame.
    void Destroy();
    bool IsDestroyed() const { return destroyed_; }
    bool IsDestroyPending() const { return destroyPending_; }

    template <typename T, typename... Args>
    T& AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        Attach(std::move(c), true);
        return ref;
    }
    /// Attaches a made component; with runHooks false the caller runs Created/Activated later
    /// (templates do, once the whole tree and its references are in place).
    Component& Attach(std::unique_ptr<Component> c, bool runHooks);

    template <typename T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    /// The T on this object or, failing that, on its nearest ancestor that has one (active or
    /// not): a collider on a child reaches the component of the object it belongs to.
    template <typename T>
    T* GetComponentInParent() const {
        for (const SceneObject* p = this; p; p = p->Parent())
            if (T* t = p->GetComponent<T>()) return t;
        return nullptr;
    }
    /// Whether `root` is this object or one of its ancestors.
    bool IsWithin(const SceneObject& root) const {
        for (const SceneObject* p = this; p; p = p->Parent())
            if (p == &root) return true;
        return false;
    }
    /// The first T on this object or a descendant (depth first); inactive ones only when asked.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitSubtree(includeInactive, [&](const SceneObject& o) {
            if (!found) found = o.GetComponent<T>();
            return !found;
        });
        return found;
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        VisitSubtree(includeInactive, [&](const SceneObject& o) {
            for (T* t : o.GetComponents<T>()) out.push_back(t);
            return true;
        });
        return out;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    /// Visits this object and its descendants depth first; `visit` returns false to stop.
    /// Inactive objects (and their subtrees) are skipped unless includeInactive.
    bool VisitSubtree(bool includeInactive, const std::function<bool(const SceneObject&)>& visit) const;

  private:
    friend class Scene;
    friend class TemplateLoader;
    friend class ObjectBuilder;
    /// Created on every component of the subtree that has not had it, then Activated where active.
    void RunCreateHooks();
    void PropagateActivation();
    void MarkDestroyed();

    Scene& scene_;
    Transform transform_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool destroyed_ = false;
    bool destroyPending_ = false;
    SceneObject* parent_ = nullptr;
    std::vector<std::shared_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
