/*
 * Turns an Animator's state into limb placements every frame. LateUpdate finds the animator, has
 * AmountsFor translate the current state (and the next one during a transition) into Amounts,
 * blends the two, and converts the result into angles. Each limb is then written as its captured
 * rest placement plus a turn and an offset, so nothing builds up from frame to frame. The rest
 * placement is captured once, so it has to be taken before the first pose is written.
 */
#include "engine/render/ProceduralPose.h"

#include "engine/animation/Animator.h"
#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"

#include <algorithm>
#include <cmath>

namespace engine {

ORLO_DEFINE_COMPONENT(ProceduralPose)

namespace {

constexpr float kTwoPi = 6.2831853f;

bool Listed(const std::vector<std::string>& names, std::string_view state) {
    return std::find(names.begin(), names.end(), state) != names.end();
}

/// Turning about a limb's own x axis: positive swings a hanging limb forward (+z).
Quat Pitch(float degrees) { return AngleAxis(-degrees, vec3::right); }

}  // namespace

Animator* ProceduralPose::ResolvedAnimator() const {
    if (Animator* a = animator.Get()) return a;
    const uint64_t version = transform().treeVersion();
    // A failed search is remembered too, so an object without an animator does not search the
    // hierarchy again until treeVersion changes. `foundAtVersion_` starts at UINT64_MAX to make
    // the first call search.
    if (version == foundAtVersion_) {
        // A handle that reads null now (its object was reissued by a pool) means search again.
        if (!foundSome_) return nullptr;
        if (Animator* a = found_.Get()) return a;
    }
    Animator* a = GetComponent<Animator>();
    if (!a) a = gameObject().GetComponentInChildren<Animator>();
    if (!a) a = gameObject().GetComponentInParent<Animator>();
    found_ = a;
    foundSome_ = a != nullptr;
    foundAtVersion_ = version;
    return a;
}

void ProceduralPose::CaptureRest() {
    // The order must match the Limb enum, because LateUpdate picks entries of `rest_` by those
    // constants.
    const Ref<GameObject>* limbs[kLimbCount] = {&body, &head, &leftArm, &rightArm, &leftLeg, &rightLeg};
    for (int i = 0; i < kLimbCount; ++i) {
        GameObject* go = limbs[i]->Get();
        // An unassigned limb keeps a null transform, which LateUpdate takes as a sign to skip it.
        rest_[i] = Rest{};
        if (!go) continue;
        rest_[i].transform = &go->transform();
        rest_[i].position = go->transform().localPosition();
        rest_[i].rotation = go->transform().localRotation();
    }
    captured_ = true;
}

void ProceduralPose::Start() {
    if (!captured_) CaptureRest();
}

ProceduralPose::Amounts ProceduralPose::AmountsFor(const AnimatorStateInfo& s) const {
    Amounts a;
    if (s.name.empty()) return a;
    const float phase = s.Phase();
    a.phase = phase;
    // The lists are tested independently, so one state can set several amounts: by default
    // "CrouchFire" both crouches and fires.
    if (Listed(walkStates, s.name)) a.walk = 1.0f;
    if (Listed(crouchStates, s.name)) a.crouch = 1.0f;
    // Recoil kicks at the start of the clip and settles; a flinch and a dip rise and fall.
    if (Listed(fireStates, s.name)) a.fire = std::pow(1.0f - phase, 3.0f);
    // Half a sine wave: 0 at phase 0, 1 at 0.5 and back to about 0 at 1, so the flinch leaves no
    // jump at the end of the clip.
    if (Listed(hitStates, s.name)) a.hit = std::sin(phase * 3.14159265f);
    if (Listed(reloadStates, s.name)) a.reload = std::sin(phase * 3.14159265f);
    return a;
}

void ProceduralPose::LateUpdate() {
    Animator* anim = ResolvedAnimator();
    if (!anim || !anim->isActiveAndEnabled()) return;
    // Covers a LateUpdate that comes before Start; capturing after a pose was written would take
    // that pose for the rest.
    if (!captured_) CaptureRest();

    Amounts a = AmountsFor(anim->GetCurrentAnimatorStateInfo());
    if (anim->IsInTransition()) {
        const Amounts b = AmountsFor(anim->GetNextAnimatorStateInfo());
        const float w = anim->GetTransitionWeight();
        // For example, fire going from 1 to 0 gives 0.75 at weight 0.25.
        const auto mix = [w](float x, float y) { return x + (y - x) * w; };
        a.walk = mix(a.walk, b.walk);
        a.crouch = mix(a.crouch, b.crouch);
        a.fire = mix(a.fire, b.fire);
        a.hit = mix(a.hit, b.hit);
        a.reload = mix(a.reload, b.reload);
        // Phase is switched, not mixed, because it wraps: halfway between 0.9 and 0.1 would come
        // out as 0.5, the opposite point of the cycle.
        if (b.walk > 0.0f && a.walk > 0.0f && w > 0.5f) a.phase = b.phase;
    }

    float run = 0.0f;
    if (!runParameter.empty() && anim->HasParameter(runParameter))
        run = std::clamp(anim->GetFloat(runParameter), 0.0f, 1.0f);
    // With walkSwing 30 and runSwingScale 1.5, the stride is 30 degrees at run 0, 37.5 at 0.5 and
    // 45 at 1.
    const float stride = walkSwing * (1.0f + (runSwingScale - 1.0f) * run);
    // A whole number of sine cycles per clip makes the swing end where it began, so a looping clip
    // joins up. The legs take it with opposite signs, and each arm swings against the leg on its
    // own side.
    const float swing = std::sin(a.phase * kTwoPi * float(std::max(stepsPerClip, 1))) * stride * a.walk;
    const float legBend = crouchBend * a.crouch;
    // The total is split evenly between body and head: hunch 0 and a full hit of 14 give -14, so
    // -7 each.
    const float lean = hunch - hitFlinch * a.hit;
    const float armPitch = armsForward + recoilAngle * a.fire - reloadDip * a.reload;
    const float armWalk = armsForward > 45.0f ? 0.25f : 1.0f;  // arms holding something swing less

    const auto set = [&](int limb, const Quat& turn, const Vec3& offset) {
        Transform* t = rest_[limb].transform.Get();
        if (!t) return;
        // Multiplying on the right applies the turn in the limb's own rest axes, so a limb that is
        // rotated at rest still bends about its own x axis.
        t->SetLocalRotation(rest_[limb].rotation * turn);
        t->SetLocalPosition(rest_[limb].position + offset);
    };
    set(kBody, Pitch(lean * 0.5f), Vec3(0.0f, -crouchDepth * a.crouch, -0.05f * a.fire));
    set(kHead, Pitch(lean * 0.5f), vec3::zero);
    set(kLeftLeg, Pitch(swing + legBend), vec3::zero);
    set(kRightLeg, Pitch(-swing + legBend), vec3::zero);
    set(kLeftArm, Pitch(armPitch - swing * armSwing * armWalk), vec3::zero);
    set(kRightArm, Pitch(armPitch + swing * armSwing * armWalk), vec3::zero);
}

}  // namespace engine
