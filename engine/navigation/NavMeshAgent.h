#pragma once
// Moves its object over the navigation mesh: plans a path to a destination and walks it with
// the world's crowd (steering around other agents), writing the transform once per frame.
// The agent joins the crowd when enabled (snapping onto the mesh near its transform; the
// world's Navigation is created then if needed) and leaves it when disabled or destroyed.
// Moving the transform from outside places the agent at the new point, keeping its destination.

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Fields.h"
#include "engine/navigation/NavMesh.h"

#include <cstdint>

namespace engine {

class Navigation;

class NavMeshAgent final : public Component {
    ORLO_COMPONENT(NavMeshAgent)
public:
    float speed = 3.5f;             ///< m/s; top speed along the path. [Limit: >= 0]
    float angularSpeed = 120.0f;    ///< degrees/s; fastest turn towards the direction of travel. [Limit: >= 0]
    float acceleration = 8.0f;      ///< m/s²; how fast the agent speeds up and brakes. [Limit: >= 0]
    float stoppingDistance = 0.0f;  ///< m; stops when this close to the destination along the path. [Limit: >= 0]
    float radius = 0.4f;            ///< m; room kept from other agents (capped by the crowd's largest). [Limit: 0.05 - 10]
    float height = 1.8f;            ///< m; the agent's height. [Limit: 0.1 - 10]
    bool updateRotation = true;     ///< Turn the transform towards the direction of travel.

    static constexpr auto Fields = FieldList{
        Field{"speed", &NavMeshAgent::speed, Min{0.0f}},
        Field{"angularSpeed", &NavMeshAgent::angularSpeed, Min{0.0f}},
        Field{"acceleration", &NavMeshAgent::acceleration, Min{0.0f}},
        Field{"stoppingDistance", &NavMeshAgent::stoppingDistance, Min{0.0f}},
        Field{"radius", &NavMeshAgent::radius, Min{0.05f}, Max{10.0f}},
        Field{"height", &NavMeshAgent::height, Min{0.1f}, Max{10.0f}},
        Field{"updateRotation", &NavMeshAgent::updateRotation},
    };

    /// Asks for a path to the mesh point nearest `target`; planned at the next crowd step.
    /// False when the agent is disabled or off the mesh, or no mesh is near the target.
    bool SetDestination(const Vec3& target);
    /// The mesh point the agent is heading for; its own position without a destination;
    /// +infinity on every axis while it is off the mesh.
    Vec3 destination() const;
    /// True while the agent holds still (it keeps its path and brakes).
    bool isStopped() const { return isStopped_; }
    /// Stops the agent on its path (true) or lets it move on (false).
    void SetIsStopped(bool stopped) { isStopped_ = stopped; }
    /// Metres left along the path; +infinity while the path is pending (or off the mesh);
    /// 0 without a path.
    float remainingDistance() const;
    /// Current velocity, m/s (zero off the mesh).
    Vec3 velocity() const;
    /// True when a planned path is being followed (also once arrived, until ResetPath).
    bool hasPath() const;
    /// True from SetDestination until the crowd has planned the path.
    bool pathPending() const;
    /// Whether the planned path reaches the destination.
    NavMeshPathStatus pathStatus() const;
    /// Moves the agent at once to the mesh point nearest `position` and drops its path.
    /// False when no mesh is near.
    bool Warp(const Vec3& position);
    /// True while the agent is placed on the mesh.
    bool isOnNavMesh() const;
    /// Drops the destination and the path; the agent brakes to a halt.
    void ResetPath();

    /// Joins the crowd at the mesh point nearest the transform.
    void OnEnable() override;
    /// Leaves the crowd; the path is dropped.
    void OnDisable() override;

private:
    friend class Navigation;

    // Joins the crowd at the mesh point nearest `near`; false (and a warning once) when none.
    bool Place(const Vec3& near);
    void LeaveCrowd();
    void BeforeCrowdUpdate();
    void AfterCrowdUpdate(float dt);
    bool RequestTarget();

    Navigation* nav_ = nullptr;   // set while registered; cleared by the system when it goes
    size_t listIndex_ = 0;        // index in the system's agent list
    int crowdIndex_ = -1;         // slot in the crowd, -1 while off the mesh
    Vec3 lastPosition_{0.0f};     // transform position written (or tried) last
    Vec3 destination_{0.0f};      // on the mesh
    uint32_t destinationRef_ = 0; // polygon of destination_
    bool hasDestination_ = false;
    bool isStopped_ = false;
    bool arrived_ = false;        // within stoppingDistance: braking
    bool warnedOffMesh_ = false;
};

}  // namespace engine
