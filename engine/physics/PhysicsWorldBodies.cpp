// Rigid bodies in the physics world: their Bullet body, the colliders that form its shape,
// and switching between kinematic and dynamic.

#include "engine/core/GameObject.h"
#include "engine/physics/BulletBridge.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

namespace engine {

using physics::ObjectKind;
using physics::ToBt;
using physics::ToBtQuat;

int PhysicsWorld::LayerBits(const Rigidbody& b) {
    uint32_t bits = 0;
    for (const Collider* c : b.colliders_) bits |= 1u << c->gameObject().layer();
    return static_cast<int>(bits);
}

void PhysicsWorld::InsertBodyObject(Rigidbody& b) {
    const int flags = b.colliders_.empty() ? physics::kProxyEmpty : 0;
    world_->addRigidBody(b.body_.get(), LayerBits(b), flags);
}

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
            if (static_cast<ObjectKind>(c->object_->getUserIndex()) == ObjectKind::Character) continue;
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

namespace {
// Drops every pair of one entry, waking the bodies on the other side: what held them up may
// be gone.
struct DropPairsOf final : btOverlapCallback {
    explicit DropPairsOf(const btBroadphaseProxy* p) : proxy(p) {}
    bool processOverlap(btBroadphasePair& pair) override {
        const btBroadphaseProxy* other = pair.m_pProxy0 == proxy   ? pair.m_pProxy1
                                         : pair.m_pProxy1 == proxy ? pair.m_pProxy0
                                                                   : nullptr;
        if (!other) return false;
        const auto* object = static_cast<const btCollisionObject*>(other->m_clientObject);
        if (!object->isStaticOrKinematicObject()) object->activate();
        return true;
    }
    const btBroadphaseProxy* proxy;
};
}  // namespace

void PhysicsWorld::RefreshPairs(btCollisionObject& object) {
    btBroadphaseProxy* proxy = object.getBroadphaseHandle();
    if (!proxy) return;
    // The same as leaving the world and entering it again, without giving up the entry. A
    // body at rest would stay at rest on pairs that no longer exist, so it and its partners
    // are woken to be looked at again.
    if (!object.isStaticOrKinematicObject()) object.activate();
    DropPairsOf drop(proxy);
    broadphase_->getOverlappingPairCache()->processAllOverlappingPairs(&drop, dispatcher_.get());
    world_->updateSingleAabb(&object);
    static_cast<btDbvtBroadphase&>(*broadphase_).setAabbForceUpdate(proxy, proxy->m_aabbMin, proxy->m_aabbMax,
                                                                     dispatcher_.get());
}

void PhysicsWorld::SetBodyKinematic(Rigidbody& b) {
    if (!b.inWorld_) return;
    if (b.parked_) return;  // it is leaving; the flag is read when it comes back
    // The body stays in the Bullet world (a new entry would cost allocations at every ragdoll)
    // and the filter chooses its pairs again: kinematic and dynamic bodies pair differently.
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
    b.ApplyMotionSettings();
    RefreshPairs(*b.body_);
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
        // Stable and in place (std::stable_sort takes a buffer from the heap): the list is
        // nearly in order, a body or two moved when a ragdoll let go of its parts.
        for (size_t i = 1; i < bodies_.size(); ++i) {
            Rigidbody* body = bodies_[i];
            size_t j = i;
            for (; j > 0 && bodies_[j - 1]->depth_ > body->depth_; --j) bodies_[j] = bodies_[j - 1];
            bodies_[j] = body;
        }
        for (size_t i = 0; i < bodies_.size(); ++i) bodies_[i]->slot_ = static_cast<uint32_t>(i);
    }
}

}  // namespace engine
