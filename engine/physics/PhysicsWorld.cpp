// Creation of the physics world and which Bullet object each collider and body lives in.
// The per-frame work (sync, step, write-back, triggers) is in PhysicsWorldStep.cpp.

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

int PhysicsWorld::LayerBits(const Rigidbody& b) {
    uint32_t bits = 0;
    for (const Collider* c : b.colliders_) bits |= 1u << c->gameObject().layer();
    return static_cast<int>(bits);
}

void PhysicsWorld::InsertBodyObject(Rigidbody& b) {
    const int flags = b.colliders_.empty() ? physics::kProxyEmpty : 0;
    world_->addRigidBody(b.body_.get(), LayerBits(b), flags);
}

// ---------------------------------------------------------------------------------------
// Bodies

void PhysicsWorld::AddBody(Rigidbody& b) {
    if (b.inWorld_ || !b.isActiveAndEnabled()) return;
    if (!b.body_) {
        btRigidBody::btRigidBodyConstructionInfo info(b.mass_, nullptr, placeholderShape_.get());
        b.body_ = std::make_unique<btRigidBody>(info);
        b.body_->setUserPointer(&b);
        b.body_->setUserIndex(static_cast<int>(ObjectKind::Body));
    }
    b.inWorld_ = true;
    b.slot_ = static_cast<uint32_t>(bodies_.size());
    bodies_.push_back(&b);

    // Take over the colliders of the body's subtree (down to the next body), which may have
    // joined as static geometry or as part of a body further up.
    std::vector<Rigidbody*> losers;
    std::vector<Collider*> found;
    std::vector<const Transform*> stack{&b.transform()};
    while (!stack.empty()) {
        const Transform* t = stack.back();
        stack.pop_back();
        t->gameObject().GetComponents<Collider>(found);
        for (const Transform* child : t->children()) {
            if (!child->gameObject().GetComponent<Rigidbody>()) stack.push_back(child);
        }
    }
    for (Collider* c : found) {
        if (c->attach_ == Collider::Attach::None) continue;  // joins by itself when enabled
        if (c->attach_ == Collider::Attach::Body) {
            if (c->body_ == &b) continue;
            Rigidbody* old = c->body_;
            std::erase(old->colliders_, c);
            c->attach_ = Collider::Attach::None;
            c->body_ = nullptr;
            if (std::find(losers.begin(), losers.end(), old) == losers.end()) losers.push_back(old);
        } else if (c->attach_ == Collider::Attach::Own) {
            if (KindOf(*c->object_) == ObjectKind::Character) continue;
            const bool solid = !c->isTrigger_ && !c->alwaysOwnObject_;
            if (!solid && c->mover_ == &b) continue;
            DestroyOwnObject(*c);
        }
        if (!c->isTrigger_ && !c->alwaysOwnObject_) {
            const physics::Pose pose = physics::WorldPose(c->transform());
            c->shape_ = c->BuildShape(pose.scale);
            if (!c->shape_) continue;
            c->shape_->setUserPointer(c);
            c->shapeScale_ = pose.scale;
            c->attach_ = Collider::Attach::Body;
            c->body_ = &b;
            b.colliders_.push_back(c);
        } else {
            c->mover_ = &b;
            CreateOwnObject(*c);
        }
    }
    for (Rigidbody* old : losers) RebuildBody(*old);

    BuildBodyShape(b);
    b.ApplyMassProperties();
    b.body_->setLinearVelocity(btVector3(0, 0, 0));
    b.body_->setAngularVelocity(btVector3(0, 0, 0));
    b.body_->clearForces();
    InsertBodyObject(b);
    b.ApplyMotionSettings();
    b.syncedLayer_ = b.gameObject().layer();
    SortBodiesByDepth();
    AttachJointsOf(b);
}

void PhysicsWorld::RemoveBody(Rigidbody& b) {
    if (!b.inWorld_) return;
    DetachJointsOf(b);
    if (!b.parked_) world_->removeRigidBody(b.body_.get());
    b.parked_ = false;
    b.inWorld_ = false;
    if (b.slot_ < bodies_.size() && bodies_[b.slot_] == &b) {
        bodies_.erase(bodies_.begin() + b.slot_);
        for (size_t i = b.slot_; i < bodies_.size(); ++i) bodies_[i]->slot_ = static_cast<uint32_t>(i);
    }
    b.slot_ = UINT32_MAX;
    b.body_->setCollisionShape(placeholderShape_.get());
    b.compound_.reset();

    // The body's colliders find a new place: a body further up, or static geometry. When the
    // body's object is going inactive, they are all about to go with it.
    const bool stays = b.gameObject().activeInHierarchy();
    std::vector<Collider*> colliders = std::move(b.colliders_);
    b.colliders_.clear();
    for (Collider* c : colliders) {
        c->attach_ = Collider::Attach::None;
        c->body_ = nullptr;
        c->shape_.reset();
        if (stays && c->isActiveAndEnabled() && c->gameObject().activeInHierarchy()) AddCollider(*c);
    }
    std::vector<Collider*> riders;
    for (Collider* c : colliders_) {
        if (c->mover_ == &b) riders.push_back(c);
    }
    for (Collider* c : riders) {
        RemoveCollider(*c, false);
        if (stays && c->isActiveAndEnabled() && c->gameObject().activeInHierarchy()) AddCollider(*c);
    }
}

void PhysicsWorld::RebuildBody(Rigidbody& b) {
    if (!b.inWorld_) return;
    DetachJointsOf(b);
    if (!b.parked_) world_->removeRigidBody(b.body_.get());
    b.parked_ = false;
    BuildBodyShape(b);
    b.ApplyMassProperties();
    InsertBodyObject(b);
    b.ApplyMotionSettings();
    AttachJointsOf(b);
}

void PhysicsWorld::ParkBody(Rigidbody& b) {
    if (!b.inWorld_) return;
    if (!b.parked_) {
        DetachJointsOf(b);
        world_->removeRigidBody(b.body_.get());
        b.parked_ = true;
    }
    b.body_->setCollisionShape(placeholderShape_.get());
    b.compound_.reset();
}

void PhysicsWorld::SetBodyKinematic(Rigidbody& b) {
    if (!b.inWorld_) return;
    if (b.parked_) return;  // it is leaving; the flag is read when it comes back
    world_->removeRigidBody(b.body_.get());
    // The body starts from where the transform is now, at rest.
    const physics::Pose pose = physics::WorldPose(b.transform());
    const btTransform frame(ToBtQuat(pose.rotation * b.frameRotation_),
                            ToBt(pose.position + pose.rotation * b.frameOffset_));
    b.body_->setWorldTransform(frame);
    b.body_->setInterpolationWorldTransform(frame);
    b.body_->setLinearVelocity(btVector3(0, 0, 0));
    b.body_->setAngularVelocity(btVector3(0, 0, 0));
    b.body_->setInterpolationLinearVelocity(btVector3(0, 0, 0));
    b.body_->setInterpolationAngularVelocity(btVector3(0, 0, 0));
    b.body_->clearForces();
    b.syncedPosition_ = pose.position;
    b.syncedRotation_ = pose.rotation;
    b.ApplyMassProperties();
    InsertBodyObject(b);
    b.ApplyMotionSettings();
}

void PhysicsWorld::BuildBodyShape(Rigidbody& b) {
    const physics::Pose pose = physics::WorldPose(b.transform());
    const Quat inverse = glm::inverse(pose.rotation);
    b.compound_.reset();
    btCollisionShape* shape = placeholderShape_.get();
    b.frameOffset_ = Vec3(0.0f);
    b.frameRotation_ = QuatIdentity();

    if (b.colliders_.size() == 1) {
        // One collider: its own shape, with the body frame at the shape's centre.
        Collider& c = *b.colliders_.front();
        const physics::Pose cp = physics::WorldPose(c.transform());
        b.frameOffset_ = inverse * (c.ShapeCenter(cp.position, cp.rotation, cp.scale) - pose.position);
        b.frameRotation_ = glm::normalize(inverse * cp.rotation);
        shape = c.shape_.get();
    } else if (b.colliders_.size() > 1) {
        // Several: a compound around the volume-weighted centre of the parts.
        struct Part {
            Vec3 position;
            Quat rotation;
            float volume;
        };
        std::vector<Part> parts;
        parts.reserve(b.colliders_.size());
        Vec3 centre(0.0f);
        float total = 0.0f;
        for (Collider* c : b.colliders_) {
            const physics::Pose cp = physics::WorldPose(c->transform());
            Part part{inverse * (c->ShapeCenter(cp.position, cp.rotation, cp.scale) - pose.position),
                      glm::normalize(inverse * cp.rotation), 0.0f};
            btVector3 lo, hi;
            c->shape_->getAabb(btTransform::getIdentity(), lo, hi);
            const btVector3 size = hi - lo;
            part.volume = std::max(float(size.x() * size.y() * size.z()), 1e-6f);
            centre += part.position * part.volume;
            total += part.volume;
            parts.push_back(part);
        }
        centre /= total;
        b.frameOffset_ = centre;
        b.compound_ = std::make_unique<btCompoundShape>(true, static_cast<int>(parts.size()));
        for (size_t i = 0; i < parts.size(); ++i) {
            b.compound_->addChildShape(btTransform(ToBtQuat(parts[i].rotation), ToBt(parts[i].position - centre)),
                                       b.colliders_[i]->shape_.get());
        }
        shape = b.compound_.get();
    }
    b.body_->setCollisionShape(shape);
    const btTransform frame(ToBtQuat(pose.rotation * b.frameRotation_),
                            ToBt(pose.position + pose.rotation * b.frameOffset_));
    b.body_->setWorldTransform(frame);
    b.body_->setInterpolationWorldTransform(frame);
    b.syncedPosition_ = pose.position;
    b.syncedRotation_ = pose.rotation;
    b.syncedScale_ = pose.scale;
}

void PhysicsWorld::SortBodiesByDepth() {
    for (Rigidbody* b : bodies_) {
        int depth = 0;
        for (const Transform* t = b->transform().parent(); t; t = t->parent()) ++depth;
        b->depth_ = depth;
    }
    if (!std::is_sorted(bodies_.begin(), bodies_.end(),
                        [](const Rigidbody* x, const Rigidbody* y) { return x->depth_ < y->depth_; })) {
        std::stable_sort(bodies_.begin(), bodies_.end(),
                         [](const Rigidbody* x, const Rigidbody* y) { return x->depth_ < y->depth_; });
        for (size_t i = 0; i < bodies_.size(); ++i) bodies_[i]->slot_ = static_cast<uint32_t>(i);
    }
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
