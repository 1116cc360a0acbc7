#pragma once
// The player's body on the capsule CharacterController of the same object: walks and runs
// where MobileInput's stick points (relative to the body's heading), falls under gravity,
// jumps when the hub's Jump activity starts (only from the ground, not while crouched) and
// crouches while QXCrouch runs: the capsule and the view go down, and standing up again is
// refused while something above leaves no room. Footsteps play while walking on the ground,
// the clip by the surface underfoot (the surface table's footsteps), one step every
// footstepStride metres, so faster means more often.
//
// The player object itself (tagged "Player", layer "LocalPlayer") carries the hub, this body
// and its controller; the first-person camera is a child that the body raises and lowers.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"

#include <set>
#include <string>

namespace engine {
class AudioSource;
class CharacterController;
}  // namespace engine

namespace framework {

class FPCamera;
class MobileInput;
class PlayerEventHub;

class PlayerBody final : public engine::Component {
    ORLO_COMPONENT(PlayerBody)
public:
    float walkSpeed = 4.0f;          ///< Metres per second at full stick. [Limit: 0-20]
    float runSpeed = 6.5f;           ///< Metres per second while Run is active. [Limit: 0-30]
    float crouchSpeed = 2.0f;        ///< Metres per second while crouched. [Limit: 0-20]
    float jumpHeight = 1.1f;         ///< Height of a jump from flat ground, metres. [Limit: 0-10]
    float gravity = 20.0f;           ///< Downward acceleration, m/s². [Limit: 0-100]
    float airAcceleration = 6.0f;    ///< How fast the stick changes the speed in the air, m/s². [Limit: 0-100]
    float standingHeight = 1.8f;     ///< Capsule height standing, metres. [Limit: 0.5-4]
    float crouchHeight = 1.1f;       ///< Capsule height crouched, metres; at most standingHeight. [Limit: 0.3-4]
    float viewHeight = 1.6f;         ///< Camera height above the feet standing, metres. [Limit: 0-4]
    float crouchViewHeight = 0.95f;  ///< Camera height crouched, metres. [Limit: 0-4]
    float viewHeightSpeed = 4.0f;    ///< How fast the view moves between the two heights, m/s. [Limit: 0.1-50]
    float footstepStride = 1.8f;     ///< Metres walked per footstep. [Limit: 0.2-10]
    float footstepVolume = 0.6f;     ///< Volume of a footstep walking or running. [Limit: 0-1]
    float crouchFootstepVolume = 0.25f;  ///< Volume of a footstep crouched. [Limit: 0-1]

    static constexpr auto Fields = engine::FieldList{
        engine::Field{"walkSpeed", &PlayerBody::walkSpeed, engine::Min{0.0f}, engine::Max{20.0f}},
        engine::Field{"runSpeed", &PlayerBody::runSpeed, engine::Min{0.0f}, engine::Max{30.0f}},
        engine::Field{"crouchSpeed", &PlayerBody::crouchSpeed, engine::Min{0.0f}, engine::Max{20.0f}},
        engine::Field{"jumpHeight", &PlayerBody::jumpHeight, engine::Min{0.0f}, engine::Max{10.0f}},
        engine::Field{"gravity", &PlayerBody::gravity, engine::Min{0.0f}, engine::Max{100.0f}},
        engine::Field{"airAcceleration", &PlayerBody::airAcceleration, engine::Min{0.0f}, engine::Max{100.0f}},
        engine::Field{"standingHeight", &PlayerBody::standingHeight, engine::Min{0.5f}, engine::Max{4.0f}},
        engine::Field{"crouchHeight", &PlayerBody::crouchHeight, engine::Min{0.3f}, engine::Max{4.0f}},
        engine::Field{"viewHeight", &PlayerBody::viewHeight, engine::Min{0.0f}, engine::Max{4.0f}},
        engine::Field{"crouchViewHeight", &PlayerBody::crouchViewHeight, engine::Min{0.0f}, engine::Max{4.0f}},
        engine::Field{"viewHeightSpeed", &PlayerBody::viewHeightSpeed, engine::Min{0.1f}, engine::Max{50.0f}},
        engine::Field{"footstepStride", &PlayerBody::footstepStride, engine::Min{0.2f}, engine::Max{10.0f}},
        engine::Field{"footstepVolume", &PlayerBody::footstepVolume, engine::Min{0.0f}, engine::Max{1.0f}},
        engine::Field{"crouchFootstepVolume", &PlayerBody::crouchFootstepVolume, engine::Min{0.0f}, engine::Max{1.0f}},
    };

    /// True when the last move ended on walkable ground.
    bool isGrounded() const;
    /// True while crouched (the hub's QXCrouch runs).
    bool isCrouching() const;
    /// Velocity of the last move, m/s.
    engine::Vec3 velocity() const { return velocity_; }
    /// Horizontal speed of the last move, m/s.
    float horizontalSpeed() const;
    /// True when a standing capsule would fit where the body is.
    bool CanStand() const;
    /// Footsteps played since the body was made.
    int footstepCount() const { return footsteps_; }
    /// Clip name of the last footstep ("" before the first).
    const std::string& lastFootstep() const { return lastFootstep_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFieldsLoaded() override;
    void Update() override;

private:
    void Bind();
    void Unbind();
    void SetCapsule(float height);
    void OnCrouchStart();
    void OnCrouchStop();
    void OnJumpStart();
    void StepFootsteps(float distance);
    void PlayFootstep();
    FPCamera* Camera();

    engine::CharacterController* controller_ = nullptr;
    PlayerEventHub* hub_ = nullptr;
    engine::Ref<MobileInput> input_;
    engine::Ref<FPCamera> camera_;
    engine::Ref<engine::AudioSource> audio_;
    engine::Vec3 horizontal_{0.0f};  // horizontal velocity, m/s
    float vertical_ = 0.0f;          // vertical velocity, m/s (up positive)
    engine::Vec3 velocity_{0.0f};
    float currentView_ = 0.0f;
    float strideLeft_ = 0.0f;
    bool leftGround_ = false;  // a jump has lifted off since it started
    bool bound_ = false;
    int footsteps_ = 0;
    std::string lastFootstep_;
    std::set<std::string, std::less<>> missingClips_;
    int jumpCondition_ = 0, crouchStopCondition_ = 0, crouchStartCondition_ = 0, runCondition_ = 0;
    uint64_t crouchStartSub_ = 0, crouchStopSub_ = 0, jumpStartSub_ = 0, deadSub_ = 0;
};

}  // namespace framework
