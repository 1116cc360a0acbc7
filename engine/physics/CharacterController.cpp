#include "engine/physics/CharacterController.h"

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/physics/BulletBridge.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

namespace engine {

ORLO_DEFINE_COMPONENT(CharacterController)

using physics::ObjectKind;
using physics::ToBt;
using physics::ToVec3;

namespace {

constexpr int kSlideIterations = 4;
constexpr int kRecoverIterations = 4;
constexpr float kMaxRecoverStep = 0.2f;  // metres pushed out of geometry per iteration
constexpr float kEdgeProbe = 0.1f;       // metres the ground test under a step's edge reaches down

// Whether the capsule is stopped by a broadphase entry: solid, not itself, on a layer it
// collides with (the entry's filter group holds its layer bits).
bool Blocks(const btBroadphaseProxy& p, const btCollisionObject* self, uint32_t collideMask) {
    if (p.m_clientObject == self) return false;
    if (p.m_collisionFilterMask & (physics::kProxyTrigger | physics::kProxyEmpty)) return false;
    return (static_cast<uint32_t>(p.m_collisionFilterGroup) & collideMask) != 0;
}

struct CapsuleSweep final : btCollisionWorld::ConvexResultCallback {
    const btCollisionObject* self;
    uint32_t layer;  // mask of the layers the capsule collides with
    btVector3 direction;
    btVector3 normal{0, 0, 0};
    btVector3 point{0, 0, 0};
    bool hit = false;

    CapsuleSweep(const btCollisionObject* s, uint32_t l, const btVector3& d) : self(s), layer(l), direction(d) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Blocks(*proxy, self, layer);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const btVector3 n = normalInWorldSpace
                                ? r.m_hitNormalLocal
                                : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Surfaces the capsule moves along or away from do not stop it.
        if (n.dot(direction) > -1e-3f) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        normal = n;
        point = r.m_hitPointLocal;
        hit = true;
        return r.m_hitFraction;
    }
};

// The first blocking surface below a point.
struct GroundRay final : btCollisionWorld::RayResultCallback {
    const btCollisionObject* self;
    uint32_t layer;  // mask of the layers the capsule collides with
    btVector3 normal{0, 0, 0};

    GroundRay(const btCollisionObject* s, uint32_t l) : self(s), layer(l) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Blocks(*proxy, self, layer);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
};

struct Penetrations final : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* self;
    uint32_t layer;  // mask of the layers the capsule collides with
    btVector3 push{0, 0, 0};
    bool any = false;

    Penetrations(const btCollisionObject* s, uint32_t l) : self(s), layer(l) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Blocks(*proxy, self, layer);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        const float depth = -float(cp.getDistance());
        if (depth <= 1e-3f) return 0;
        // The normal points from the second object to the first.
        const btVector3 away = w0->getCollisionObject() == self ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        const btVector3 step = away * std::min(depth, kMaxRecoverStep);
        // Several contacts along one direction push once, by the deepest.
        for (int axis = 0; axis < 3; ++axis) {
            if (std::abs(step[axis]) > std::abs(push[axis])) push[axis] = step[axis];
        }
        any = true;
        return 0;
    }
};

struct Sweep {
    bool hit = false;
    float travel = 0.0f;  // metres moved before the skin gap would be crossed
    Vec3 normal{0.0f};
    Vec3 point{0.0f};
};

}  // namespace

CharacterController::CharacterController() { alwaysOwnObject_ = true; }

void CharacterController::SetRadius(float radius) {
    radius = std::max(radius, 0.001f);
    if (radius == radius_) return;
    radius_ = radius;
    ShapeChanged();
}

void CharacterController::SetHeight(float height) {
    height = std::max(height, 0.0f);
    if (height == height_) return;
    height_ = height;
    ShapeChanged();
}

void CharacterController::SetSlopeLimit(float degrees) { slopeLimit_ = std::clamp(degrees, 0.0f, 90.0f); }

void CharacterController::SetSkinWidth(float metres) { skinWidth_ = std::max(metres, 0.001f); }

void CharacterController::Dimensions(const Vec3& scale, float& radius, float& halfSegment) const {
    const Vec3 s = glm::abs(scale);
    radius = std::max(radius_ * std::max(s.x, s.z), 0.001f);
    halfSegment = std::max(height_ * s.y * 0.5f - radius, 0.0f);
}

Vec3 CharacterController::worldCenter() const {
    const physics::Pose pose = physics::WorldPose(transform());
    return ShapeCenter(pose.position, pose.rotation, pose.scale);
}

Bounds CharacterController::WorldBounds(const Vec3& position, const Quat& rotation, const Vec3& scale) const {
    float r = 0.0f, half = 0.0f;
    Dimensions(scale, r, half);
    return Bounds{ShapeCenter(position, rotation, scale), Vec3(r, half + r, r)};
}

std::unique_ptr<btCollisionShape> CharacterController::BuildShape(const Vec3& scale) {
    float r = 0.0f, half = 0.0f;
    Dimensions(scale, r, half);
    return std::make_unique<btCapsuleShape>(r, half * 2.0f);
}

void CharacterController::AppendWorldTriangles(std::vector<Vec3>&, std::vector<int>&) const {
    // A moving character is not part of the level's geometry.
}

int CharacterController::Move(const Vec3& motion) {
    PhysicsWorld* world = PhysicsWorld::Find();
    if (!world || !object_ || !shape_ || !isInPhysicsWorld()) return CollisionNone;
    if (glm::length(motion) < minMoveDistance_) return flags_;

    btCollisionWorld& bullet = world->bullet();
    btCollisionObject* self = object_.get();
    const auto& capsule = static_cast<const btConvexShape&>(*shape_);
    const uint32_t layer = Layers::CollisionMask(gameObject().layer()).value;
    const float skin = skinWidth_;
    const float walkable = std::cos(slopeLimit_ * kDeg2Rad) - 1e-4f;
    const Vec3 start = worldCenter();
    Vec3 pos = start;
    float capsuleRadius = 0.0f, halfSegment = 0.0f;
    Dimensions(shapeScale_, capsuleRadius, halfSegment);
    const float bottomBelowCentre = halfSegment + capsuleRadius;
    // What a query observer is told of the capsule's own queries.
    const auto told = [&](PhysicsQueryKind kind, const Vec3& origin, const Vec3& direction, float length) {
        PhysicsQuery q;
        q.kind = kind;
        q.origin = origin;
        q.direction = direction;
        q.length = length;
        if (kind != PhysicsQueryKind::RayClosest) {
            const auto& shape = static_cast<const btCapsuleShape&>(capsule);
            q.radius = float(shape.getRadius());
            q.halfHeight = float(shape.getHalfHeight());
        }
        q.mask = LayerMask{layer};
        q.triggers = false;
        q.ignored = self;
        return q;
    };

    const auto sweep = [&](const Vec3& from, const Vec3& delta) {
        Sweep s;
        const float length = glm::length(delta);
        if (length < 1e-6f) return s;
        const Vec3 dir = delta / length;
        const float reach = length + skin;
        CapsuleSweep callback(self, layer, ToBt(dir));
        Physics::ObserveQuery([&] { return told(PhysicsQueryKind::CapsuleSweep, from, dir, reach); },
                              [&] {
                                  bullet.convexSweepTest(
                                      &capsule, btTransform(btQuaternion::getIdentity(), ToBt(from)),
                                      btTransform(btQuaternion::getIdentity(), ToBt(from + dir * reach)), callback,
                                      0.0f);
                              });
        s.travel = length;
        if (callback.hit) {
            const float travel = std::max(float(callback.m_closestHitFraction) * reach - skin, 0.0f);
            if (travel < length) {
                s.hit = true;
                s.travel = travel;
                s.normal = SafeNormalize(ToVec3(callback.normal));
                s.point = ToVec3(callback.point);
            }
        }
        return s;
    };
    // The rounded bottom meets the edge of a step with a tilted normal; it counts as ground
    // when the edge is no higher than a step above the feet and the ground past it is walkable.
    float feet = 0.0f;  // height of the capsule's bottom when the move began
    const auto onWalkableEdge = [&](const Sweep& s) {
        if (s.point.y > feet + stepOffset_ + skin) return false;
        const Vec3 into = SafeNormalize(Vec3(-s.normal.x, 0.0f, -s.normal.z));
        if (into == vec3::zero) return false;
        const Vec3 from = s.point + into * 0.02f + vec3::up * 0.05f;
        GroundRay ray(self, layer);
        Physics::ObserveQuery([&] { return told(PhysicsQueryKind::RayClosest, from, vec3::down, kEdgeProbe); },
                              [&] { bullet.rayTest(ToBt(from), ToBt(from + vec3::down * kEdgeProbe), ray); });
        return ray.hasHit() && float(ray.normal.y()) >= walkable;
    };
    const auto place = [&](const Vec3& centre) {
        self->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(centre)));
    };

    // Out of anything the capsule was pushed into (spawned inside, or a body moved into it).
    for (int i = 0; i < kRecoverIterations; ++i) {
        place(pos);
        Penetrations contacts(self, layer);
        Physics::ObserveQuery([&] { return told(PhysicsQueryKind::CapsuleOverlap, pos, vec3::zero, 0.0f); },
                              [&] { bullet.contactTest(self, contacts); });
        if (!contacts.any) break;
        pos += ToVec3(contacts.push);
    }

    feet = pos.y - bottomBelowCentre;
    int flags = CollisionNone;
    const bool wasGrounded = isGrounded();
    const Vec3 horizontal(motion.x, 0.0f, motion.z);
    const float vertical = motion.y;
    const bool walking = glm::length(horizontal) > 1e-6f;

    // 1. Up: the rise of the motion plus, when walking on the ground, room to climb a step.
    const float stepUp = wasGrounded && walking ? stepOffset_ : 0.0f;
    const float up = std::max(vertical, 0.0f) + stepUp;
    float stepRaised = 0.0f;
    if (up > 0.0f) {
        const Sweep s = sweep(pos, vec3::up * up);
        pos.y += s.travel;
        stepRaised = std::min(s.travel, stepUp);
        if (s.hit && vertical > 0.0f) flags |= CollisionAbove;
    }

    // 2. Across: slide along what is in the way. Steep surfaces act as upright walls.
    Vec3 remaining = horizontal;
    for (int i = 0; i < kSlideIterations && glm::length(remaining) > 1e-6f; ++i) {
        const Sweep s = sweep(pos, remaining);
        const float length = glm::length(remaining);
        const Vec3 dir = remaining / length;
        pos += dir * s.travel;
        if (!s.hit) break;
        const Vec3 left = dir * (length - s.travel);
        Vec3 plane = s.normal;
        if (plane.y < walkable) {
            flags |= CollisionSides;
            plane.y = 0.0f;
            plane = SafeNormalize(plane);
        }
        remaining = left - plane * glm::dot(left, plane);
        if (plane.y >= walkable) remaining.y = std::max(remaining.y, 0.0f);
    }

    // 3. Down: undo the step climb, apply the fall, and while on the ground follow it down
    // slopes and small ledges.
    const float down = stepRaised + std::max(-vertical, 0.0f);
    const float snap = wasGrounded && vertical <= 0.0f ? stepOffset_ : 0.0f;
    if (down + snap > 0.0f) {
        const Sweep s = sweep(pos, vec3::down * (down + snap));
        if (s.hit && (s.normal.y >= walkable || onWalkableEdge(s))) {
            pos.y -= s.travel;
            flags |= CollisionBelow;
        } else if (s.hit && s.travel < down) {
            // Landing on something too steep to stand on: slide down along it.
            pos.y -= s.travel;
            flags |= CollisionSides;
            const Vec3 left = vec3::down * (down - s.travel);
            const Vec3 along = left - s.normal * glm::dot(left, s.normal);
            const Sweep slide = sweep(pos, along);
            if (glm::length(along) > 1e-6f) pos += glm::normalize(along) * slide.travel;
        } else {
            pos.y -= down;
        }
    }

    place(pos);
    bullet.updateSingleAabb(self);
    const Vec3 delta = pos - start;
    transform().SetPosition(transform().position() + delta);
    const physics::Pose pose = physics::WorldPose(transform());
    syncedPosition_ = pose.position;
    syncedRotation_ = pose.rotation;
    const float dt = Time::deltaTime();
    velocity_ = dt > 0.0f ? delta / dt : Vec3(0.0f);
    flags_ = flags;
    return flags;
}

bool CharacterController::SimpleMove(const Vec3& speed) {
    const float dt = Time::deltaTime();
    const PhysicsWorld* world = PhysicsWorld::Find();
    const float g = world ? -world->gravity().y : 9.81f;
    simpleFallSpeed_ = isGrounded() ? 0.0f : simpleFallSpeed_ + g * dt;
    Move(Vec3(speed.x * dt, -(simpleFallSpeed_ * dt) - 0.001f, speed.z * dt));
    return isGrounded();
}

}  // namespace engine
