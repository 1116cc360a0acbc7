/*
 * Ties a component's transform to one slot of a Detour crowd. Before the crowd steps, an outside
 * move of the transform is turned into a new placement and changed settings are passed on; after
 * it, the crowd's position and heading are written back and arrival is worked out for the next
 * step. lastPosition_ links the two halves: it holds what was last written or tried, so a
 * difference means someone else moved the object. Slot queries depend on crowdIndex_, which is -1
 * while the agent is off the mesh.
 */
#include "engine/navigation/NavMeshAgent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavigationInternal.h"

#include <DetourCommon.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

ORLO_DEFINE_COMPONENT(NavMeshAgent)

namespace {

using detail::Ptr;
using detail::ToVec3;

constexpr float kInfinity = std::numeric_limits<float>::infinity();

bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Covers the states between asking for a target and having its path, when distances along the path
// mean nothing yet.
bool Pending(const dtCrowdAgent& ag) {
    return ag.targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
           ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

// Distance to the goal along the crowd's look-ahead corners; +infinity when the goal lies
// beyond them (then it is farther than any stopping distance worth braking for).
float CornerDistanceToGoal(const dtCrowdAgent& ag) {
    if (ag.ncorners == 0) return 0.0f;  // every corner was passed: at the goal
    // The crowd keeps only the next few corners, so the last one is the goal only if it carries
    // the end flag.
    if (!(ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END)) return kInfinity;
    // With the first corner 1 m away and the goal 3 m past it, the sum is 4 m.
    float d = dtVdist(ag.npos, &ag.cornerVerts[0]);
    for (int i = 1; i < ag.ncorners; ++i) d += dtVdist(&ag.cornerVerts[(i - 1) * 3], &ag.cornerVerts[i * 3]);
    return d;
}

// Crowd parameters our bench and agents share: ranges scale with the radius, as Detour's
// samples advise.
void FillParams(const NavMeshAgent& a, float maxRadius, float maxSpeed, dtCrowdAgentParams& p) {
    // A radius of 0.4 gives a query range of 4.8 m and an optimization range of 12 m. The clamp
    // needs maxRadius to be at least 0.05.
    p.radius = std::clamp(a.radius, 0.05f, maxRadius);
    p.height = std::max(a.height, 0.1f);
    p.maxAcceleration = std::max(a.acceleration, 0.0f);
    p.maxSpeed = std::max(maxSpeed, 0.0f);
    p.collisionQueryRange = p.radius * 12.0f;
    p.pathOptimizationRange = p.radius * 30.0f;
    p.separationWeight = 2.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION |
                    DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
    p.userData = nullptr;
}

// Gives the shortest signed turn, within -180 to 180: 350 becomes -10.
float WrapDegrees(float a) { return std::remainder(a, 360.0f); }

// The polygon nearest `p` in the box of `extents` around it, over every area, and the point on
// it; a query observer is told of the lookup.
dtPolyRef NearestOnMesh(const Navigation::Impl& m, const Vec3& p, const Vec3& extents, float* point) {
    return Navigation::ObserveQuery(
        [&] {
            return NavigationQuery{.kind = NavigationQueryKind::AgentNearest,
                                   .from = p,
                                   .extents = extents,
                                   .areaMask = NavMesh::AllAreas};
        },
        [&] {
            const dtQueryFilter filter = Navigation::Impl::Filter(NavMesh::AllAreas);
            float d2 = 0.0f;
            return m.FindNearest(Ptr(p), Ptr(extents), filter, point, &d2);
        });
}

}  // namespace

void NavMeshAgent::OnEnable() {
    hasDestination_ = false;
    arrived_ = false;
    warnedOffMesh_ = false;
    Navigation::Get().Register(*this);
}

// nav_ is null if the system went first. isStopped_ is left alone, so a stopped agent is still
// stopped when enabled again.
void NavMeshAgent::OnDisable() {
    if (nav_) nav_->Unregister(*this);
    hasDestination_ = false;
    arrived_ = false;
}

// Expects the agent to hold no slot: crowdIndex_ is overwritten here, so callers that may have one
// go through LeaveCrowd first.
bool NavMeshAgent::Place(const Vec3& near) {
    lastPosition_ = near;  // a failed placement is tried again once the transform moves
    if (!nav_ || !nav_->impl_->crowd) return false;
    Navigation::Impl& m = *nav_->impl_;
    float pt[3];
    const dtPolyRef ref = Finite(near) ? NearestOnMesh(m, near, nav_->options_.searchExtents, pt) : 0;
    if (!ref) {
        // One flag serves both warnings and is cleared by a successful placement or OnEnable, so
        // repeated failures log once.
        if (!warnedOffMesh_) {
            log::Warn("NavMeshAgent on '{}': no navigation mesh near ({:.2f}, {:.2f}, {:.2f}); it stays off the mesh",
                      gameObject().name(), near.x, near.y, near.z);
            warnedOffMesh_ = true;
        }
        return false;
    }
    dtCrowdAgentParams params{};
    FillParams(*this, nav_->options_.maxAgentRadius, isStopped_ ? 0.0f : speed, params);
    const int index = m.crowd->addAgent(pt, &params);
    if (index < 0) {
        if (!warnedOffMesh_) {
            log::Warn("NavMeshAgent on '{}': the crowd is full ({} agents); it stays off the mesh",
                      gameObject().name(), nav_->options_.maxAgents);
            warnedOffMesh_ = true;
        }
        return false;
    }
    crowdIndex_ = index;
    warnedOffMesh_ = false;
    transform().SetPosition(ToVec3(m.crowd->getAgent(index)->npos));
    // Reads the position back instead of keeping `near`, so the snap onto the mesh is not taken
    // for an outside move at the next step.
    lastPosition_ = transform().position();
    return true;
}

// Harmless to call without a slot. The index is reset even when the crowd is gone, so no stale
// slot number remains.
void NavMeshAgent::LeaveCrowd() {
    if (crowdIndex_ >= 0 && nav_ && nav_->impl_->crowd) nav_->impl_->crowd->removeAgent(crowdIndex_);
    crowdIndex_ = -1;
}

// Needs a valid slot and destination_ with destinationRef_ already set. Clearing arrived_ gives
// the agent its speed back at the next BeforeCrowdUpdate.
bool NavMeshAgent::RequestTarget() {
    Navigation::Impl& m = *nav_->impl_;
    if (!m.crowd->requestMoveTarget(crowdIndex_, destinationRef_, Ptr(destination_))) {
        hasDestination_ = false;
        return false;
    }
    arrived_ = false;
    return true;
}

void NavMeshAgent::BeforeCrowdUpdate() {
    const Vec3 position = transform().position();
    if (position != lastPosition_) {
        // Moved from outside since the last step: carry on from the new point.
        const bool keepDestination = hasDestination_;
        LeaveCrowd();
        if (Place(position) && keepDestination) {
            // The crowd's target went with the old slot, so the stored destination has to be
            // requested again for the new one.
            RequestTarget();
        } else {
            hasDestination_ = false;
        }
    }
    if (crowdIndex_ < 0) return;
    dtCrowd& crowd = *nav_->impl_->crowd;
    const dtCrowdAgent* ag = crowd.getAgent(crowdIndex_);
    dtCrowdAgentParams wanted;
    // Holding still is done with a top speed of zero: the crowd brakes the agent but keeps its
    // target, so it can move on without planning again.
    FillParams(*this, nav_->options_.maxAgentRadius, (isStopped_ || arrived_) ? 0.0f : speed, wanted);
    const dtCrowdAgentParams& have = ag->params;
    // Comparing these four is enough, as the other parameters are constants or follow from the
    // radius.
    if (have.maxSpeed != wanted.maxSpeed || have.maxAcceleration != wanted.maxAcceleration ||
        have.radius != wanted.radius || have.height != wanted.height) {
        crowd.updateAgentParameters(crowdIndex_, &wanted);
    }
}

void NavMeshAgent::AfterCrowdUpdate(float dt) {
    if (crowdIndex_ < 0) return;
    const dtCrowdAgent& ag = *nav_->impl_->crowd->getAgent(crowdIndex_);
    Transform& t = transform();
    t.SetPosition(ToVec3(ag.npos));
    lastPosition_ = t.position();

    const float vx = ag.vel[0], vz = ag.vel[2];
    // Below 0.1 m/s (0.01 is its square) the direction of travel is too unsteady to turn towards.
    if (updateRotation && dt > 0.0f && vx * vx + vz * vz > 0.01f) {
        const Vec3 forward = t.forward();
        const float yaw = std::atan2(forward.x, forward.z) * kRad2Deg;
        // Yaw is measured from +z towards +x. Facing 170 and heading for -170, the raw difference
        // of -340 wraps to 20, so the agent turns the short way.
        const float turn = WrapDegrees(std::atan2(vx, vz) * kRad2Deg - yaw);
        const float step = std::max(angularSpeed, 0.0f) * dt;
        // At 120 degrees/s and a 1/60 s frame the turn is at most 2 degrees. The rotation is
        // rebuilt from yaw alone, which drops pitch and roll.
        t.SetRotation(AngleAxis(yaw + std::clamp(turn, -step, step), vec3::up));
    }
    // Worked out afresh after each step, so an agent pushed back out of stoppingDistance gets its
    // speed again. Requiring a valid target keeps corners from before a pending request from
    // counting as arrival.
    arrived_ = hasDestination_ && ag.targetState == DT_CROWDAGENT_TARGET_VALID &&
               CornerDistanceToGoal(ag) <= stoppingDistance;
}

bool NavMeshAgent::SetDestination(const Vec3& target) {
    if (!nav_ || crowdIndex_ < 0 || !isActiveAndEnabled() || !Finite(target)) return false;
    Navigation::Impl& m = *nav_->impl_;
    float pt[3];
    const dtPolyRef ref = NearestOnMesh(m, target, nav_->options_.searchExtents, pt);
    if (!ref) return false;
    const Vec3 onMesh = ToVec3(pt);
    const dtCrowdAgent& ag = *m.crowd->getAgent(crowdIndex_);
    // The same target again (a chaser re-aiming every frame at a still player) keeps its path.
    if (hasDestination_ && ref == destinationRef_ && glm::distance(onMesh, destination_) < 1.0e-3f &&
        ag.targetState != DT_CROWDAGENT_TARGET_FAILED && ag.targetState != DT_CROWDAGENT_TARGET_NONE) {
        return true;
    }
    // Stored before the call because RequestTarget reads them; if the crowd refuses, it clears
    // hasDestination_ again.
    destination_ = onMesh;
    destinationRef_ = ref;
    hasDestination_ = true;
    return RequestTarget();
}

Vec3 NavMeshAgent::destination() const {
    if (!nav_ || crowdIndex_ < 0) return Vec3(kInfinity);
    if (hasDestination_) return destination_;
    return ToVec3(nav_->impl_->crowd->getAgent(crowdIndex_)->npos);
}

float NavMeshAgent::remainingDistance() const {
    if (!nav_ || crowdIndex_ < 0) return kInfinity;
    Navigation::Impl& m = *nav_->impl_;
    const dtCrowdAgent& ag = *m.crowd->getAgent(crowdIndex_);
    if (!hasDestination_) return 0.0f;
    // Infinity while planning keeps a caller that tests for a small remaining distance from seeing
    // an early arrival.
    if (Pending(ag)) return kInfinity;
    if (ag.targetState != DT_CROWDAGENT_TARGET_VALID) return 0.0f;
    // Measures over the whole corridor, so unlike CornerDistanceToGoal it gives a length for goals
    // beyond the look-ahead corners.
    return m.StraightPathLength(ag.npos, ag.corridor.getTarget(), ag.corridor.getPath(), ag.corridor.getPathCount());
}

Vec3 NavMeshAgent::velocity() const {
    if (!nav_ || crowdIndex_ < 0) return vec3::zero;
    return ToVec3(nav_->impl_->crowd->getAgent(crowdIndex_)->vel);
}

bool NavMeshAgent::hasPath() const {
    return nav_ && crowdIndex_ >= 0 && hasDestination_ &&
           nav_->impl_->crowd->getAgent(crowdIndex_)->targetState == DT_CROWDAGENT_TARGET_VALID;
}

bool NavMeshAgent::pathPending() const {
    return nav_ && crowdIndex_ >= 0 && hasDestination_ && Pending(*nav_->impl_->crowd->getAgent(crowdIndex_));
}

NavMeshPathStatus NavMeshAgent::pathStatus() const {
    // The partial flag is read only once a path is valid; pending and failed requests both report
    // PathInvalid.
    if (!hasPath()) return NavMeshPathStatus::PathInvalid;
    return nav_->impl_->crowd->getAgent(crowdIndex_)->partial ? NavMeshPathStatus::PathPartial
                                                              : NavMeshPathStatus::PathComplete;
}

bool NavMeshAgent::isOnNavMesh() const {
    return nav_ && crowdIndex_ >= 0 &&
           nav_->impl_->crowd->getAgent(crowdIndex_)->state != DT_CROWDAGENT_STATE_INVALID;
}

// Does not need a current slot, so it can also bring an agent that is off the mesh back onto it.
bool NavMeshAgent::Warp(const Vec3& position) {
    if (!nav_ || !isActiveAndEnabled() || !nav_->impl_->crowd || !Finite(position)) return false;
    float pt[3];
    // Refuse before leaving the crowd, so a failed warp leaves the agent where it was.
    if (!NearestOnMesh(*nav_->impl_, position, nav_->options_.searchExtents, pt)) return false;
    LeaveCrowd();
    hasDestination_ = false;
    arrived_ = false;
    // Place looks the point up again and updates lastPosition_, so the jump is not handled a
    // second time as an outside move.
    return Place(position);
}

// The agent keeps its slot, so the crowd still moves it while it slows down. isStopped_ is not
// changed.
void NavMeshAgent::ResetPath() {
    if (nav_ && crowdIndex_ >= 0) nav_->impl_->crowd->resetMoveTarget(crowdIndex_);
    hasDestination_ = false;
    arrived_ = false;
}

}  // namespace engine
