#pragma once
// Turning the view the way a person does: the look thumb moves at most maxTurnRate, closes a
// share of the remaining error each moment, starts only a reaction time after a new target
// showed up, and lands with a small error that shrinks while the target is tracked. The aim
// works out the drag to make from where the camera looks now (recoil included) and the motion
// that the look control's smoothing still has to apply from earlier drags.

#include "engine/core/Math.h"
#include "game/bot/BotSkill.h"

namespace game::bot {

/// What the aim needs to know of the player's look controls.
struct LookModel {
    engine::Vec2 sensitivity{0.13f, 0.13f};  ///< Degrees per design pixel (x yaw, y pitch). [Limit: > 0]
    float smoothWeight = 0.5f;               ///< Share of the last frame's look kept in this one. [Limit: 0-0.95]
    float pitchMin = -80.0f;                 ///< Lowest look angle, degrees.
    float pitchMax = 80.0f;                  ///< Highest look angle, degrees.
};

/// Yaw (degrees clockwise from +z, seen from above) and pitch (degrees up) of a direction.
engine::Vec2 YawPitchOf(const engine::Vec3& direction);
/// The unit direction of a yaw and pitch in degrees.
engine::Vec3 DirectionOf(engine::Vec2 yawPitch);
/// Signed smallest difference b - a of two angles in degrees, in (-180, 180].
float DeltaAngle(float a, float b);

class BotAim {
public:
    explicit BotAim(const BotSkill& skill) : skill_(skill) {}

    /// New target (or a new thing to look at): the reaction time starts and a fresh aim error
    /// is drawn (the bot's own generator, BotRandom). `combat` false (looking where it walks) has neither.
    void Acquire(bool combat);
    /// Sets the look model (read from the player's controls when the level starts).
    void SetModel(const LookModel& model) { model_ = model; }

    /// One frame: the view looks along `view` from the eye; the point to look at is `target`.
    /// `sentLast` is the look motion (design pixels) that reached the controls this frame and
    /// `pending` what is queued but not yet sent. Returns the drag to add, design pixels.
    engine::Vec2 Step(const engine::Vec3& eye, const engine::Vec3& view, const engine::Vec3& target,
                      engine::Vec2 sentLast, engine::Vec2 pending, float dt);
    /// Forgets the smoothing model (the controls dropped their motion: death, pause, a new level).
    void ResetMotion() { smoothed_ = engine::Vec2(0.0f); }

    /// Where the view will look next frame once the motion under way is applied (unit vector).
    engine::Vec3 predictedView() const { return predicted_; }
    /// Degrees between the view and the aimed point (with its error) at the last step.
    float error() const { return error_; }
    /// True while the reaction time after the last Acquire runs.
    bool reacting() const { return reactLeft_ > 0.0f; }
    /// Seconds the current target has been tracked.
    float trackedTime() const { return tracked_; }

private:
    const BotSkill& skill_;
    LookModel model_;
    engine::Vec2 smoothed_{0.0f};      // the look control's smoothed motion as far as we can tell
    engine::Vec2 startOffset_{0.0f};   // aim error when tracking starts, degrees (yaw, pitch)
    engine::Vec2 settledOffset_{0.0f}; // aim error once settled, degrees
    engine::Vec2 lastTarget_{0.0f};    // yaw and pitch of the target at the last step
    engine::Vec2 targetRate_{0.0f};    // its angular speed, degrees per second (smoothed)
    bool hasLastTarget_ = false;
    float reactLeft_ = 0.0f;
    float tracked_ = 0.0f;
    float error_ = 180.0f;
    engine::Vec3 predicted_{0.0f, 0.0f, 1.0f};
    bool combat_ = false;
};

}  // namespace game::bot
