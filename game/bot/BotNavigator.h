#pragma once
// Walking over the navigation mesh: a path of corners to a goal (engine::NavMesh), the next
// corner to head for, the stick push that walks there from the body's heading, and a step
// aside when the body stops making progress (a corner clipped, a soldier in the way).

#include "engine/core/Math.h"
#include "engine/navigation/NavMesh.h"
#include "game/bot/BotSkill.h"

namespace game::bot {

class BotNavigator {
public:
    explicit BotNavigator(const BotSkill& skill);

    /// Plans a path from `from` to `goal`; false when there is none.
    bool SetGoal(const engine::Vec3& from, const engine::Vec3& goal);
    /// Drops the path (stands still).
    void Stop();
    /// True while a path is being followed.
    bool hasPath() const { return active_; }
    /// The goal of the path (its last corner).
    engine::Vec3 goal() const { return goal_; }
    /// Metres left along the path from `from`.
    float RemainingDistance(const engine::Vec3& from) const;

    /// One frame at `position` (the feet): advances along the corners and returns the world
    /// direction to walk (horizontal, unit, or zero when arrived or stopped).
    engine::Vec3 Step(const engine::Vec3& position, float dt);
    /// The point a walker would look at: the next corner, at eye height above it.
    engine::Vec3 LookPoint(float eyeHeight) const;
    /// True once the goal is within the arrive distance.
    bool arrived() const { return arrived_; }

    /// The stick push (x right, y forward) that walks along `worldDirection` for a body whose
    /// heading is `yawDegrees`.
    static engine::Vec2 StickFor(const engine::Vec3& worldDirection, float yawDegrees);

private:
    const BotSkill& skill_;
    engine::NavMeshPath path_;
    size_t corner_ = 0;
    engine::Vec3 goal_{0.0f};
    bool active_ = false;
    bool arrived_ = false;
    // Progress watch: the distance to the next corner must shrink.
    float bestDistance_ = 0.0f;
    float noProgress_ = 0.0f;
    float sidestepLeft_ = 0.0f;
    engine::Vec3 sidestep_{0.0f};
};

}  // namespace game::bot
