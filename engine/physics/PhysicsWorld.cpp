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

PhysicsWorld::PhysicsWorld(Token) {
    configuration_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(configuration_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       configuration_.get());
    filter_ = std::make_unique<Filter>();
    filter_->layerTable = layerTable_;
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
    // Static objects are refreshed by hand when code moves them.
    world_->setForceUpdateAllAabbs(false);
    world_->setGravity(ToBt(gravity_));
    placeholderShape_ = std::make_unique<btSphereShape>(0.05f);
    for (int i = 0; i < 32; ++i) layerTable_[i] = Layers::CollisionMask(i).value;
    colliders_.reserve(1024);
    bodies_.reserve(256);
    joints_.reserve(256);
    triggerPairs_.reserve(64);
    foundPairs_.reserve(64);
    triggerEvents_.reserve(128);
    pendingRebuilds_.reserve(16);
}

PhysicsWorld::~PhysicsWorld() {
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

PhysicsWorld& PhysicsWorld::Instance() {
    if (!instance_) {
        World& world = World::Current();
        instance_ = std::make_unique<PhysicsWorld>(Token{});
        // The hook dies with the world; the token it carries then lets the physics go too.
        std::shared_ptr<void> binding(nullptr, [](void*) { ForgetWorld(); });
        world.AddHook(FramePhase::Physics, [binding] {
            if (instance_) instance_->Simulate(Time::deltaTime());
        });
    }
    return *instance_;
}

PhysicsWorld* PhysicsWorld::Existing() { return instance_.get(); }

void PhysicsWorld::ForgetWorld() { instance_.reset(); }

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
    flags |= moving ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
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
