#pragma once
// The world runs the frame loop (World::Step writes the order out):
// input -> physics -> navigation -> Update -> timers -> sequences -> LateUpdate -> tweens ->
// render -> end-of-frame sequences -> audio -> deferred destroys (and scene switches).
// It owns the per-world subsystems (physics, navigation, tweens, audio, timers, surface
// effects, ...) as its services: each is reached by T::Get() (created on first use) or
// T::Find() (null until created), and all go with the world, after its scenes.

#include "engine/core/Assert.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SequenceScheduler.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Component;
class GameObject;

/// Points of the frame where subsystems run their work, in the order World::Step runs them.
/// Hooks of one phase run in the order they were added.
enum class FramePhase {
    Input,       ///< first: input, main-thread callbacks of other threads
    Physics,     ///< the physics step
    Navigation,  ///< the crowd moves, on the bodies' new places
    AfterUpdate, ///< after Update: game-time timers, then other hooks; before sequences
    Tweens,      ///< after LateUpdate: tweens move their targets
    LateUpdate,  ///< after the tweens: other late work (the bot decides here)
    Render,      ///< drawing
    EndOfFrame,  ///< after end-of-frame sequences: audio, then other hooks
    Count
};

/// One piece of a frame's work, as a FrameCallObserver hears of it: a component's Update or
/// LateUpdate, or named work of the world (a hook, the starts, the sequences, the destroys).
struct FrameCall {
    const Component* component = nullptr;  ///< the component called, or null for named work
    const char* work = "";                 ///< the work's name when `component` is null
    FramePhase phase = FramePhase::Input;  ///< the phase the work ran in
};

/// Hears of each piece of the frame's work while set (World::SetCallObserver): benchmarks use it
/// to tell which system took a slow frame's time. Called on the main thread, around the work.
class FrameCallObserver {
public:
    virtual ~FrameCallObserver() = default;
    /// A piece of work is about to run.
    virtual void OnCallBegin() = 0;
    /// The piece of work begun last has finished.
    virtual void OnCallEnd(const FrameCall& call) = 0;
};

struct WorldOptions {
    uint64_t seed = 0;
    bool headless = true;
};

class World {
public:
    explicit World(const WorldOptions& options = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// The live world. Calling it with no world alive is a programmer error that stops the
    /// program with a message (there is nothing to return); check HasCurrent() where that can be.
    static World& Current();
    /// True while a world is alive.
    static bool HasCurrent() { return current_ != nullptr; }

    SceneManager& scenes() { return scenes_; }
    SequenceScheduler& sequences() { return sequences_; }
    const WorldOptions& options() const { return options_; }

    /// Runs one frame covering `realSeconds` of real time. With `draw` false the Render phase
    /// is left out: a tick the window will not show (it shows only the last of several).
    void Step(float realSeconds, bool draw = true);
    /// Runs `frames` frames of 1/60 s each.
    void StepFrames(int frames, float seconds = 1.0f / 60.0f);
    /// True while a frame is running.
    bool InsideFrame() const { return insideFrame_; }

    /// Adds work at a point of the frame; returns an id for RemoveHook. `name` (a string that
    /// outlives the hook) tells the work apart for a FrameCallObserver.
    uint64_t AddHook(FramePhase phase, std::function<void()> fn, const char* name = "hook");
    void RemoveHook(uint64_t id);

    /// Sets the one observer told of each piece of the frame's work, or removes it (null). The
    /// caller keeps it alive while it is set. Without an observer a frame pays a few branches.
    void SetCallObserver(FrameCallObserver* observer) { callObserver_ = observer; }

    /// Tells every live component that the app gained or lost focus, or was paused.
    void SendApplicationFocus(bool hasFocus);
    void SendApplicationPause(bool paused);

    /// The service of type T, created (default-constructed) on first use; destroyed with the
    /// world, after its scenes, newest first.
    template <typename T>
    T& Service() {
        if (T* found = FindService<T>()) return *found;
        return AddService<T>();
    }
    /// The service of type T if it was created, else null.
    template <typename T>
    T* FindService() const {
        for (const ServiceSlot& s : services_) {
            if (s.key == ServiceKey<T>()) return static_cast<T*>(s.ptr.get());
        }
        return nullptr;
    }
    /// Creates the service of type T from `args` (a second one of a type is refused: the first
    /// is returned).
    template <typename T, typename... Args>
    T& AddService(Args&&... args) {
        if (T* found = FindService<T>(); !QX_ASSERT(found == nullptr, "this world has that service already"))
            return *found;
        auto owned = std::shared_ptr<void>(new T(std::forward<Args>(args)...), [](void* p) { delete static_cast<T*>(p); });
        T* raw = static_cast<T*>(owned.get());
        services_.push_back(ServiceSlot{ServiceKey<T>(), std::move(owned)});
        return *raw;
    }
    /// Serial number of this world: each new world gets a larger one. Lets process-wide state
    /// tell a fresh world from the one it was set in.
    uint64_t serial() const { return serial_; }

    /// Number of components in the world (transforms aside), whether their class takes part in
    /// the frame or not.
    size_t componentCount() const { return componentCount_; }

private:
    friend class GameObject;
    friend class Component;
    friend class Scene;
    friend void Destroy(GameObject*, float);
    friend void Destroy(Component*);

    void RegisterComponent(Component& c);
    void QueueStart(Component& c);
    void RunStarts();
    void UnregisterComponent(Component& c);
    void QueueDestroy(GameObject& object);
    void DestroyNow(GameObject& object);
    void DestroyComponentNow(Component& component);
    friend void DestroyImmediate(GameObject*);
    void QueueDestroy(Component& component);
    void FlushDestroys();
    void RunHooks(FramePhase phase);
    void RunComponentCalls(int list, FramePhase phase);
    template <typename Work>
    void RunWork(const char* name, FramePhase phase, Work&& work);
    void CompactCallLists();

    struct Hook {
        uint64_t id;
        std::function<void()> fn;
        const char* name;
    };
    struct DelayedDestroy {
        Ref<GameObject> object;
        double at;
    };

    struct ServiceSlot {
        const void* key;
        std::shared_ptr<void> ptr;
    };
    template <typename T>
    static const void* ServiceKey() {
        static const char key = 0;
        return &key;
    }

    WorldOptions options_;
    uint64_t serial_ = 0;
    SceneManager scenes_;
    SequenceScheduler sequences_;
    // The components whose class overrides Update, LateUpdate or the application events, each
    // list in the order the components were added. A destroyed component leaves a null slot
    // until the end of the frame.
    enum CallListId { kUpdateList, kLateUpdateList, kAppEventList, kCallListCount };
    struct CallList {
        std::vector<Component*> items;
        size_t freeSlots = 0;
    };
    CallList callLists_[kCallListCount];
    size_t componentCount_ = 0;
    std::vector<Ref<Component>> startQueue_;
    std::vector<Ref<GameObject>> destroyQueue_;
    std::vector<Ref<Component>> componentDestroyQueue_;
    std::vector<DelayedDestroy> delayedDestroys_;
    // Deques: a hook may add hooks while it runs without moving the one that is running.
    std::deque<Hook> hooks_[static_cast<int>(FramePhase::Count)];
    uint64_t nextHookId_ = 0;
    bool insideFrame_ = false;
    FrameCallObserver* callObserver_ = nullptr;
    std::vector<ServiceSlot> services_;

    static inline World* current_ = nullptr;
};

/// Base of a per-world subsystem: T::Get() is the current world's (created on first use),
/// T::Find() the current world's if it was created (null with no world or none made yet).
template <typename T>
class WorldService {
public:
    /// The current world's T, created on first use. A world must be alive.
    static T& Get() { return World::Current().Service<T>(); }
    /// The current world's T, or null.
    static T* Find() { return World::HasCurrent() ? World::Current().FindService<T>() : nullptr; }
};

}  // namespace engine
