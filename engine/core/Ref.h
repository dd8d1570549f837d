#pragma once
// A checked reference to a scene object or a component: it reads as none once the object is
// destroyed, so holders never touch a dead object. The scene alone owns objects.
#include <memory>
#include <type_traits>

#include "engine/core/SceneObject.h"

namespace engine {

template <typename T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }
    Ref(T& target) { Reset(&target); }

    void Reset(T* target = nullptr) {
        ptr_ = target;
        if (!target) {
            object_.reset();
            return;
        }
        if constexpr (std::is_base_of_v<SceneObject, T>)
            object_ = target->weak_from_this();
        else
            object_ = target->Owner().weak_from_this();
    }

    /// The target, or nullptr once its object has been destroyed (or when none was set).
    T* Get() const {
        if (!ptr_) return nullptr;
        auto o = object_.lock();
        if (!o || o->IsDestroyed()) return nullptr;
        return ptr_;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }

  private:
    std::weak_ptr<SceneObject> object_;
    T* ptr_ = nullptr;
};

}  // namespace engine
