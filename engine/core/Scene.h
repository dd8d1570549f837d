#pragma once
// The scene: owns the object tree and runs a frame in the fixed order
//   systems' FrameBegin (input and pointer events) -> Tick -> every-frame streams -> due timers and
//   intervals -> systems' AfterTimers (tweens) -> fixed steps (FixedTick, then systems' FixedStep:
//   physics and contacts) -> LateTick -> systems' FrameEnd (drawing) -> deferred destroys.
// Finished asynchronous work is run by the App before the frame.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/rx/Scheduler.h"
#include "engine/rx/Subject.h"

namespace engine {

class Dispatcher;

/// A module that takes part in the frame (physics, input routing, tweens, drawing).
class SceneSystem {
  public:
    virtual ~SceneSystem() = default;
    virtual void FrameBegin(float dt) {}
    /// After the due timers and intervals, before the fixed steps (the tweens).
    virtual void AfterTimers(float dt) {}
    virtual void FixedStep(float h) {}
    virtual void FrameEnd(float dt) {}
};

enum class AppEventKind { Focus, Pause, Quit };
struct AppEvent {
    AppEventKind kind;
    bool value = false;  ///< focus gained / pause entered; unused for Quit
};

class Scene {
  public:
    /// The most fixed steps one frame runs; a longer frame's remaining time is dropped, so the
    /// world slows down for that frame instead of spending the next ones catching up.
    static constexpr int kMaxFixedStepsPerFrame = 10;

    explicit Scene(uint64_t seed = 1);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    /// Makes an object at the root (or under `parent`).
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    const std::vector<std::shared_ptr<SceneObject>>& Roots() const { return roots_; }
    /// The first active object with that name, depth first over the roots.
    SceneObject* Find(std::string_view name) const;
    /// Every T on active objects (or on all, when asked), in tree order.
    template <typename T>
    std::vector<T*> FindComponents(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& r : roots_)
            for (T* t : r->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
        return out;
    }

    /// Runs one frame of `dt` seconds.
    void Frame(float dt);
    /// Sends an application notification to every active component, then to AppEvents().
    void SendAppEvent(AppEvent e);
    rx::Observable<AppEvent> AppEvents() const { return appEvents_.AsObservable(); }
    /// Called around the delivery of an application notification (the save store opens and
    /// commits its transaction here, so that one occasion writes all its records at once).
    void SetAppEventBrackets(std::function<void(const AppEvent&)> before,
                             std::function<void(const AppEvent&)> after);

    void AddSystem(SceneSystem* system);
    void RemoveSystem(SceneSystem* system);

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    /// From now on (or no longer), lists the objects whose transforms are set, each once until
    /// the list is taken: a module that follows transforms (the physics, whose queries bring the
    /// moved bodies up to date) looks at what moved, not at everything it holds. A moved parent
    /// moves its children too: they are not listed themselves.
    void ListMovedObjects(bool list);
    /// The objects that moved since the last call, in the order they first moved (an object
    /// destroyed since is among them until it is freed); the list starts afresh.
    void TakeMovedObjects(std::vector<SceneObject*>& out);
    bool AnyMovedObjects() const { return !moved_.empty(); }
    /// Changes whenever what the tree holds changes: an object made, moved, switched on or off
    /// or destroyed, a component added or switched on or off. A module that keeps what it found
    /// in the tree (the renderer's drawn items) walks it again only when this differs from what
    /// it saw. Never the same in two scenes, nor in a scene made where an earlier one was.
    uint64_t HierarchyStamp() const { return hierarchyStamp_; }
    Random& random() { return random_; }
    rx::Scheduler& scheduler() { return scheduler_; }
    /// Background work with main-thread completions; none in a bare test scene.
    Dispatcher* dispatcher() const { return dispatcher_; }
    void SetDispatcher(Dispatcher* d) { dispatcher_ = d; }

    rx::Observable<int64_t> Timer(double seconds) { return scheduler_.Timer(seconds); }
    rx::Observable<int64_t> Interval(double seconds) { return scheduler_.Interval(seconds); }
    rx::Observable<int64_t> EveryFrame() { return scheduler_.EveryFrame(); }

    /// Runs the deferred destroys now (the frame does it at its end).
    void FlushDestroys();

    /// Engine modules that components look up by type (input, screen, widget events, picture and
    /// text caches). The host sets them; a bare test scene has none. The scene does not own them.
    template <typename T>
    void SetModule(T* module) {
        if (module)
            modules_[std::type_index(typeid(T))] = module;
        else
            modules_.erase(std::type_index(typeid(T)));
    }
    /// The module of type T, or nullptr when the host set none.
    template <typename T>
    T* GetModule() const {
        auto it = modules_.find(std::type_index(typeid(T)));
        return it == modules_.end() ? nullptr : static_cast<T*>(it->second);
    }
    /// A module the scene owns itself, made on first use, so that a bare scene has it too (the
    /// tweens: engine/tween's Tweens(scene)). T is a SceneSystem: from then on it takes part in
    /// the frame, for as long as the scene lives.
    template <typename T>
    T& OwnedModule() {
        if (T* module = GetModule<T>()) return *module;
        auto made = std::make_unique<T>();
        T& module = *made;
        owned_.push_back(std::move(made));
        SetModule<T>(&module);
        AddSystem(&module);
        return module;
    }

  private:
    friend class SceneObject;
    friend class Transform;
    void MarkHierarchyChanged();
    void NoteMoved(SceneObject& o);
    /// Takes a destroyed object off the list of moved ones.
    void ForgetMoved(SceneObject& o);
    void Register(Component* c);
    void Unregister(Component* c);
    void QueueDestroy(SceneObject* o);
    void AddRoot(std::shared_ptr<SceneObject> o);
    std::shared_ptr<SceneObject> DetachRoot(SceneObject* o);
    /// Calls `fn` on every created, active and enabled component, in tick order, but those whose
    /// hook `skipDefault` (a Component::kDefault... bit, or 0) was seen to be the default.
    template <typename Fn>
    void ForEachLive(uint8_t skipDefault, Fn&& fn);

    std::vector<std::shared_ptr<SceneObject>> roots_;
    std::vector<Component*> components_;  // tick order; nulls are compacted after the frame
    std::vector<uint8_t> defaultHooks_;   // for each of components_, its Component::defaultHooks_
    bool componentsDirty_ = false;
    std::vector<std::weak_ptr<SceneObject>> pendingDestroy_;
    std::vector<SceneSystem*> systems_;
    Time time_;
    uint64_t hierarchyStamp_ = 0;
    bool listMoved_ = false;
    std::vector<SceneObject*> moved_;
    float fixedAccumulator_ = 0;
    Random random_;
    rx::Scheduler scheduler_;
    std::vector<std::unique_ptr<SceneSystem>> owned_;
    Dispatcher* dispatcher_ = nullptr;
    rx::Subject<AppEvent> appEvents_;
    std::function<void(const AppEvent&)> beforeAppEvent_, afterAppEvent_;
    std::unordered_map<std::type_index, void*> modules_;
    friend class Component;
};

}  // namespace engine
