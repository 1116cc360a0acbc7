#pragma once
// The first-person camera among the player's children (the object tagged "MainCamera"). It
// keeps the look state: pitch tilts the camera, yaw turns the player's body (the object with
// the event hub above it). On top of the look it lays the recoil kick of each shot of the
// player's weapons, the bomb shake of explosions and a small bob while walking. Everything
// moves in game time, so a paused game holds the view still. The field of view is the world
// camera's (the Camera component on the same object).

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"

namespace framework {

class PlayerEventHub;
class WeaponShooter;

class FPCamera final : public engine::Component {
    ORLO_COMPONENT(FPCamera)
public:
    float fieldOfView = 60.0f;       ///< Vertical field of view of the world camera, degrees. [Limit: 1-179]
    float pitchMin = -80.0f;         ///< Lowest look angle, degrees (negative looks down). [Limit: -89-0]
    float pitchMax = 80.0f;          ///< Highest look angle, degrees. [Limit: 0-89]
    float recoilRecovery = 8.0f;     ///< How fast the recoil kick settles, per second (larger is quicker). [Limit: 0-100]
    float recoilMax = 15.0f;         ///< Largest recoil offset on each axis, degrees. [Limit: 0-45]
    float shakeKick = 1.0f;          ///< View speed one unit of positional bomb force gives, m/s. [Limit: 0-10]
    float shakeRollKick = 45.0f;     ///< Roll speed one unit of roll force gives, degrees/s. [Limit: 0-720]
    float shakeStiffness = 150.0f;   ///< Spring pulling the shaken view back, 1/s². [Limit: 1-2000]
    float shakeDamping = 14.0f;      ///< Damping of the shake spring, 1/s. [Limit: 0-200]
    float bobAmplitude = 0.03f;      ///< Vertical bob at the reference speed, metres. [Limit: 0-0.2]
    float bobStride = 1.6f;          ///< Metres walked per bob cycle (two steps). [Limit: 0.1-10]
    float bobReferenceSpeed = 4.0f;  ///< Speed at which the bob has its full amplitude, m/s. [Limit: 0.1-50]

    static constexpr auto Fields = engine::FieldList{
        engine::Field{"fieldOfView", &FPCamera::fieldOfView, engine::Min{1.0f}, engine::Max{179.0f}},
        engine::Field{"pitchMin", &FPCamera::pitchMin, engine::Min{-89.0f}, engine::Max{0.0f}},
        engine::Field{"pitchMax", &FPCamera::pitchMax, engine::Min{0.0f}, engine::Max{89.0f}},
        engine::Field{"recoilRecovery", &FPCamera::recoilRecovery, engine::Min{0.0f}, engine::Max{100.0f}},
        engine::Field{"recoilMax", &FPCamera::recoilMax, engine::Min{0.0f}, engine::Max{45.0f}},
        engine::Field{"shakeKick", &FPCamera::shakeKick, engine::Min{0.0f}, engine::Max{10.0f}},
        engine::Field{"shakeRollKick", &FPCamera::shakeRollKick, engine::Min{0.0f}, engine::Max{720.0f}},
        engine::Field{"shakeStiffness", &FPCamera::shakeStiffness, engine::Min{1.0f}, engine::Max{2000.0f}},
        engine::Field{"shakeDamping", &FPCamera::shakeDamping, engine::Min{0.0f}, engine::Max{200.0f}},
        engine::Field{"bobAmplitude", &FPCamera::bobAmplitude, engine::Min{0.0f}, engine::Max{0.2f}},
        engine::Field{"bobStride", &FPCamera::bobStride, engine::Min{0.1f}, engine::Max{10.0f}},
        engine::Field{"bobReferenceSpeed", &FPCamera::bobReferenceSpeed, engine::Min{0.1f}, engine::Max{50.0f}},
    };

    /// Turns the view: yaw (degrees, positive to the right) turns the body, pitch (degrees,
    /// positive up) tilts the camera within [pitchMin, pitchMax].
    void Look(float yawDegrees, float pitchDegrees);
    /// Look angle in degrees, positive up.
    float pitch() const { return pitch_; }
    /// Sets the look angle (cut to the limits).
    void SetPitch(float degrees);
    /// World heading of the view in degrees (the body's, or the camera's own without a body).
    float yaw() const;

    /// Sets the field of view in degrees (cut to 1-179); zoom and its release call it. The
    /// Camera component on the same object follows (and a change made on that camera is
    /// taken over here).
    void SetFieldOfView(float degrees);

    /// Kicks the view by a shot: up by `pitchDegrees`, sideways by `yawDegrees`; it settles back.
    void AddRecoil(float pitchDegrees, float yawDegrees);
    /// The recoil offset now: x = degrees up, y = degrees right.
    engine::Vec2 recoil() const { return recoil_; }

    /// Shakes the view after an explosion: the view is thrown along `positionalForce` (its size
    /// sets the amplitude) and rolled by a random amount between the two roll forces, to a
    /// random side, then springs back. Shakes add up.
    void BombShake(engine::Vec3 positionalForce, float minRollForce, float maxRollForce);
    /// How far the shake moves the view now, metres in the camera's parent space.
    engine::Vec3 shakeOffset() const { return shakePosition_; }
    /// How far the shake rolls the view now, degrees.
    float shakeRoll() const { return shakeRoll_; }

    /// Height of the view above the body's origin, metres (the body lowers it for a crouch).
    void SetViewHeight(float metres) { viewHeight_ = metres; }
    float viewHeight() const { return viewHeight_; }
    /// The body's motion this frame, for the bob: horizontal speed (m/s) and whether it stands on ground.
    void SetBodyMotion(float horizontalSpeed, bool grounded);
    /// The bob offset now, metres (x sideways, y up).
    engine::Vec2 bobOffset() const { return bob_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void OnShot(WeaponShooter& shooter);
    void StepSprings(float dt);
    void StepBob(float dt);
    void Apply();
    void SyncFieldOfView();
    engine::Transform* YawTransform() const;

    PlayerEventHub* hub_ = nullptr;
    engine::Subscription shotSubscription_;
    engine::Vec3 restPosition_{0.0f};
    float viewHeight_ = 0.0f;
    float pitch_ = 0.0f;
    float ownYaw_ = 0.0f;  // heading when there is no body to turn
    engine::Vec2 recoil_{0.0f};
    engine::Vec3 shakePosition_{0.0f}, shakeVelocity_{0.0f};
    float shakeRoll_ = 0.0f, shakeRollVelocity_ = 0.0f;
    float bodySpeed_ = 0.0f;
    bool bodyGrounded_ = false;
    float bobPhase_ = 0.0f, bobWeight_ = 0.0f;
    engine::Vec2 bob_{0.0f};
    float appliedFov_ = -1.0f;  // field of view last given to the camera
};

}  // namespace framework
