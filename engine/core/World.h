#pragma once
// The world runs the frame loop:
// input -> physics -> Update -> sequences -> LateUpdate -> tweens -> render ->
// end-of-frame sequences -> deferred destroys (and scene switches).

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

/// Points of the frame where subsystems run their work.
enum class FramePhase {
    Input,       ///< first: input, main-thread callbacks of other threads
    Physics,     ///< physics step, then navigation
    AfterUpdate, ///< after Update, before sequences
    LateUpdate,  ///< after LateUpdate: tweens
    Render,      ///< drawing
    EndOfFrame,  ///< after end-of-frame sequences
    Count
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

    /// The live world. Asserts when there is none.
    static World& Current();
    static bool HasCurrent() { return current_ != nullptr; }

    SceneManager& scenes() { return scenes_; }
    SequenceScheduler& sequences() { return sequences_; }
    const WorldOptions& options() const { return options_; }

    /// Runs one frame covering `realSeconds` of real time.
    void Step(float realSeconds);
    /// Runs `frames` frames of 1/60 s each.
    void StepFrames(int frames, float seconds = 1.0f / 60.0f);
    /// True while a frame is running.
    bool InsideFrame() const { return insideFrame_; }

    /// Adds work at a point of the frame; returns an id for RemoveHook.
    uint64_t AddHook(FramePhase phase, std::function<void()> fn);
    void RemoveHook(uint64_t id);

    /// Tells every live component that the app gained or lost focus, or was paused.
    void SendApplicationFocus(bool hasFocus);
    void SendApplicationPause(bool paused);

    /// A per-world service of type T (physics, timers, tweens, ...), created on first use and
    /// destroyed with the world, after its scenes.
    template <typename T>
    T& GetService() {
        static const char key = 0;
        for (auto& s : services_) {
            if (s.key == &key) return *static_cast<T*>(s.ptr.get());
        }
        auto owned = std::shared_ptr<void>(new T(), [](void* p) { delete static_cast<T*>(p); });
        T* raw = static_cast<T*>(owned.get());
        services_.push_back(Service{&key, std::move(owned)});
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
    void CompactCallLists();

    struct Hook {
        uint64_t id;
        std::function<void()> fn;
    };
    struct DelayedDestroy {
        Ref<GameObject> object;
        double at;
    };

    struct Service {
        const void* key;
        std::shared_ptr<void> ptr;
    };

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
    std::vector<Service> services_;

    static inline World* current_ = nullptr;
};

}  // namespace engine
