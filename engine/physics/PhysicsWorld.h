#pragma once
// The physics simulation of the running engine::World (Bullet underneath).
//
// There is one per world, one of the world's services. It is created the first time something
// needs it (a collider or rigid body being enabled, a query, or a call to Get()), adds itself
// to the world's Physics frame phase, and goes away with the world. Each frame it
//   1. brings Bullet up to date with transforms moved by code (static and kinematic
//      colliders follow their transform; a dynamic body whose transform was set is teleported),
//   2. advances the simulation by the frame's game time in fixed steps (none while the time
//      scale is 0),
//   3. writes dynamic bodies' poses back to their transforms, and
//   4. reports trigger overlaps that began or ended.
// Which layers collide comes from engine::Layers.

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

#include <cstdint>
#include <memory>
#include <vector>

class btBroadphaseInterface;
class btCollisionDispatcher;
class btCollisionObject;
class btCollisionShape;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btSequentialImpulseConstraintSolver;

namespace engine {

class CharacterJoint;
class Collider;
class Rigidbody;

class PhysicsWorld : public WorldService<PhysicsWorld> {
    // Made only by the world (World::AddService, or T::Get()): it owns its subsystems.
    friend class World;
    /// Hooks into the current world's frame.
    PhysicsWorld();

public:
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// Gravity in m/s² (default (0, -9.81, 0)).
    Vec3 gravity() const { return gravity_; }
    void SetGravity(const Vec3& gravity);
    /// Length of one simulation step in seconds. [Limit: 1/600 to 1/10; default 1/60]
    float fixedTimeStep() const { return fixedTimeStep_; }
    void SetFixedTimeStep(float seconds);
    /// Most steps taken in one frame; a longer frame lets the simulation fall behind. [Limit: 1 to 16]
    int maxStepsPerFrame() const { return maxStepsPerFrame_; }
    void SetMaxStepsPerFrame(int steps);
    /// Seconds a body must stay below its resting speeds (Bullet's sleeping thresholds) before
    /// it is put to sleep and costs no simulation until something wakes it. Bullet keeps this
    /// for the whole process; each world sets it when made. [Limit: 0.05 to 10; default 0.4]
    float sleepDelay() const { return sleepDelay_; }
    void SetSleepDelay(float seconds);

    /// Advances by `seconds` of game time: syncs transforms, steps, writes back, reports triggers.
    /// The frame hook calls it with Time::deltaTime(); tests may call it directly.
    void Simulate(float seconds);
    /// Brings Bullet up to date with every transform moved by code since the last step.
    void SyncTransforms();

    /// Simulation steps taken since the world started.
    uint64_t stepCount() const { return stepCount_; }
    /// Seconds (wall clock) spent inside Bullet's stepSimulation during the last Simulate.
    double lastStepSeconds() const { return lastStepSeconds_; }
    /// Colliders with a Bullet object of their own (static geometry, triggers, characters).
    size_t ownObjectCount() const { return colliders_.size(); }
    /// Rigid bodies in the simulation.
    size_t bodyCount() const { return bodies_.size(); }
    /// Trigger overlaps currently known.
    size_t triggerPairCount() const { return triggerPairs_.size(); }

    /// The Bullet world, for the physics layer's own files.
    btDiscreteDynamicsWorld& bullet() { return *world_; }
    const btDiscreteDynamicsWorld& bullet() const { return *world_; }

private:
    friend class Collider;
    friend class Rigidbody;
    friend class CharacterJoint;
    friend class CharacterController;
    friend class Ragdoll;
    struct Filter;
    struct TriggerPair {
        Handle a, b;  // a < b by handle, so a pair has one spelling
        Ref<Collider> colliderA, colliderB;
    };
    struct TriggerEvent {
        Ref<Collider> self, other;
        bool enter;
    };

    void SendTrigger(Collider& self, Collider& other, bool enter);

    // Membership, called by the components.
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider, bool forgetOverlaps = true);
    void RebuildCollider(Collider& collider);
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    void RebuildBody(Rigidbody& body);
    void ParkBody(Rigidbody& body);
    void SetBodyKinematic(Rigidbody& body);
    void AddJoint(CharacterJoint& joint);
    void RemoveJoint(CharacterJoint& joint);

    // Own Bullet objects of colliders.
    void CreateOwnObject(Collider& collider);
    void DestroyOwnObject(Collider& collider);
    // Bodies.
    Rigidbody* BodyFor(const Collider& collider) const;
    void AttachToBody(Collider& collider, Rigidbody& body);
    void BuildBodyShape(Rigidbody& body);
    void InsertBody(Rigidbody& body);
    void ExtractBody(Rigidbody& body);
    void AttachJointsOf(Rigidbody& body);
    void DetachJointsOf(Rigidbody& body);

    // Entries in the Bullet world, with the layer bits and flags the queries filter on.
    void InsertObject(Collider& collider);
    void InsertBodyObject(Rigidbody& body);
    // Drops the object's pairs and lets the filter choose them again where it is now.
    void RefreshPairs(btCollisionObject& object);
    static int LayerBits(const Rigidbody& body);

    // Per frame.
    void SyncCollider(Collider& collider, bool force);
    void SyncBody(Rigidbody& body);
    void WriteBackBodies();
    void RefreshLayerTable();
    void ReAddEverything();
    void FindTriggerPairs();
    void WakeBodiesTouchedByCharacters();
    void QueueTriggerEvents(const TriggerPair& pair, bool enter);
    void RaiseTriggerEvents();
    void ForgetTriggerPairs(const Collider& collider);
    void SortBodiesByDepth();

    class CompoundAlgorithms;

    // Declared first so that they outlive the Bullet world that points at them.
    std::unique_ptr<Filter> filter_;
    std::unique_ptr<CompoundAlgorithms> compoundAlgorithms_;  // outlives the pairs that use them
    std::unique_ptr<btCollisionShape> placeholderShape_;  // shape of a body with no collider
    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;

    std::vector<Collider*> colliders_;  // own-object colliders
    std::vector<Rigidbody*> bodies_;
    std::vector<CharacterJoint*> joints_;
    std::vector<TriggerPair> triggerPairs_;  // sorted by (a, b)
    std::vector<TriggerPair> foundPairs_;
    std::vector<TriggerEvent> triggerEvents_;
    std::vector<Ref<Collider>> pendingRebuilds_;  // colliders whose world scale changed
    uint32_t layerTable_[32] = {};

    Vec3 gravity_{0.0f, -9.81f, 0.0f};
    float fixedTimeStep_ = 1.0f / 60.0f;
    int maxStepsPerFrame_ = 8;
    float sleepDelay_ = 0.4f;
    double accumulator_ = 0.0;
    uint64_t stepCount_ = 0;
    double lastStepSeconds_ = 0.0;  // s inside stepSimulation in the last Simulate
    bool simulating_ = false;
    World* owner_ = nullptr;
    uint64_t hookId_ = 0;
};

}  // namespace engine
