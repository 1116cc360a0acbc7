// Creation of the physics world and which Bullet object each collider and body lives in.
// Bodies are in PhysicsWorldBodies.cpp; the per-frame work (sync, step, write-back, triggers)
// is in PhysicsWorldStep.cpp.

#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BulletBridge.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>

namespace engine {

using physics::ObjectKind;
using physics::ToBt;
using physics::ToBtQuat;

namespace {

ObjectKind KindOf(const btCollisionObject& o) { return static_cast<ObjectKind>(o.getUserIndex()); }

// What the pair filter needs to know about one Bullet object.
struct PairTraits {
    int layer = 0;
    bool trigger = false;
    bool moving = false;   // a rigid body, a character, or a collider that rides on a body
    bool dynamic = false;
    bool empty = false;    // a body with no collider
    uint32_t group = 0;
    const Rigidbody* body = nullptr;  // the body it is or rides on
};

PairTraits TraitsOf(const btCollisionObject& o) {
    PairTraits t;
    switch (KindOf(o)) {
        case ObjectKind::Collider: {
            const auto* c = static_cast<const Collider*>(o.getUserPointer());
            t.layer = c->gameObject().layer();
            t.trigger = c->isTrigger();
            t.body = c->attachedRigidbody();
            t.moving = t.body != nullptr;
            break;
        }
        case ObjectKind::Character: {
            const auto* c = static_cast<const Collider*>(o.getUserPointer());
            t.layer = c->gameObject().layer();
            t.moving = true;
            break;
        }
        case ObjectKind::Body: {
            const auto* b = static_cast<const Rigidbody*>(o.getUserPointer());
            t.layer = b->gameObject().layer();
            t.moving = true;
            t.dynamic = !b->isKinematic();
            t.empty = b->attachedColliders().empty();
            t.group = 0;
            t.body = b;
            break;
        }
        default: t.empty = true; break;
    }
    return t;
}

}  // namespace

// Decides which pairs of objects Bullet looks at: layers must collide; a trigger needs a
// moving partner (so static geometry never reports itself); solid pairs need one dynamic
// body (static and kinematic shapes do not push each other).
struct PhysicsWorld::Filter final : btOverlapFilterCallback {
    const uint32_t* layerTable = nullptr;

    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const auto& o0 = *static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto& o1 = *static_cast<const btCollisionObject*>(p1->m_clientObject);
        const PairTraits a = TraitsOf(o0);
        const PairTraits b = TraitsOf(o1);
        if (a.empty || b.empty) return false;
        if (((layerTable[a.layer] >> b.layer) & 1u) == 0) return false;
        if (a.body && a.body == b.body) return false;  // parts of one body
        if (a.trigger || b.trigger) return a.moving || b.moving;
        if (KindOf(o0) == ObjectKind::Body && KindOf(o1) == ObjectKind::Body) {
            const uint32_t ga = static_cast<const Rigidbody*>(o0.getUserPointer())->ignoreGroup_;
            const uint32_t gb = static_cast<const Rigidbody*>(o1.getUserPointer())->ignoreGroup_;
            if (ga != 0 && ga == gb) return false;
        }
        return a.dynamic || b.dynamic;
    }
};

namespace {

// Bullet's tree broadphase keeps objects that moved lately in a "dynamic" tree and moves those
// that stopped into a "fixed" one, and back when they move again; each move between the trees
// frees and allocates tree nodes. Here only static geometry settles into the fixed tree:
// bodies that come to rest (a fallen soldier) stay where they are, so rest and waking cost no
// memory traffic. Pairs and queries see both trees alike.
struct Broadphase final : btDbvtBroadphase {
    // A moving entry's box in the tree is stretched ahead of its motion by its own half size,
    // so a body that keeps moving (a soldier's animated parts) changes its place in the tree
    // every few frames rather than at every one, and the search for its new pairs with it.
    Broadphase() { setVelocityPrediction(1.0f); }

    void calculateOverlappingPairs(btDispatcher* dispatcher) override {
        // The stage the base class moves into the fixed tree next is the one after the current.
        btDbvtProxy*& settling = m_stageRoots[(m_stageCurrent + 1) % STAGECOUNT];
        btDbvtProxy*& current = m_stageRoots[m_stageCurrent];
        for (btDbvtProxy* p = settling; p;) {
            btDbvtProxy* next = p->links[1];
            const auto* object = static_cast<const btCollisionObject*>(p->m_clientObject);
            if (object && (!object->isStaticObject() || KindOf(*object) == ObjectKind::Character)) {
                Unlink(p, settling);
                Link(p, current);
                p->stage = m_stageCurrent;
            }
            p = next;
        }
        btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
    }

    static void Unlink(btDbvtProxy* p, btDbvtProxy*& list) {
        if (p->links[0]) {
            p->links[0]->links[1] = p->links[1];
        } else {
            list = p->links[1];
        }
        if (p->links[1]) p->links[1]->links[0] = p->links[0];
    }
    static void Link(btDbvtProxy* p, btDbvtProxy*& list) {
        p->links[0] = nullptr;
        p->links[1] = list;
        if (list) list->links[0] = p;
        list = p;
    }
};

}  // namespace

// Bullet's algorithm for a pair with a compound shape (a body of several colliders, like a
// soldier's torso and head) allocates its list of per-part algorithms each time such a pair
// appears: in the broadphase, and in every contact test that meets one. These are kept here
// and handed out again, bound to the new pair; what the dispatcher owns is a small handle from
// its own pool that gives the algorithm back when the pair ends.
//
// Each algorithm also keeps a list of the contact lists its parts report, which Bullet grows
// to the most parts one pair has seen. A pair of two compounds reports several per part, a
// compound against a single shape one, so the two kinds are kept apart: an algorithm grown on
// one kind is handed out for the same kind again.
class PhysicsWorld::CompoundAlgorithms {
public:
    struct Reused;
    struct Pool {
        std::vector<std::unique_ptr<Reused>> all;
        std::vector<Reused*> idle;
    };

    struct Reused final : btCompoundCollisionAlgorithm {
        Reused(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* a,
               const btCollisionObjectWrapper* b, bool swapped)
            : btCompoundCollisionAlgorithm(ci, a, b, swapped) {}
        void Bind(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* a,
                  const btCollisionObjectWrapper* b, bool swapped) {
            m_dispatcher = ci.m_dispatcher1;
            m_isSwapped = swapped;
            m_sharedManifold = ci.m_manifold;
            m_ownsManifold = false;
            const btCollisionObjectWrapper* compound = swapped ? b : a;
            m_compoundShapeRevision =
                static_cast<const btCompoundShape*>(compound->getCollisionShape())->getUpdateRevision();
            preallocateChildAlgorithms(a, b);
        }
        void Unbind() {
            removeChildAlgorithms();
            m_childCollisionAlgorithms.resize(0);  // keeps its room
        }
    };

    struct Handle final : btCollisionAlgorithm {
        Handle(const btCollisionAlgorithmConstructionInfo& ci, Reused* algorithm, Pool* pool)
            : btCollisionAlgorithm(ci), algorithm_(algorithm), pool_(pool) {}
        ~Handle() override { GiveBack(*pool_, algorithm_); }
        void processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                              const btDispatcherInfo& info, btManifoldResult* result) override {
            algorithm_->processCollision(a, b, info, result);
        }
        btScalar calculateTimeOfImpact(btCollisionObject* a, btCollisionObject* b, const btDispatcherInfo& info,
                                       btManifoldResult* result) override {
            return algorithm_->calculateTimeOfImpact(a, b, info, result);
        }
        void getAllContactManifolds(btManifoldArray& manifolds) override {
            algorithm_->getAllContactManifolds(manifolds);
        }

    private:
        Reused* algorithm_;
        Pool* pool_;
    };

    struct Create final : btCollisionAlgorithmCreateFunc {
        Pool* pool = nullptr;
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                       const btCollisionObjectWrapper* a,
                                                       const btCollisionObjectWrapper* b) override {
            Reused* algorithm = Take(*pool, ci, a, b, m_swapped);
            void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(Handle));
            return new (memory) Handle(ci, algorithm, pool);
        }
    };

    /// Uses these for every pair of a compound with anything. Two compounds meet part by part:
    /// each part of the first against the whole second (which is again a compound pair), so
    /// Bullet's compound-compound algorithm, whose pair cache is allocated per pair and cannot
    /// be reused, is not needed.
    void Register(btCollisionDispatcher& dispatcher) {
        plain_.pool = &withShapes_;
        swapped_.pool = &withShapes_;
        swapped_.m_swapped = true;
        twoCompounds_.pool = &ofTwoCompounds_;
        for (int other = 0; other < MAX_BROADPHASE_COLLISION_TYPES; ++other) {
            if (other == COMPOUND_SHAPE_PROXYTYPE) {
                dispatcher.registerCollisionCreateFunc(other, other, &twoCompounds_);
                dispatcher.registerClosestPointsCreateFunc(other, other, &twoCompounds_);
                continue;
            }
            if (btBroadphaseProxy::isCompound(other)) continue;
            dispatcher.registerCollisionCreateFunc(COMPOUND_SHAPE_PROXYTYPE, other, &plain_);
            dispatcher.registerCollisionCreateFunc(other, COMPOUND_SHAPE_PROXYTYPE, &swapped_);
            dispatcher.registerClosestPointsCreateFunc(COMPOUND_SHAPE_PROXYTYPE, other, &plain_);
            dispatcher.registerClosestPointsCreateFunc(other, COMPOUND_SHAPE_PROXYTYPE, &swapped_);
        }
    }

private:
    static Reused* Take(Pool& pool, const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* a,
                        const btCollisionObjectWrapper* b, bool swapped) {
        if (!pool.idle.empty()) {
            Reused* algorithm = pool.idle.back();
            pool.idle.pop_back();
            algorithm->Bind(ci, a, b, swapped);
            return algorithm;
        }
        pool.all.push_back(std::make_unique<Reused>(ci, a, b, swapped));
        pool.idle.reserve(pool.all.capacity());
        return pool.all.back().get();
    }
    static void GiveBack(Pool& pool, Reused* algorithm) {
        algorithm->Unbind();
        pool.idle.push_back(algorithm);
    }

    Create plain_, swapped_, twoCompounds_;
    Pool withShapes_, ofTwoCompounds_;
};

namespace {

// Bullet grows its working lists (pairs and their hash table, contact manifolds, islands,
// solver rows) whenever a step needs more than any step before, and never shrinks them. A
// battle's busiest moment (soldiers falling as ragdolls) would grow them mid-fight. So a new
// world takes one step with a block of touching, jointed balls far below everything (more of
// each than a battle needs) and lets them go again: the lists keep their room.
void PrimeWorkingLists(btDiscreteDynamicsWorld& world) {
    constexpr int kX = 8, kY = 4, kZ = 4;  // 128 balls
    constexpr float kSpacing = 0.95f;      // neighbours overlap a little
    const btVector3 origin(0.0f, -10000.0f, 0.0f);
    btSphereShape ball(0.5f);
    btBoxShape floor(btVector3(kX, 0.5f, 2 * kZ + 2));
    btVector3 inertia(0, 0, 0);
    ball.calculateLocalInertia(1.0f, inertia);

    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btPoint2PointConstraint>> joints;
    bodies.reserve(kX * kY * kZ + 1 + 32);
    joints.reserve(kX * kY * kZ);
    btRigidBody::btRigidBodyConstructionInfo floorInfo(0.0f, nullptr, &floor);
    floorInfo.m_startWorldTransform.setOrigin(origin - btVector3(0.0f, 1.0f, 0.0f));
    bodies.push_back(std::make_unique<btRigidBody>(floorInfo));
    world.addRigidBody(bodies.back().get(), 1, 1);
    for (int x = 0; x < kX; ++x) {
        for (int y = 0; y < kY; ++y) {
            for (int z = 0; z < kZ; ++z) {
                btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &ball, inertia);
                info.m_startWorldTransform.setOrigin(origin + btVector3(x, y, z) * kSpacing);
                bodies.push_back(std::make_unique<btRigidBody>(info));
                world.addRigidBody(bodies.back().get(), 1, 1);
                if (x > 0) {
                    btRigidBody& previous = *bodies[bodies.size() - 1 - kY * kZ];
                    joints.push_back(std::make_unique<btPoint2PointConstraint>(
                        previous, *bodies.back(), btVector3(kSpacing * 0.5f, 0, 0), btVector3(-kSpacing * 0.5f, 0, 0)));
                    world.addConstraint(joints.back().get(), true);
                }
            }
        }
    }
    // Bodies of several parts on the floor: their pair algorithms are kept for reuse.
    constexpr int kCompounds = 32;
    btBoxShape part(btVector3(0.2f, 0.2f, 0.2f));
    std::vector<std::unique_ptr<btCompoundShape>> compounds;
    compounds.reserve(kCompounds);
    btVector3 compoundInertia(0, 0, 0);
    for (int i = 0; i < kCompounds; ++i) {
        compounds.push_back(std::make_unique<btCompoundShape>(true, 3));
        for (int k = 0; k < 3; ++k) {
            compounds.back()->addChildShape(
                btTransform(btQuaternion::getIdentity(), btVector3(0.0f, 0.0f, 0.1f * float(k))), &part);
        }
        compounds.back()->calculateLocalInertia(1.0f, compoundInertia);
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, compounds.back().get(), compoundInertia);
        // Each one overlaps the next in its row with every part, so that pairs of two compounds
        // are primed too, with room for the contacts of all the parts of the other.
        info.m_startWorldTransform.setOrigin(
            origin + btVector3(0.3f * float(i % kX), -0.35f, float(kZ + 1) + 1.2f * float(i / kX)));
        bodies.push_back(std::make_unique<btRigidBody>(info));
        world.addRigidBody(bodies.back().get(), 1, 1);
    }
    // Two steps: the second one refreshes the contacts the first one made.
    world.stepSimulation(1.0f / 60.0f, 0, 1.0f / 60.0f);
    world.stepSimulation(1.0f / 60.0f, 0, 1.0f / 60.0f);
    for (auto& j : joints) world.removeConstraint(j.get());
    for (auto& b : bodies) world.removeRigidBody(b.get());
}

}  // namespace

PhysicsWorld::PhysicsWorld() : owner_(&World::Current()) {
    configuration_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(configuration_.get());
    broadphase_ = std::make_unique<Broadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       configuration_.get());
    compoundAlgorithms_ = std::make_unique<CompoundAlgorithms>();
    compoundAlgorithms_->Register(*dispatcher_);
    PrimeWorkingLists(*world_);
    filter_ = std::make_unique<Filter>();
    filter_->layerTable = layerTable_;
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
    // Static objects are refreshed by hand when code moves them.
    world_->setForceUpdateAllAabbs(false);
    world_->setGravity(ToBt(gravity_));
    SetSleepDelay(sleepDelay_);
    placeholderShape_ = std::make_unique<btSphereShape>(0.05f);
    for (int i = 0; i < 32; ++i) layerTable_[i] = Layers::CollisionMask(i).value;
    colliders_.reserve(1024);
    bodies_.reserve(256);
    joints_.reserve(256);
    triggerPairs_.reserve(64);
    foundPairs_.reserve(64);
    triggerEvents_.reserve(128);
    pendingRebuilds_.reserve(16);
    hookId_ = owner_->AddHook(FramePhase::Physics, [this] { Simulate(Time::deltaTime()); }, "physics");
}

PhysicsWorld::~PhysicsWorld() {
    owner_->RemoveHook(hookId_);
    // Components normally leave before the world goes; whatever is left is let go here.
    for (CharacterJoint* j : joints_) j->Detach();
    for (Rigidbody* b : bodies_) {
        world_->removeRigidBody(b->body_.get());
        b->inWorld_ = false;
        b->slot_ = UINT32_MAX;
        for (Collider* c : b->colliders_) {
            c->attach_ = Collider::Attach::None;
            c->body_ = nullptr;
        }
        b->colliders_.clear();
    }
    for (Collider* c : colliders_) {
        world_->removeCollisionObject(c->object_.get());
        c->attach_ = Collider::Attach::None;
        c->slot_ = UINT32_MAX;
        c->object_.reset();
    }
}



void PhysicsWorld::SetGravity(const Vec3& gravity) {
    gravity_ = gravity;
    world_->setGravity(ToBt(gravity));
    for (Rigidbody* b : bodies_) b->ApplyMotionSettings();
}

void PhysicsWorld::SetFixedTimeStep(float seconds) {
    if (!QX_ASSERT(seconds >= 1.0f / 600.0f && seconds <= 0.1f, "the fixed step must be 1/600 s to 1/10 s"))
        return;
    fixedTimeStep_ = seconds;
}

void PhysicsWorld::SetMaxStepsPerFrame(int steps) { maxStepsPerFrame_ = std::clamp(steps, 1, 16); }

void PhysicsWorld::SetSleepDelay(float seconds) {
    sleepDelay_ = std::clamp(seconds, 0.05f, 10.0f);
    gDeactivationTime = sleepDelay_;
}

// ---------------------------------------------------------------------------------------
// Colliders

Rigidbody* PhysicsWorld::BodyFor(const Collider& collider) const {
    for (const Transform* t = &collider.transform(); t; t = t->parent()) {
        if (Rigidbody* b = t->gameObject().GetComponent<Rigidbody>()) return b->inWorld_ ? b : nullptr;
    }
    return nullptr;
}

void PhysicsWorld::AddCollider(Collider& c) {
    if (c.attach_ != Collider::Attach::None || !c.isActiveAndEnabled()) return;
    Rigidbody* body = BodyFor(c);
    const bool character = c.alwaysOwnObject_ && !dynamic_cast<MeshCollider*>(&c);
    if (character) {
        c.mover_ = nullptr;
        CreateOwnObject(c);
    } else if (c.isTrigger_ || c.alwaysOwnObject_ || !body) {
        if (body && !c.isTrigger_) {
            log::Warn("MeshCollider on '{}' cannot be part of a rigid body; it follows the object instead",
                      c.gameObject().name());
        }
        c.mover_ = body;
        CreateOwnObject(c);
    } else {
        AttachToBody(c, *body);
    }
}

void PhysicsWorld::RemoveCollider(Collider& c, bool forgetOverlaps) {
    if (forgetOverlaps) ForgetTriggerPairs(c);
    if (c.attach_ == Collider::Attach::Own) {
        DestroyOwnObject(c);
    } else if (c.attach_ == Collider::Attach::Body) {
        Rigidbody* body = c.body_;
        std::erase(body->colliders_, &c);
        c.attach_ = Collider::Attach::None;
        c.body_ = nullptr;
        // The body lets go of the shape before it is freed. When the body's object is going
        // inactive too, its own removal follows at once and a rebuild would be wasted.
        if (body->gameObject().activeInHierarchy()) {
            RebuildBody(*body);
        } else {
            ParkBody(*body);
        }
        c.shape_.reset();
    }
    c.attach_ = Collider::Attach::None;
    c.mover_ = nullptr;
}

void PhysicsWorld::RebuildCollider(Collider& c) {
    RemoveCollider(c, false);
    AddCollider(c);
}

void PhysicsWorld::CreateOwnObject(Collider& c) {
    const physics::Pose pose = physics::WorldPose(c.transform());
    c.shape_.reset();
    c.shape_ = c.BuildShape(pose.scale);
    if (!c.shape_) return;  // nothing to collide with; already reported
    c.shape_->setUserPointer(&c);
    const bool character = c.alwaysOwnObject_ && !dynamic_cast<MeshCollider*>(&c);

    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(c.shape_.get());
    object->setUserPointer(&c);
    object->setUserIndex(static_cast<int>(character ? ObjectKind::Character : ObjectKind::Collider));
    int flags = 0;
    if (c.isTrigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    const bool moving = character || c.mover_ != nullptr;
    // A character's capsule is moved by its controller and is fixed to Bullet. As a kinematic
    // object it would keep every body whose bounds reach it awake (Bullet wakes all that share
    // a contact manifold with an active kinematic object, touching or not), so a body lying
    // beside a standing player would never sleep; bodies it really touches are woken after
    // each step instead (WakeBodiesTouchedByCharacters).
    const bool kinematic = moving && !character;
    flags |= kinematic ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    object->setCollisionFlags(flags);
    object->forceActivationState(moving ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    const Quat rotation = character ? QuatIdentity() : pose.rotation;
    object->setWorldTransform(
        btTransform(ToBtQuat(rotation), ToBt(c.ShapeCenter(pose.position, pose.rotation, pose.scale))));
    object->setInterpolationWorldTransform(object->getWorldTransform());
    c.object_ = std::move(object);
    InsertObject(c);

    c.shapeScale_ = pose.scale;
    c.syncedPosition_ = pose.position;
    c.syncedRotation_ = pose.rotation;
    c.syncedLayer_ = c.gameObject().layer();
    c.slot_ = static_cast<uint32_t>(colliders_.size());
    colliders_.push_back(&c);
    c.attach_ = Collider::Attach::Own;
}

void PhysicsWorld::DestroyOwnObject(Collider& c) {
    if (c.object_) world_->removeCollisionObject(c.object_.get());
    c.object_.reset();
    c.shape_.reset();
    if (c.slot_ < colliders_.size() && colliders_[c.slot_] == &c) {
        Collider* last = colliders_.back();
        colliders_[c.slot_] = last;
        last->slot_ = c.slot_;
        colliders_.pop_back();
    }
    c.slot_ = UINT32_MAX;
    c.attach_ = Collider::Attach::None;
}

void PhysicsWorld::AttachToBody(Collider& c, Rigidbody& body) {
    const physics::Pose pose = physics::WorldPose(c.transform());
    c.shape_.reset();
    c.shape_ = c.BuildShape(pose.scale);
    if (!c.shape_) return;
    c.shape_->setUserPointer(&c);
    c.shapeScale_ = pose.scale;
    c.attach_ = Collider::Attach::Body;
    c.body_ = &body;
    c.mover_ = nullptr;
    body.colliders_.push_back(&c);
    RebuildBody(body);
}

void PhysicsWorld::InsertObject(Collider& c) {
    const int flags = c.isTrigger_ ? physics::kProxyTrigger : 0;
    world_->addCollisionObject(c.object_.get(), static_cast<int>(1u << c.gameObject().layer()), flags);
}

// ---------------------------------------------------------------------------------------
// Joints

void PhysicsWorld::AddJoint(CharacterJoint& j) {
    if (std::find(joints_.begin(), joints_.end(), &j) == joints_.end()) joints_.push_back(&j);
    j.TryAttach();
}

void PhysicsWorld::RemoveJoint(CharacterJoint& j) {
    j.Detach();
    std::erase(joints_, &j);
}

void PhysicsWorld::AttachJointsOf(Rigidbody& b) {
    for (CharacterJoint* j : joints_) {
        if (j->Involves(b)) j->TryAttach();
    }
}

void PhysicsWorld::DetachJointsOf(Rigidbody& b) {
    for (CharacterJoint* j : joints_) {
        if (j->Involves(b)) j->Detach();
    }
}

}  // namespace engine
