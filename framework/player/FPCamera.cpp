/*
 * Builds the first-person camera's local pose from separate layers: view angles, recoil that
 * decays, a spring-driven shake and a walking bob. Input methods change the stored state,
 * LateUpdate advances the layers by the frame time, and Apply writes their sum to the transform;
 * Look also applies at once. Yaw goes to the hub's object when that is not the camera's own,
 * otherwise it is kept here. Non-finite input is refused or replaced, because a NaN would persist
 * in the accumulated values.
 */
#include "framework/player/FPCamera.h"

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "framework/player/PlayerEventHub.h"
#include "framework/weapons/WeaponShooter.h"

#include <algorithm>
#include <cmath>

namespace framework {

ORLO_DEFINE_COMPONENT(FPCamera)

namespace {
// The springs are stepped in slices no longer than this, so that a long frame cannot make
// them blow up and every frame rate settles the same way.
constexpr float kMaxSpringStep = 1.0f / 120.0f;
constexpr float kTwoPi = 6.2831853f;
}  // namespace

void FPCamera::Awake() {
    hub_ = PlayerEventHub::Of(gameObject());
    // The base to which Apply adds its offsets; it is read before Apply first writes to the
    // transform.
    restPosition_ = transform().localPosition();
    viewHeight_ = restPosition_.y;
    // Start from the pose the camera was placed in.
    float p = transform().localEulerAngles().x;
    // Folds the angle into -180..180 before the sign is flipped: 350 becomes -10, which is a pitch
    // of 10 upwards.
    if (p > 180.0f) p -= 360.0f;
    pitch_ = std::clamp(-p, pitchMin, pitchMax);
    ownYaw_ = transform().localEulerAngles().y;
}

void FPCamera::OnEnable() {
    // The test prevents a second subscription, which would double the recoil. The handler captures
    // this, so OnDisable has to remove it.
    if (!shotSubscription_)
        shotSubscription_ = WeaponShooter::ShotFired().Subscribe([this](WeaponShooter& s) { OnShot(s); });
}

void FPCamera::OnDisable() {
    WeaponShooter::ShotFired().Unsubscribe(shotSubscription_);
    shotSubscription_ = {};
}

void FPCamera::OnShot(WeaponShooter& shooter) {
    // Only the shots of this player's own weapons kick this view.
    if (!hub_ || PlayerEventHub::Of(shooter.gameObject()) != hub_) return;
    // RecoilYaw is the half width of the sideways kick: 0.5 gives a value between -0.5 and 0.5.
    const float side = shooter.RecoilYaw > 0.0f ? engine::Random::Range(-shooter.RecoilYaw, shooter.RecoilYaw) : 0.0f;
    AddRecoil(shooter.RecoilPitch, side);
}

engine::Transform* FPCamera::YawTransform() const {
    // A hub on the camera's own object cannot carry the yaw, since Apply overwrites this object's
    // whole local rotation. Null tells callers to use ownYaw_.
    if (!hub_ || &hub_->gameObject() == &gameObject()) return nullptr;
    return &hub_->transform();
}

void FPCamera::Look(float yawDegrees, float pitchDegrees) {
    // Both angles are tested first, so a bad one cannot leave half a turn applied.
    if (!std::isfinite(yawDegrees) || !std::isfinite(pitchDegrees)) return;
    SetPitch(pitch_ + pitchDegrees);
    if (engine::Transform* body = YawTransform()) {
        body->Rotate(engine::Vec3(0.0f, yawDegrees, 0.0f), false);
    } else {
        // fmod keeps the value small but also its sign: -10 and a turn of -355 give -5, which
        // yaw() reports as 355.
        ownYaw_ = std::fmod(ownYaw_ + yawDegrees, 360.0f);
    }
    Apply();
}

void FPCamera::SetPitch(float degrees) {
    if (std::isfinite(degrees)) pitch_ = std::clamp(degrees, pitchMin, pitchMax);
}

float FPCamera::yaw() const {
    if (engine::Transform* body = YawTransform()) return body->eulerAngles().y;
    return ownYaw_ < 0.0f ? ownYaw_ + 360.0f : ownYaw_;
}

void FPCamera::SetFieldOfView(float degrees) {
    if (std::isfinite(degrees)) fieldOfView = std::clamp(degrees, 1.0f, 179.0f);
    SyncFieldOfView();
}

// Keeps this field and the camera's in step both ways, with appliedFov_ as the last agreed value.
// If both are 60 and the camera is set to 40, this field follows to 40; if both were changed, this
// field wins.
void FPCamera::SyncFieldOfView() {
    auto* cam = GetComponent<engine::Camera>();
    if (!cam) return;
    if (fieldOfView != appliedFov_) {
        cam->fieldOfView = fieldOfView;
    } else if (cam->fieldOfView != appliedFov_) {
        fieldOfView = cam->fieldOfView;  // set on the camera directly
    }
    appliedFov_ = fieldOfView;
}

void FPCamera::AddRecoil(float pitchDegrees, float yawDegrees) {
    if (!std::isfinite(pitchDegrees) || !std::isfinite(yawDegrees)) return;
    // The bound stops rapid fire from piling up kicks faster than they decay.
    recoil_.x = std::clamp(recoil_.x + pitchDegrees, -recoilMax, recoilMax);
    recoil_.y = std::clamp(recoil_.y + yawDegrees, -recoilMax, recoilMax);
}

void FPCamera::BombShake(engine::Vec3 positionalForce, float minRollForce, float maxRollForce) {
    if (!std::isfinite(positionalForce.x) || !std::isfinite(positionalForce.y) || !std::isfinite(positionalForce.z) ||
        !std::isfinite(minRollForce) || !std::isfinite(maxRollForce))
        return;
    // The force changes velocity, not position, so the view swings out smoothly and a new blast
    // adds to a shake still running.
    shakeVelocity_ += positionalForce * shakeKick;
    // Sorted so that swapped limits still form a valid range.
    const float lo = std::min(minRollForce, maxRollForce), hi = std::max(minRollForce, maxRollForce);
    const float roll = engine::Random::Range(lo, hi);
    const float sign = engine::Random::value() < 0.5f ? -1.0f : 1.0f;
    shakeRollVelocity_ += sign * roll * shakeRollKick;
}

void FPCamera::SetBodyMotion(float horizontalSpeed, bool grounded) {
    bodySpeed_ = std::isfinite(horizontalSpeed) ? std::max(0.0f, horizontalSpeed) : 0.0f;
    bodyGrounded_ = grounded;
}

void FPCamera::StepSprings(float dt) {
    while (dt > 0.0f) {
        // A frame of 0.02 s runs as two slices of 1/120 s and a shorter last one of about 0.0033
        // s.
        const float h = std::min(dt, kMaxSpringStep);
        dt -= h;
        const engine::Vec3 accel = -shakeStiffness * shakePosition_ - shakeDamping * shakeVelocity_;
        // Velocity is updated before position on purpose; moving by the old velocity would feed
        // energy into the spring and weaken its damping.
        shakeVelocity_ += accel * h;
        shakePosition_ += shakeVelocity_ * h;
        const float rollAccel = -shakeStiffness * shakeRoll_ - shakeDamping * shakeRollVelocity_;
        shakeRollVelocity_ += rollAccel * h;
        shakeRoll_ += shakeRollVelocity_ * h;
    }
}

void FPCamera::StepBob(float dt) {
    const float target = bodyGrounded_ ? std::min(bodySpeed_ / bobReferenceSpeed, 1.5f) : 0.0f;
    // Ease in and out so that stopping does not snap the view.
    bobWeight_ += (target - bobWeight_) * std::min(1.0f, 10.0f * dt);
    // The distance covered divided by bobStride is the share of a cycle to add, so the bob follows
    // ground covered, not time. Wrapping at a full turn causes no jump because both sines below
    // repeat there. In the air the phase holds still.
    if (bodyGrounded_) bobPhase_ = std::fmod(bobPhase_ + kTwoPi * bodySpeed_ * dt / bobStride, kTwoPi);
    const float amplitude = bobAmplitude * bobWeight_;
    // The vertical sine runs at twice the rate and twice the size of the sideways one, so the view
    // traces a flat figure of eight with two rises per cycle.
    bob_ = engine::Vec2(0.5f * amplitude * std::sin(bobPhase_), amplitude * std::sin(2.0f * bobPhase_));
}

void FPCamera::LateUpdate() {
    const float dt = engine::Time::deltaTime();
    if (dt > 0.0f) {
        // Exponential decay makes the result independent of frame rate: two steps of half the time
        // multiply to the same factor as one full step.
        recoil_ *= std::exp(-recoilRecovery * dt);
        StepSprings(dt);
        StepBob(dt);
    }
    // Runs even when dt is 0, so pitch or height changes still show while time stands still and
    // the layers stay frozen.
    Apply();
    SyncFieldOfView();
}

void FPCamera::Apply() {
    engine::Transform& t = transform();
    t.SetLocalPosition(engine::Vec3(restPosition_.x + bob_.x, viewHeight_ + bob_.y, restPosition_.z) + shakePosition_);
    // Yaw already carried by the hub's transform must not be added here a second time.
    const float yawOffset = YawTransform() ? 0.0f : ownYaw_;
    // Positive pitch looks up, which is a negative turn about the camera's right axis.
    t.SetLocalRotation(engine::Euler(-(pitch_ + recoil_.x), yawOffset + recoil_.y, shakeRoll_));
}

}  // namespace framework
