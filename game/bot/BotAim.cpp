#include "game/bot/BotAim.h"

#include "game/bot/BotRandom.h"

#include <algorithm>
#include <cmath>

namespace game::bot {

engine::Vec2 YawPitchOf(const engine::Vec3& direction) {
    const float len = glm::length(direction);
    if (!(len > 1e-6f)) return engine::Vec2(0.0f);
    const engine::Vec3 d = direction / len;
    return {std::atan2(d.x, d.z) * engine::kRad2Deg, std::asin(std::clamp(d.y, -1.0f, 1.0f)) * engine::kRad2Deg};
}

engine::Vec3 DirectionOf(engine::Vec2 yawPitch) {
    const float yaw = yawPitch.x * engine::kDeg2Rad, pitch = yawPitch.y * engine::kDeg2Rad;
    return {std::sin(yaw) * std::cos(pitch), std::sin(pitch), std::cos(yaw) * std::cos(pitch)};
}

float DeltaAngle(float a, float b) {
    float d = std::fmod(b - a, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

namespace {
engine::Vec2 RandomOffset(float magnitude) {
    // A direction around the target and a size up to `magnitude`, leaning to the larger sizes
    // (people rarely land dead on).
    const float angle = BotRandom().Range(0.0f, 360.0f) * engine::kDeg2Rad;
    const float size = magnitude * std::sqrt(BotRandom().Range(0.25f, 1.0f));
    return {std::cos(angle) * size, std::sin(angle) * size};
}
}  // namespace

void BotAim::Acquire(bool combat) {
    combat_ = combat;
    tracked_ = 0.0f;
    hasLastTarget_ = false;
    targetRate_ = engine::Vec2(0.0f);
    if (!combat) {
        reactLeft_ = 0.0f;
        startOffset_ = settledOffset_ = engine::Vec2(0.0f);
        return;
    }
    reactLeft_ = BotRandom().Range(skill_.reactionMin, std::max(skill_.reactionMin, skill_.reactionMax));
    startOffset_ = RandomOffset(skill_.aimErrorStart);
    settledOffset_ = RandomOffset(skill_.aimErrorSettled);
}

engine::Vec2 BotAim::Step(const engine::Vec3& eye, const engine::Vec3& view, const engine::Vec3& target,
                          engine::Vec2 sentLast, engine::Vec2 pending, float dt) {
    const float w = std::clamp(model_.smoothWeight, 0.0f, 0.95f);
    // The look control blends each frame's drag into a running motion; what it still owes
    // from earlier drags arrives over the coming frames.
    smoothed_ = sentLast * (1.0f - w) + smoothed_ * w;
    if (glm::length(smoothed_) < 1e-4f) smoothed_ = engine::Vec2(0.0f);
    const engine::Vec2 owed = smoothed_ * (w / (1.0f - w)) + pending;

    const engine::Vec2 now = YawPitchOf(view);
    engine::Vec2 want = YawPitchOf(target - eye);
    // A target that moves across the view is followed at its own angular speed (smooth
    // pursuit), and led by the time the thumb's motion takes to reach the view.
    if (hasLastTarget_ && dt > 0.0f) {
        const engine::Vec2 rate(DeltaAngle(lastTarget_.x, want.x) / dt, (want.y - lastTarget_.y) / dt);
        targetRate_ = targetRate_ * 0.7f + rate * 0.3f;
    }
    lastTarget_ = want;
    hasLastTarget_ = true;
    const engine::Vec2 pursuit = combat_ ? targetRate_ * skill_.pursuitGain : engine::Vec2(0.0f);
    want += pursuit * ((1.0f + w / (1.0f - w)) * dt);
    if (combat_) {
        const float t = std::clamp(tracked_ / std::max(0.01f, skill_.aimSettleTime), 0.0f, 1.0f);
        want += startOffset_ * (1.0f - t) + settledOffset_ * t;
    }
    want.y = std::clamp(want.y, model_.pitchMin, model_.pitchMax);
    const engine::Vec2 err(DeltaAngle(now.x, want.x), want.y - now.y);
    error_ = glm::length(err);

    const engine::Vec2 sens(std::max(model_.sensitivity.x, 1e-3f), std::max(model_.sensitivity.y, 1e-3f));
    const auto predict = [&](engine::Vec2 drag) {
        // Next frame the controls turn by their blend of this drag and the running motion.
        const engine::Vec2 next = (drag * (1.0f - w) + smoothed_ * w) * sens;
        predicted_ = DirectionOf(now + next);
    };
    if (reactLeft_ > 0.0f) {
        reactLeft_ -= dt;
        predict(engine::Vec2(0.0f));
        return engine::Vec2(0.0f);
    }
    tracked_ += dt;

    const engine::Vec2 left = err - owed * sens;  // degrees still to turn after what is on its way
    engine::Vec2 turn = left * std::min(1.0f, skill_.turnGain * dt) + pursuit * dt;
    // The thumb moves no faster than the cap, counting drag that is still waiting to be made.
    const float most = std::max(0.0f, skill_.maxTurnRate * dt - glm::length(pending * sens));
    if (glm::length(turn) > most) turn *= most / glm::length(turn);
    predict(turn / sens);
    return turn / sens;
}

}  // namespace game::bot
