#pragma once
// Poses a character built from boxes by turning its limb objects from its Animator's state:
// a walk cycle (legs and arms swinging with the clip's phase), crouching (body lowered, legs
// bent), fire recoil, a flinch when hit, a reload dip, and for zombies arms held forward and
// a hunch. Each limb object turns about its own origin, so put it at the joint (shoulder,
// hip) with its boxes below it. Runs after every Update (LateUpdate), from the limbs' rest
// placement, and cross-fades with the animator. It stops posing while the animator is off
// (a ragdoll has taken over the limbs).
//
// The state names that mean walking, crouching, firing, being hit and reloading are fields,
// so each controller's names can be matched.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <string>
#include <vector>

namespace engine {

class Animator;
class GameObject;
struct AnimatorStateInfo;

class ProceduralPose final : public Component {
    ORLO_COMPONENT(ProceduralPose)
public:
    /// The animator read; empty: the first one on this object, below it or above it.
    Ref<Animator> animator;
    /// Limb objects (each optional).
    Ref<GameObject> body;
    Ref<GameObject> head;
    Ref<GameObject> leftArm;
    Ref<GameObject> rightArm;
    Ref<GameObject> leftLeg;
    Ref<GameObject> rightLeg;

    /// Leg swing of the walk cycle either way, degrees. [Limit: 0..90]
    float walkSwing = 30.0f;
    /// Float parameter of the animator from 0 (walk) to 1 (run), if it has one.
    std::string runParameter = "Forwards";
    /// Leg swing at a full run as a multiple of walkSwing. [Limit: 1..3]
    float runSwingScale = 1.5f;
    /// Arm swing as a share of the leg swing. [Limit: 0..2]
    float armSwing = 0.5f;
    /// Steps (leg cycles) per pass of the walk clip. [Limit: 1..8]
    int stepsPerClip = 1;
    /// How far the body sinks when crouching, metres. [Limit: >= 0]
    float crouchDepth = 0.45f;
    /// Forward bend of the legs when crouching, degrees. [Limit: 0..120]
    float crouchBend = 55.0f;
    /// Upward kick of the arms at a shot, degrees. [Limit: 0..45]
    float recoilAngle = 10.0f;
    /// Backward lean of body and head when hit, degrees. [Limit: 0..60]
    float hitFlinch = 14.0f;
    /// Downward dip of the arms while reloading, degrees. [Limit: 0..90]
    float reloadDip = 30.0f;
    /// Arms held forward at rest (a gun in the hands, or a zombie's reach), degrees. [Limit: 0..120]
    float armsForward = 0.0f;
    /// Forward lean of the body at rest (zombies hunch), degrees. [Limit: -45..60]
    float hunch = 0.0f;

    std::vector<std::string> walkStates{"Forwards", "CrouchForwards", "Walk", "Run"};
    std::vector<std::string> crouchStates{"Crouch", "CrouchForwards", "CrouchFire"};
    std::vector<std::string> fireStates{"Fire", "CrouchFire", "Attack", "Shoot"};
    std::vector<std::string> hitStates{"Damage", "Hit"};
    std::vector<std::string> reloadStates{"Reload"};

    /// The animator in use now, or null.
    Animator* ResolvedAnimator() const;

    void Start() override;
    void LateUpdate() override;

    static constexpr auto Fields = FieldList{
        Field{"animator", &ProceduralPose::animator},
        Field{"body", &ProceduralPose::body},
        Field{"head", &ProceduralPose::head},
        Field{"leftArm", &ProceduralPose::leftArm},
        Field{"rightArm", &ProceduralPose::rightArm},
        Field{"leftLeg", &ProceduralPose::leftLeg},
        Field{"rightLeg", &ProceduralPose::rightLeg},
        Field{"walkSwing", &ProceduralPose::walkSwing, Min{0.0f}, Max{90.0f}},
        Field{"runParameter", &ProceduralPose::runParameter},
        Field{"runSwingScale", &ProceduralPose::runSwingScale, Min{1.0f}, Max{3.0f}},
        Field{"armSwing", &ProceduralPose::armSwing, Min{0.0f}, Max{2.0f}},
        Field{"stepsPerClip", &ProceduralPose::stepsPerClip, Min{1}, Max{8}},
        Field{"crouchDepth", &ProceduralPose::crouchDepth, Min{0.0f}},
        Field{"crouchBend", &ProceduralPose::crouchBend, Min{0.0f}, Max{120.0f}},
        Field{"recoilAngle", &ProceduralPose::recoilAngle, Min{0.0f}, Max{45.0f}},
        Field{"hitFlinch", &ProceduralPose::hitFlinch, Min{0.0f}, Max{60.0f}},
        Field{"reloadDip", &ProceduralPose::reloadDip, Min{0.0f}, Max{90.0f}},
        Field{"armsForward", &ProceduralPose::armsForward, Min{0.0f}, Max{120.0f}},
        Field{"hunch", &ProceduralPose::hunch, Min{-45.0f}, Max{60.0f}},
        Field{"walkStates", &ProceduralPose::walkStates},
        Field{"crouchStates", &ProceduralPose::crouchStates},
        Field{"fireStates", &ProceduralPose::fireStates},
        Field{"hitStates", &ProceduralPose::hitStates},
        Field{"reloadStates", &ProceduralPose::reloadStates},
    };

    /// Pose amounts of one animator state (0..1 each; phase 0..1).
    struct Amounts {
        float walk = 0, phase = 0, crouch = 0, fire = 0, hit = 0, reload = 0;
    };
    /// What a state asks of the limbs.
    Amounts AmountsFor(const AnimatorStateInfo& state) const;

private:
    enum Limb { kBody, kHead, kLeftArm, kRightArm, kLeftLeg, kRightLeg, kLimbCount };
    struct Rest {
        Ref<Transform> transform;
        Vec3 position{0.0f};
        Quat rotation = QuatIdentity();
    };
    void CaptureRest();
    Rest rest_[kLimbCount];
    bool captured_ = false;
    // The animator found by the search through the hierarchy, kept while the hierarchy stays
    // as it was (Transform::treeVersion) and the animator lives.
    mutable Ref<Animator> found_;
    mutable bool foundSome_ = false;
    mutable uint64_t foundAtVersion_ = UINT64_MAX;
};

}  // namespace engine
