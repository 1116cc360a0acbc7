// The per-frame work of the physics world: transforms to Bullet, fixed steps, Bullet back
// to transforms, and trigger overlaps.

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/physics/BulletBridge.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>

namespace engine {

using physics::ObjectKind;
using physics::ToBt;
using physics::ToBtQuat;
using physics::ToQuat;
using physics::ToVec3;

void PhysicsWorld::Simulate(float seconds) {
    if (simulating_) return;
    simulating_ = true;
    lastStepSeconds_ = 0.0;
    RefreshLayerTable();
    SyncTransforms();
    if (seconds > 0.0f) {
        accumulator_ += seconds;
        int steps = 0;
        // A hair of slack so that a frame of exactly one step is one step despite rounding.
        const double step = fixedTimeStep_;
        const auto stepStart = std::chrono::steady_clock::now();
        while (accumulator_ >= step - 1e-7 && steps < maxStepsPerFrame_) {
            world_->stepSimulation(fixedTimeStep_, 0, fixedTimeStep_);
            accumulator_ -= step;
            ++steps;
            ++stepCount_;
        }
        lastStepSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - stepStart).count();
        // A frame too long to catch up: let the simulation fall behind rather than spiral.
        if (accumulator_ > step) accumulator_ = 0.0;
        if (accumulator_ < 0.0) accumulator_ = 0.0;
        if (steps > 0) {
            WriteBackBodies();
            FindTriggerPairs();
            WakeBodiesTouchedByCharacters();
        }
    }
    simulating_ = false;
    RaiseTriggerEvents();
}

void PhysicsWorld::SyncTransforms() {
    for (size_t i = 0; i < colliders_.size(); ++i) SyncCollider(*colliders_[i], false);
    for (size_t i = 0; i < bodies_.size(); ++i) {
        // A body left out while its object went inactive but which stayed after all.
        if (bodies_[i]->parked_) RebuildBody(*bodies_[i]);
        SyncBody(*bodies_[i]);
    }
    if (!pendingRebuilds_.empty()) {
        for (const Ref<Collider>& ref : pendingRebuilds_) {
            if (Collider* c = ref.Get()) RebuildCollider(*c);
        }
        pendingRebuilds_.clear();
    }
}

void PhysicsWorld::SyncCollider(Collider& c, bool force) {
    btCollisionObject& object = *c.object_;
    const int layer = c.gameObject().layer();
    if (layer != c.syncedLayer_) {
        // Pairs were chosen by layer; a fresh entry lets the filter choose again.
        c.syncedLayer_ = layer;
        ForgetTriggerPairs(c);
        object.getBroadphaseHandle()->m_collisionFilterGroup = static_cast<int>(1u << layer);
        RefreshPairs(object);
    }
    // Whoever sets the synced pose sets it to the transform's world pose of that moment, so a
    // chain of transforms that did not change since the last check needs no new look.
    const uint64_t stamp = c.transform().poseStamp();
    if (!force && stamp == c.syncedStamp_) return;
    const physics::Pose pose = physics::WorldPose(c.transform());
    if (!force && pose.position == c.syncedPosition_ && pose.rotation == c.syncedRotation_ &&
        pose.scale == c.shapeScale_) {
        c.syncedStamp_ = stamp;
        return;
    }
    if (pose.scale != c.shapeScale_) {
        pendingRebuilds_.emplace_back(&c);  // looked at again once rebuilt
        return;
    }
    const bool character = static_cast<ObjectKind>(object.getUserIndex()) == ObjectKind::Character;
    const Quat rotation = character ? QuatIdentity() : pose.rotation;
    object.setWorldTransform(
        btTransform(ToBtQuat(rotation), ToBt(c.ShapeCenter(pose.position, pose.rotation, pose.scale))));
    world_->updateSingleAabb(&object);
    c.syncedPosition_ = pose.position;
    c.syncedRotation_ = pose.rotation;
    c.syncedStamp_ = stamp;
}

void PhysicsWorld::SyncBody(Rigidbody& b) {
    if (b.movePending_) {
        b.movePending_ = false;
        b.transform().SetPosition(b.movePosition_);
    }
    if (b.rotatePending_) {
        b.rotatePending_ = false;
        b.transform().SetRotation(b.moveRotation_);
    }
    btRigidBody& body = *b.body_;
    const int layer = b.gameObject().layer();
    if (layer != b.syncedLayer_) {
        b.syncedLayer_ = layer;
        body.getBroadphaseHandle()->m_collisionFilterGroup = LayerBits(b);
        RefreshPairs(body);
    } else if (const int bits = LayerBits(b); body.getBroadphaseHandle()->m_collisionFilterGroup != bits) {
        // A part changed layer: the queries filter on these bits.
        body.getBroadphaseHandle()->m_collisionFilterGroup = bits;
    }
    const uint64_t stamp = b.transform().poseStamp();
    if (stamp == b.syncedStamp_) return;
    const physics::Pose pose = physics::WorldPose(b.transform());
    b.syncedStamp_ = stamp;
    if (pose.position == b.syncedPosition_ && pose.rotation == b.syncedRotation_ && pose.scale == b.syncedScale_)
        return;
    if (pose.scale != b.syncedScale_) {
        // New sizes for every part, then a new body shape.
        for (Collider* c : b.colliders_) pendingRebuilds_.emplace_back(c);
        b.syncedScale_ = pose.scale;
    }
    const btTransform frame(ToBtQuat(pose.rotation * b.frameRotation_),
                            ToBt(pose.position + pose.rotation * b.frameOffset_));
    body.setWorldTransform(frame);
    if (!b.isKinematic_) {
        // Code placed a dynamic body: it continues from there (a kinematic one sweeps there,
        // and Bullet derives its velocity from the move).
        body.setInterpolationWorldTransform(frame);
        body.activate(true);
    }
    world_->updateSingleAabb(&body);
    b.syncedPosition_ = pose.position;
    b.syncedRotation_ = pose.rotation;
}

void PhysicsWorld::WriteBackBodies() {
    SortBodiesByDepth();
    for (Rigidbody* b : bodies_) {
        if (b->isKinematic_) continue;
        const btTransform& frame = b->body_->getWorldTransform();
        const Quat rotation = glm::normalize(ToQuat(frame.getRotation()) * glm::inverse(b->frameRotation_));
        const Vec3 position = ToVec3(frame.getOrigin()) - rotation * b->frameOffset_;
        if (position == b->syncedPosition_ && rotation == b->syncedRotation_) continue;
        Transform& t = b->transform();
        t.SetPosition(position);
        t.SetRotation(rotation);
        // What the transform reads back is what the next sync compares against.
        const physics::Pose pose = physics::WorldPose(t);
        b->syncedPosition_ = pose.position;
        b->syncedRotation_ = pose.rotation;
    }
}

void PhysicsWorld::WakeBodiesTouchedByCharacters() {
    const int manifolds = dispatcher_->getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* manifold = dispatcher_->getManifoldByIndexInternal(m);
        const btCollisionObject* o0 = manifold->getBody0();
        const btCollisionObject* o1 = manifold->getBody1();
        const btCollisionObject* body = static_cast<ObjectKind>(o0->getUserIndex()) == ObjectKind::Character ? o1
                                        : static_cast<ObjectKind>(o1->getUserIndex()) == ObjectKind::Character ? o0
                                                                                                                : nullptr;
        if (!body || body->isActive() || body->isStaticOrKinematicObject()) continue;
        for (int p = 0; p < manifold->getNumContacts(); ++p) {
            if (manifold->getContactPoint(p).getDistance() <= 0.0f) {
                body->activate();
                break;
            }
        }
    }
}

void PhysicsWorld::RefreshLayerTable() {
    bool changed = false;
    for (int i = 0; i < 32; ++i) {
        const uint32_t mask = Layers::CollisionMask(i).value;
        changed |= mask != layerTable_[i];
        layerTable_[i] = mask;
    }
    if (changed) ReAddEverything();
}

void PhysicsWorld::ReAddEverything() {
    for (Collider* c : colliders_) {
        world_->removeCollisionObject(c->object_.get());
        InsertObject(*c);
    }
    for (Rigidbody* b : bodies_) {
        if (b->parked_) continue;  // rebuilt, with the new table, by the sync that follows
        world_->removeRigidBody(b->body_.get());
        InsertBodyObject(*b);
        b->ApplyMotionSettings();
    }
}

// ---------------------------------------------------------------------------------------
// Triggers

namespace {
bool PairLess(Handle a0, Handle b0, Handle a1, Handle b1) {
    const auto key = [](Handle h) { return (uint64_t(h.index) << 32) | h.generation; };
    return key(a0) != key(a1) ? key(a0) < key(a1) : key(b0) < key(b1);
}
bool HandleLess(Handle x, Handle y) {
    return x.index != y.index ? x.index < y.index : x.generation < y.generation;
}
}  // namespace

void PhysicsWorld::FindTriggerPairs() {
    foundPairs_.clear();
    const int manifolds = dispatcher_->getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* manifold = dispatcher_->getManifoldByIndexInternal(m);
        const btCollisionObject* o0 = manifold->getBody0();
        const btCollisionObject* o1 = manifold->getBody1();
        if (((o0->getCollisionFlags() | o1->getCollisionFlags()) & btCollisionObject::CF_NO_CONTACT_RESPONSE) == 0)
            continue;
        for (int p = 0; p < manifold->getNumContacts(); ++p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            if (point.getDistance() > 0.0f) continue;
            Collider* c0 = physics::ColliderOf(*o0, point.m_index0);
            Collider* c1 = physics::ColliderOf(*o1, point.m_index1);
            if (!c0 || !c1 || c0 == c1 || (!c0->isTrigger() && !c1->isTrigger())) continue;
            Handle h0 = c0->GetHandle(), h1 = c1->GetHandle();
            if (HandleLess(h1, h0)) {
                std::swap(h0, h1);
                std::swap(c0, c1);
            }
            const bool known = std::any_of(foundPairs_.begin(), foundPairs_.end(),
                                           [&](const TriggerPair& t) { return t.a == h0 && t.b == h1; });
            if (!known) foundPairs_.push_back(TriggerPair{h0, h1, c0, c1});
        }
    }
    std::sort(foundPairs_.begin(), foundPairs_.end(),
              [](const TriggerPair& x, const TriggerPair& y) { return PairLess(x.a, x.b, y.a, y.b); });

    // Merge old and new: pairs only in the new list began, pairs only in the old one ended.
    size_t i = 0, j = 0;
    while (i < triggerPairs_.size() || j < foundPairs_.size()) {
        const bool takeOld = j == foundPairs_.size() ||
                             (i < triggerPairs_.size() && PairLess(triggerPairs_[i].a, triggerPairs_[i].b,
                                                                   foundPairs_[j].a, foundPairs_[j].b));
        const bool takeNew = i == triggerPairs_.size() ||
                             (j < foundPairs_.size() && PairLess(foundPairs_[j].a, foundPairs_[j].b,
                                                                 triggerPairs_[i].a, triggerPairs_[i].b));
        if (takeOld) {
            QueueTriggerEvents(triggerPairs_[i++], false);
        } else if (takeNew) {
            QueueTriggerEvents(foundPairs_[j++], true);
        } else {
            ++i;
            ++j;
        }
    }
    triggerPairs_.swap(foundPairs_);
}

void PhysicsWorld::QueueTriggerEvents(const TriggerPair& pair, bool enter) {
    // The trigger's side hears of it first.
    const Collider* a = pair.colliderA.Get();
    const bool aFirst = !a || a->isTrigger();
    const Ref<Collider>& first = aFirst ? pair.colliderA : pair.colliderB;
    const Ref<Collider>& second = aFirst ? pair.colliderB : pair.colliderA;
    triggerEvents_.push_back(TriggerEvent{first, second, enter});
    triggerEvents_.push_back(TriggerEvent{second, first, enter});
}

void PhysicsWorld::ForgetTriggerPairs(const Collider& c) {
    const Handle h = c.GetHandle();
    std::erase_if(triggerPairs_, [&](const TriggerPair& t) { return t.a == h || t.b == h; });
}

void PhysicsWorld::RaiseTriggerEvents() {
    if (triggerEvents_.empty()) return;
    // Handlers may add or remove colliders; events are taken from a list that only grows
    // again at the next step.
    for (size_t i = 0; i < triggerEvents_.size(); ++i) {
        const TriggerEvent e = triggerEvents_[i];
        Collider* self = e.self.Get();
        Collider* other = e.other.Get();
        if (!self || !other || !self->isInPhysicsWorld() || !other->isInPhysicsWorld()) continue;
        SendTrigger(*self, *other, e.enter);
    }
    triggerEvents_.clear();
}

void PhysicsWorld::SendTrigger(Collider& self, Collider& other, bool enter) {
    const auto send = [&](GameObject& target) {
        const auto& components = target.components();
        for (size_t i = 0; i < components.size(); ++i) {
            Component* c = components[i].get();
            if (enter) {
                c->OnTriggerEnter(other);
            } else {
                c->OnTriggerExit(other);
            }
        }
    };
    GameObject& object = self.gameObject();
    send(object);
    // The body a collider rides on hears of its colliders' overlaps too.
    if (Rigidbody* body = self.attachedRigidbody(); body && &body->gameObject() != &object) {
        send(body->gameObject());
    }
}

}  // namespace engine
