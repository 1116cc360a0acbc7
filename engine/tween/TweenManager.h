#pragma once
// Runs the tweens of one world, one of its services. The app (or a test fixture) adds it to its
// world; tweens asked for in a world without one do nothing:
//
//     engine::World world;
//     world.AddService<engine::TweenManager>();   // hooks itself into the world's Tweens phase
//
// Every frame, after the components' LateUpdate, each playing tween moves by the frame's
// game time (or real time for SetUpdate(true)). A tween made during a frame starts moving in
// the next frame, so its duration counts from the frame it was made in. A tween whose target
// object is gone is dropped without a word or a callback.
//
// Tween records live in a pool that grows only when more tweens run at once than ever
// before; moving tweens allocates nothing.

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

namespace engine {

class Transform;

/// What a tween moves.
enum class TweenProperty : uint8_t {
    LocalScale,
    Position,
    LocalPosition,
    LocalPositionX,
    LocalPositionY,
    LocalPositionZ,
    Rotation,
    LocalRotation,
    Float,
    Vector,
};

class TweenManager : public WorldService<TweenManager> {
    // Made only by the world (World::AddService, or T::Get()): it owns its subsystems.
    friend class World;
    /// Hooks into `world`; room for `capacity` tweens before the pool grows.
    explicit TweenManager(World& world, size_t capacity = 256);
    /// Hooks into the current world.
    TweenManager();

public:
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    /// A tween of one of a transform's properties towards `end` (Euler degrees for rotations;
    /// only the matching component for the one-axis moves).
    Tween Add(Transform& target, TweenProperty property, const Vec3& end, float duration,
              RotateMode mode = RotateMode::Fast);
    /// A tween of a float read and written through functions. `target` (may be null) is the
    /// object whose destruction ends the tween; the functions must stay valid while it lives.
    Tween AddFloat(const Object* target, std::function<float()> getter, std::function<void(float)> setter,
                   float end, float duration);
    /// As AddFloat for a vector.
    Tween AddVector(const Object* target, std::function<Vec3()> getter, std::function<void(const Vec3&)> setter,
                    const Vec3& end, float duration);

    /// Kills the tweens of `target` (for a GameObject also those of its transform); with
    /// `complete` they first jump to their end. Returns how many.
    int KillTweensOf(const Object& target, bool complete = false);
    /// Kills every tween.
    int KillAll(bool complete = false);
    /// Number of tweens that exist now.
    size_t ActiveCount() const;
    /// Number of pooled tween records.
    size_t PoolSize() const { return records_.size(); }

    /// Moves every tween by one frame; called by the world's LateUpdate hook.
    void Update();

private:
    friend class Tween;

    struct Record {
        uint32_t generation = 1;
        bool inUse = false;
        bool playing = true;
        bool started = false;
        bool complete = false;
        bool autoKill = true;
        bool unscaled = false;
        bool relative = false;
        bool isFrom = false;
        bool hasTarget = false;
        TweenProperty property = TweenProperty::Float;
        RotateMode rotateMode = RotateMode::Fast;
        Ease ease = Ease::OutQuad;
        LoopType loopType = LoopType::Restart;
        int loops = 1;
        float duration = 0.0f;
        float delay = 0.0f;
        float delayLeft = 0.0f;
        double elapsed = 0.0;
        uint64_t firstFrame = 0;
        Handle target;
        Vec3 end{0.0f};
        Vec3 from{0.0f};
        Vec3 to{0.0f};
        Quat fromRotation = QuatIdentity();
        Quat toRotation = QuatIdentity();
        std::function<float()> getFloat;
        std::function<void(float)> setFloat;
        std::function<Vec3()> getVector;
        std::function<void(const Vec3&)> setVector;
        std::function<void()> onComplete;
    };

    Record* Resolve(const Tween& handle);
    const Record* Resolve(const Tween& handle) const;
    Tween Acquire(Record*& out, float duration);
    void Release(Record& r, uint32_t index);
    bool TargetAlive(const Record& r) const;
    void Startup(Record& r);
    void ApplyAt(Record& r, double elapsed);
    void ApplyEnd(Record& r);
    void Apply(Record& r, float eased, float loopOffset);
    Vec3 ReadValue(const Record& r) const;
    /// Jumps to the end and calls the callback; releases the record when it auto-kills.
    void Finish(uint32_t index);
    void Rewind(Record& r);

    World* world_ = nullptr;
    uint64_t hook_ = 0;
    uint32_t serial_ = 0;
    std::deque<Record> records_;      // stable addresses: callbacks may add tweens mid-update
    std::vector<uint32_t> active_;    // indices in use, in creation order
    std::vector<uint32_t> free_;
    bool updating_ = false;

    static inline uint32_t nextSerial_ = 0;
};

}  // namespace engine
