#pragma once
// Behaviour attached to a scene object. The hooks are called by the scene:
//   Created      once, after the component is attached (after its fields are read, for templates)
//   Activated    whenever it becomes active and enabled (also right after Created when it is)
//   FirstFrame   once, before its first Tick
//   Tick         every frame while active; FixedTick every fixed step; LateTick after the steps
//   Deactivated  whenever it stops being active and enabled
//   Destroyed    once, when its object is destroyed
//   ContactBegan / ContactEnded   a trigger contact of a collider on this object with `other`
//   FocusChanged, PauseChanged, Quitting   the application notifications
#include <cstdint>
#include <string>

namespace engine {

class SceneObject;
class Scene;
class Transform;
class Collider;

class Component {
  public:
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    SceneObject& Owner() const { return *owner_; }
    Scene& GetScene() const;
    Transform& transform() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool on);
    /// True when the component is enabled and its object is active in the hierarchy.
    bool IsActiveAndEnabled() const;

    /// A byte for a module that asks every frame what kind of component this is (the renderer):
    /// 0 until that module sets it. A component never changes its type, so the answer holds.
    uint8_t KindCache() const { return kindCache_; }
    void SetKindCache(uint8_t kinds) const { kindCache_ = kinds; }

  protected:
    Component() = default;

    virtual void Created() {}
    virtual void Activated() {}
    virtual void FirstFrame() {}
    // The defaults note that they ran, and the scene leaves the component out of that pass from
    // then on (its class never changes): most components have no per-frame hook, and asking each
    // one whether it is active walks up its parents. An override must not call them.
    virtual void Tick(float dt) { defaultHooks_ |= kDefaultTick; }
    virtual void FixedTick(float h) { defaultHooks_ |= kDefaultFixedTick; }
    virtual void LateTick(float dt) { defaultHooks_ |= kDefaultLateTick; }
    virtual void Deactivated() {}
    virtual void Destroyed() {}
    virtual void ContactBegan(Collider& other) {}
    virtual void ContactEnded(Collider& other) {}
    virtual void FocusChanged(bool focused) {}
    virtual void PauseChanged(bool paused) {}
    virtual void Quitting() {}

  private:
    friend class SceneObject;
    friend class Scene;
    friend class ComponentHooks;
    enum : uint8_t { kDefaultTick = 1, kDefaultFixedTick = 2, kDefaultLateTick = 4 };
    SceneObject* owner_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool hookActive_ = false;  // Activated has run without a matching Deactivated
    mutable uint8_t kindCache_ = 0;
    uint8_t defaultHooks_ = 0;  // the per-frame hooks seen to be the defaults
    size_t tickIndex_ = 0;      // place in the scene's tick list
};

/// Lets engine modules (physics, ui) call the protected hooks.
class ComponentHooks {
  public:
    static void ContactBegan(Component& c, Collider& other) { c.ContactBegan(other); }
    static void ContactEnded(Component& c, Collider& other) { c.ContactEnded(other); }
};

}  // namespace engine
