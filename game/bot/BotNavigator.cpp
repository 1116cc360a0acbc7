/*
 * Walks a navigation mesh path one corner at a time. SetGoal computes the path and resets the
 * progress tracking; Step, called with each frame's position and time step, moves on past reached
 * corners and gives a flat world direction, which StickFor turns into a stick push for the current
 * yaw. Distances ignore height, so slopes and stairs don't delay reaching a corner.
 */
#include "game/bot/BotNavigator.h"

#include "game/bot/BotRandom.h"

#include <cmath>

namespace game::bot {

namespace {
constexpr size_t kCornerCapacity = 256;  // corners kept without growing the path
constexpr float kSidestepTime = 0.6f;    // s of walking aside when stuck

float Flat(const engine::Vec3& a, const engine::Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }
}  // namespace

BotNavigator::BotNavigator(const BotSkill& skill) : skill_(skill) { path_.corners.reserve(kCornerCapacity); }

bool BotNavigator::SetGoal(const engine::Vec3& from, const engine::Vec3& goal) {
    // Corner 1 is the first one walked to, so a path with fewer than two corners counts as a
    // failure and drops the old path too.
    if (!engine::NavMesh::CalculatePath(from, goal, path_) || path_.corners.size() < 2) {
        Stop();
        return false;
    }
    // The path's own end, which can differ from the point asked for.
    goal_ = path_.corners.back();
    corner_ = 1;
    active_ = true;
    arrived_ = false;
    bestDistance_ = Flat(from, path_.corners[1]);
    noProgress_ = 0.0f;
    return true;
}

void BotNavigator::Stop() {
    active_ = false;
    path_.Clear();
    corner_ = 0;
    sidestepLeft_ = 0.0f;
}

float BotNavigator::RemainingDistance(const engine::Vec3& from) const {
    if (!active_ || corner_ >= path_.corners.size()) return 0.0f;
    float d = Flat(from, path_.corners[corner_]);
    for (size_t i = corner_ + 1; i < path_.corners.size(); ++i) d += Flat(path_.corners[i - 1], path_.corners[i]);
    return d;
}

engine::Vec3 BotNavigator::Step(const engine::Vec3& position, float dt) {
    if (!active_) return engine::Vec3(0.0f);
    const auto& c = path_.corners;
    // A loop, since several close corners can be passed in one frame; the progress measure starts
    // afresh for each.
    while (corner_ < c.size() && Flat(position, c[corner_]) < skill_.arriveDistance) {
        ++corner_;
        if (corner_ < c.size()) bestDistance_ = Flat(position, c[corner_]);
        noProgress_ = 0.0f;
    }
    if (corner_ >= c.size()) {
        arrived_ = true;
        active_ = false;
        return engine::Vec3(0.0f);
    }
    if (sidestepLeft_ > 0.0f) {
        sidestepLeft_ -= dt;
        return sidestep_;
    }
    const float d = Flat(position, c[corner_]);
    // Gains under 5 cm leave the best distance as it is, so slow walking adds up: from a best of
    // 3.00, 2.96 still counts as stalled and 2.94 resets the timer.
    if (d < bestDistance_ - 0.05f) {
        bestDistance_ = d;
        noProgress_ = 0.0f;
    } else {
        noProgress_ += dt;
    }
    engine::Vec3 dir = c[corner_] - position;
    dir.y = 0.0f;
    const float len = glm::length(dir);
    if (len < 1e-4f) return engine::Vec3(0.0f);
    dir /= len;
    if (noProgress_ > skill_.stuckTime) {
        // Something is in the way: walk aside for a moment, to a random side.
        noProgress_ = 0.0f;
        // The sidestep may lead away from the corner, so progress is measured from here and not
        // from an earlier, closer best.
        bestDistance_ = d;
        const float side = BotRandom().value() < 0.5f ? -1.0f : 1.0f;
        // Mostly sideways and slightly back, to come off the obstacle: heading (0, 0, 1) with side
        // 1 gives (1, 0, -0.3) before normalizing.
        sidestep_ = glm::normalize(engine::Vec3(dir.z * side, 0.0f, -dir.x * side) - dir * 0.3f);
        sidestepLeft_ = kSidestepTime;
        return sidestep_;
    }
    return dir;
}

engine::Vec3 BotNavigator::LookPoint(float eyeHeight) const {
    if (!active_ || corner_ >= path_.corners.size()) return goal_ + engine::Vec3(0.0f, eyeHeight, 0.0f);
    return path_.corners[corner_] + engine::Vec3(0.0f, eyeHeight, 0.0f);
}

engine::Vec2 BotNavigator::StickFor(const engine::Vec3& worldDirection, float yawDegrees) {
    // Undoing the yaw makes the direction relative to the view: at yaw 90, world +x becomes a push
    // straight forward, (0, 1).
    const engine::Vec3 local = glm::inverse(engine::AngleAxis(yawDegrees, engine::vec3::up)) * worldDirection;
    const engine::Vec2 stick(local.x, local.z);
    const float len = glm::length(stick);
    return len > 1.0f ? stick / len : stick;
}

}  // namespace game::bot
