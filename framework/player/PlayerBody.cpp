/*
 * Turns the stick and the hub's activities into capsule motion. Bind gives the hub this body's
 * conditions and listens for starts and stops; those callbacks change the capsule height or the
 * vertical speed, and Update then moves the controller with the result. What the move really
 * achieved, not what was wished, drives footsteps and the camera. Awake has to find the hub before
 * OnEnable binds to it.
 */
#include "framework/player/PlayerBody.h"

#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Content.h"
#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "framework/effects/SurfaceEffects.h"
#include "framework/player/FPCamera.h"
#include "framework/player/MobileInput.h"
#include "framework/player/PlayerEventHub.h"

#include <algorithm>
#include <cmath>

namespace framework {

ORLO_DEFINE_COMPONENT(PlayerBody)

namespace {
// Downward speed kept while standing, so that the capsule follows the ground down slopes and
// steps instead of leaving it for a frame.
constexpr float kGroundStick = 1.0f;
// Slower than this, the body counts as standing still for footsteps, m/s.
constexpr float kStillSpeed = 0.5f;
}  // namespace

void PlayerBody::OnFieldsLoaded() {
    // Each field's own range still allows this pair, such as crouchHeight 2.0 with standingHeight
    // 1.8, so the two are compared here once both are loaded.
    if (crouchHeight > standingHeight) {
        engine::log::Warn("PlayerBody on '{}': crouchHeight {} is above standingHeight {}; standingHeight used",
                          name(), crouchHeight, standingHeight);
        engine::Content::CountWarning();
        crouchHeight = standingHeight;
    }
}

void PlayerBody::Awake() {
    controller_ = gameObject().GetComponent<engine::CharacterController>();
    if (!controller_) {
        engine::log::Warn("PlayerBody on '{}' has no CharacterController on its object; the body stays still", name());
    }
    hub_ = PlayerEventHub::Of(gameObject());
    audio_ = gameObject().GetComponent<engine::AudioSource>();
    if (!audio_) {
        auto& source = gameObject().AddComponent<engine::AudioSource>();
        source.playOnAwake = false;
        audio_ = &source;
    }
    SetCapsule(standingHeight);
    // Starts at the standing height, so the camera doesn't glide up from 0 in the first frames.
    currentView_ = viewHeight;
    strideLeft_ = footstepStride * 0.5f;
}

void PlayerBody::OnEnable() { Bind(); }
void PlayerBody::OnDisable() { Unbind(); }

void PlayerBody::Bind() {
    // A second Bind would register everything twice and overwrite the ids that Unbind needs for
    // the first set.
    if (!hub_ || bound_) return;
    bound_ = true;
    jumpCondition_ = hub_->Jump.AddStartCondition([this] {
        return controller_ && controller_->isGrounded() && !hub_->QXCrouch.Active() && !hub_->Dead.Active() &&
               hub_->AllowGameplayInput();
    });
    crouchStartCondition_ = hub_->QXCrouch.AddStartCondition([this] { return !hub_->Dead.Active(); });
    // Asked by TryStop only; a direct Stop on QXCrouch raises the capsule without this check.
    crouchStopCondition_ = hub_->QXCrouch.AddStopCondition([this] { return CanStand(); });
    runCondition_ = hub_->Run.AddStartCondition([this] { return !hub_->QXCrouch.Active() && !hub_->Dead.Active(); });
    crouchStartSub_ = hub_->QXCrouch.onStart.Subscribe([this] { OnCrouchStart(); }).id;
    crouchStopSub_ = hub_->QXCrouch.onStop.Subscribe([this] { OnCrouchStop(); }).id;
    jumpStartSub_ = hub_->Jump.onStart.Subscribe([this] { OnJumpStart(); }).id;
    // Death ends a run through Stop, which asks no conditions; the start condition above then
    // refuses a new run while Dead is active.
    deadSub_ = hub_->Dead.onStart.Subscribe([this] {
        if (hub_->Run.Active()) hub_->Run.Stop();
    }).id;
}

// The callbacks capture this body, so each one added in Bind is taken back here; one left behind
// would go on steering the hub while the body is disabled.
void PlayerBody::Unbind() {
    if (!hub_ || !bound_) return;
    bound_ = false;
    hub_->Jump.RemoveCondition(jumpCondition_);
    hub_->QXCrouch.RemoveCondition(crouchStartCondition_);
    hub_->QXCrouch.RemoveCondition(crouchStopCondition_);
    hub_->Run.RemoveCondition(runCondition_);
    hub_->QXCrouch.onStart.Unsubscribe(engine::Subscription{crouchStartSub_});
    hub_->QXCrouch.onStop.Unsubscribe(engine::Subscription{crouchStopSub_});
    hub_->Jump.onStart.Unsubscribe(engine::Subscription{jumpStartSub_});
    hub_->Dead.onStart.Unsubscribe(engine::Subscription{deadSub_});
}

bool PlayerBody::isGrounded() const { return controller_ && controller_->isGrounded(); }

bool PlayerBody::isCrouching() const { return hub_ && hub_->QXCrouch.Active(); }

float PlayerBody::horizontalSpeed() const { return glm::length(engine::Vec2(velocity_.x, velocity_.z)); }

void PlayerBody::SetCapsule(float height) {
    if (!controller_) return;
    // The feet stay where they are: the capsule grows and shrinks from the ground up.
    controller_->SetHeight(height);
    controller_->SetCenter(engine::Vec3(0.0f, height * 0.5f, 0.0f));
}

// Tests spheres from the top of the present capsule up to where the standing one's top sphere
// would be. With radius 0.3, height 1.1 and standingHeight 1.8, the centres go from 0.8 to 1.5 in
// steps of 0.135, and the last is cut from 1.61 to 1.5 so that the end itself is tested.
bool PlayerBody::CanStand() const {
    if (!controller_) return true;
    const float radius = controller_->radius();
    // A little narrower than the capsule, so that a wall touching its side doesn't count as an
    // obstacle overhead.
    const float probe = radius * 0.9f;
    const int layer = gameObject().layer();
    // What the capsule collides with, less its own layer (so the capsule does not find itself).
    engine::LayerMask mask = engine::Layers::CollisionMask(layer);
    mask.value &= ~(1u << static_cast<unsigned>(layer));
    const engine::Vec3 feet = transform().position();
    const float from = controller_->height() - radius;
    const float to = standingHeight - radius;
    for (float y = from;; y += probe * 0.5f) {
        const float h = std::min(y, to);
        if (engine::Physics::CheckSphere(feet + engine::Vec3(0.0f, h, 0.0f), probe, mask,
                                         engine::QueryTriggerInteraction::Ignore))
            return false;
        if (h >= to) return true;
    }
}

// Crouching is allowed during a run and ends it here, while the run's start condition refuses the
// reverse.
void PlayerBody::OnCrouchStart() {
    if (hub_ && hub_->Run.Active()) hub_->Run.Stop();
    SetCapsule(crouchHeight);
}

void PlayerBody::OnCrouchStop() { SetCapsule(standingHeight); }

void PlayerBody::OnJumpStart() {
    // The speed that gravity uses up exactly at jumpHeight: sqrt(2 * 20 * 1.1) is about 6.6 m/s
    // with the defaults.
    vertical_ = std::sqrt(2.0f * gravity * jumpHeight);
    // Left true from an earlier jump, it would make Update end this one while the capsule is still
    // on the ground.
    leftGround_ = false;
}

FPCamera* PlayerBody::Camera() {
    if (FPCamera* c = camera_.Get()) return c;
    FPCamera* c = gameObject().GetComponentInChildren<FPCamera>(true);
    camera_ = c;
    return c;
}

void PlayerBody::Update() {
    const float dt = engine::Time::deltaTime();
    // A paused game has a dt of 0, and the velocity below is divided by it.
    if (!controller_ || !controller_->isActiveAndEnabled() || dt <= 0.0f) return;

    MobileInput* input = input_.Get();
    if (!input) {
        input = gameObject().GetComponent<MobileInput>();
        input_ = input;
    }
    const engine::Vec2 stick = input ? input->moveVector() : engine::Vec2(0.0f);
    const bool crouching = isCrouching();
    const float speed = crouching ? crouchSpeed : (hub_ && hub_->Run.Active() ? runSpeed : walkSpeed);
    // Only the yaw is used, so a tilted body still walks level.
    const engine::Quat heading = engine::AngleAxis(transform().eulerAngles().y, engine::vec3::up);
    const engine::Vec3 wish = heading * engine::Vec3(stick.x, 0.0f, stick.y) * speed;

    // On the ground the stick sets the velocity at once; in the air it can only bend it, by 0.1
    // m/s per frame at 60 frames a second and the default airAcceleration.
    if (controller_->isGrounded()) {
        horizontal_ = wish;
    } else {
        horizontal_ = engine::MoveTowards(horizontal_, wish, airAcceleration * dt);
    }
    vertical_ -= gravity * dt;

    const engine::Vec3 before = transform().position();
    const int flags = controller_->Move((horizontal_ + engine::vec3::up * vertical_) * dt);
    // Measured from the distance really covered, so pushing against a wall gives no speed and no
    // footsteps.
    velocity_ = (transform().position() - before) / dt;
    const bool grounded = controller_->isGrounded();
    // Gravity is added on the ground too; without this reset the fall speed would build up while
    // standing and be released at the first ledge.
    if (grounded && vertical_ < 0.0f) vertical_ = -kGroundStick;
    // A bumped head ends the rise at once; otherwise the body would hang under the ceiling until
    // gravity used up the speed.
    if ((flags & engine::CollisionAbove) && vertical_ > 0.0f) vertical_ = 0.0f;

    if (hub_ && hub_->Jump.Active()) {
        if (!grounded) {
            leftGround_ = true;
        } else if (leftGround_ || vertical_ <= 0.0f) {
            hub_->Jump.Stop();  // landed (or the jump never lifted off under a ceiling)
        }
    }

    const float moved = glm::length(engine::Vec2(velocity_.x, velocity_.z)) * dt;
    StepFootsteps(grounded ? moved : 0.0f);

    const float targetView = crouching ? crouchViewHeight : viewHeight;
    // Moves at a fixed rate and stops at the target without passing it: from 1.6 to 0.95 at 4 m/s
    // takes about 0.16 s.
    currentView_ = currentView_ < targetView ? std::min(targetView, currentView_ + viewHeightSpeed * dt)
                                             : std::max(targetView, currentView_ - viewHeightSpeed * dt);
    if (FPCamera* cam = Camera()) {
        cam->SetViewHeight(currentView_);
        cam->SetBodyMotion(horizontalSpeed(), grounded);
    }
}

void PlayerBody::StepFootsteps(float distance) {
    // Compares speeds through distances. Update passes 0 in the air, so a landing also begins with
    // at most half a stride to go.
    if (distance <= kStillSpeed * engine::Time::deltaTime()) {
        // Standing still: the first step after starting comes after half a stride.
        strideLeft_ = std::min(strideLeft_, footstepStride * 0.5f);
        return;
    }
    strideLeft_ -= distance;
    if (strideLeft_ > 0.0f) return;
    // Adding the stride keeps the overshoot: with 0.05 m left and 0.1 m moved, the next step is
    // due after 1.75 m, so the rhythm doesn't depend on the frame rate. A move longer than a whole
    // stride still plays one step and starts a full stride again.
    strideLeft_ += footstepStride;
    if (strideLeft_ <= 0.0f) strideLeft_ = footstepStride;
    PlayFootstep();
}

void PlayerBody::PlayFootstep() {
    // The surface underfoot chooses the clips.
    SurfaceEffects& effects = SurfaceEffects::Get();
    Surface surface = effects.table().defaultSurface;
    engine::LayerMask mask = engine::Layers::CollisionMask(gameObject().layer());
    mask.value &= ~(1u << static_cast<unsigned>(gameObject().layer()));
    engine::RaycastHit hit;
    // Starts 0.3 m above the feet and reaches 0.5 m below them; when nothing is hit the table's
    // default surface stays.
    if (engine::Physics::Raycast(transform().position() + engine::Vec3(0.0f, 0.3f, 0.0f), engine::vec3::down, hit, 0.8f,
                                 mask, engine::QueryTriggerInteraction::Ignore))
        surface = effects.SurfaceOf(hit.collider());
    const auto& clips = effects.table().Footsteps(surface);
    // Counted before the clip is looked up, so silent steps count too.
    ++footsteps_;
    if (clips.empty()) return;
    const std::string& name = clips[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(clips.size())))];
    lastFootstep_ = name;
    engine::AudioClipPtr clip = engine::AudioClips::Main().Get(name);
    if (!clip) {
        // The insert succeeds once per name, which limits the log to one warning for each missing
        // clip.
        if (missingClips_.insert(name).second)
            engine::log::Warn("PlayerBody: no sound clip '{}' for footsteps; steps play silently", name);
        return;
    }
    if (engine::AudioSource* source = audio_.Get())
        source->PlayOneShot(clip, isCrouching() ? crouchFootstepVolume : footstepVolume);
}

}  // namespace framework
