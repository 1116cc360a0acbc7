// Box-built characters posed from their animator: walk cycle, crouch, recoil, and the ragdoll
// taking over.

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorControllers.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/ProceduralPose.h"
#include "support/ContentDir.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

/// Signed forward swing of a hanging limb, degrees (positive: forward).
float Swing(const Transform& limb) {
    // Turns the rest direction by the limb's own rotation and measures it in the y-z plane. An
    // unturned limb points to (0, -1, 0) and gives atan2(0, 1) = 0 degrees; one pointing to (0, 0,
    // 1) gives 90. The parent's rotation does not count.
    const Vec3 down = limb.localRotation() * vec3::down;
    return std::atan2(down.z, -down.y) * kRad2Deg;
}

// Builds a soldier from empty objects: an animator and a pose on the root, and limbs that carry no
// mesh, since the tests read just their transforms. A test sets animator parameters, steps frames
// and looks at what the pose did to the limbs.
class RenderPose : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before SetController asks for a controller by name, and cleared again in TearDown so
        // it does not carry over to other tests.
        AnimatorControllers::SetFolder(testsupport::ContentDir() / "animators");
        GameObject& root = GameObject::Create("Soldier");
        animator_ = &root.AddComponent<Animator>();
        animator_->SetController("Soldier");
        // Parents the limb first and then sets its local position, so `at` is an offset from the
        // parent.
        const auto limb = [&](const char* name, Vec3 at, Transform* parent) -> GameObject& {
            GameObject& go = GameObject::Create(name);
            go.transform().SetParent(parent, false);
            go.transform().SetLocalPosition(at);
            return go;
        };
        GameObject& body = limb("Body", {0, 1.0f, 0}, &root.transform());
        pose_ = &root.AddComponent<ProceduralPose>();
        pose_->body = &body;
        // The legs hang from the root and not from the body, so lowering the body in a crouch does
        // not carry them along.
        pose_->leftLeg = &limb("LegL", {-0.15f, 1.0f, 0}, &root.transform());
        pose_->rightLeg = &limb("LegR", {0.15f, 1.0f, 0}, &root.transform());
        // The arms hang from the body: 1.0 + 0.45 puts the shoulders 1.45 above the root, and they
        // follow the body down.
        pose_->leftArm = &limb("ArmL", {-0.3f, 0.45f, 0}, &body.transform());
        pose_->rightArm = &limb("ArmR", {0.3f, 0.45f, 0}, &body.transform());
        // One frame lets the animator and the pose run before a test reads them.
        world_.StepFrames(1);
    }
    void TearDown() override { AnimatorControllers::Clear(); }

    World world_;
    Animator* animator_ = nullptr;
    ProceduralPose* pose_ = nullptr;
};

TEST_F(RenderPose, WalkingSwingsTheLegsOppositeEachOther) {
    ASSERT_TRUE(animator_->IsInState("Idle"));
    EXPECT_NEAR(Swing(pose_->leftLeg->transform()), 0.0f, 0.01f) << "standing still";
    animator_->SetBool("Moving", true);
    float lo = 0, hi = 0;
    for (int f = 0; f < 60; ++f) {
        world_.StepFrames(1);
        // Frames before the walk state is reached say nothing about the stride.
        if (!animator_->IsInState("Forwards")) continue;
        const float l = Swing(pose_->leftLeg->transform()), r = Swing(pose_->rightLeg->transform());
        // The legs mirror each other exactly in the settled state; during a transition the pose is
        // still changing over, so the comparison is left out.
        if (!animator_->IsInTransition()) {
            EXPECT_NEAR(l, -r, 0.01f);
        }
        lo = std::min(lo, l);
        hi = std::max(hi, l);
    }
    // Both directions must reach 80% of the set swing. If the walk state were never entered, lo
    // and hi would remain 0 and these checks would fail.
    EXPECT_GT(hi, pose_->walkSwing * 0.8f);
    EXPECT_LT(lo, -pose_->walkSwing * 0.8f);
    // Running (Forwards at 1) takes longer strides.
    animator_->SetFloat("Forwards", 1.0f);
    float runHi = 0;
    for (int f = 0; f < 60; ++f) {
        world_.StepFrames(1);
        runHi = std::max(runHi, Swing(pose_->leftLeg->transform()));
    }
    // Compared with the measured walking peak, so the test does not depend on a fixed running
    // angle.
    EXPECT_GT(runHi, hi * 1.3f);
}

TEST_F(RenderPose, CrouchingLowersTheBodyAndFiringKicksTheArmsUp) {
    animator_->SetBool("Crouching", true);
    // Gives the transition time to finish, so the depth and the bend can be compared with their
    // full values.
    world_.StepFrames(30);
    ASSERT_TRUE(animator_->IsInState("Crouch")) << animator_->GetCurrentStateName();
    // The body was built at a height of 1.0, from which the crouch depth is taken off.
    EXPECT_NEAR(pose_->body->transform().localPosition().y, 1.0f - pose_->crouchDepth, 0.01f);
    EXPECT_GT(Swing(pose_->leftLeg->transform()), pose_->crouchBend * 0.9f);

    animator_->SetBool("Crouching", false);
    world_.StepFrames(30);
    // The arm's angle just before the shot is the base, so the kick is measured as a difference.
    const float rest = Swing(pose_->rightArm->transform());
    animator_->SetTrigger("Fire");
    // Read soon after the trigger, while the fire state is still active; half the recoil angle is
    // enough to pass.
    world_.StepFrames(2);
    ASSERT_TRUE(animator_->IsInState("Fire"));
    EXPECT_GT(Swing(pose_->rightArm->transform()), rest + pose_->recoilAngle * 0.5f);
}

TEST_F(RenderPose, ARagdollTakesOverWhenTheAnimatorStops) {
    animator_->SetBool("Moving", true);
    world_.StepFrames(20);
    animator_->SetEnabled(false);
    // The physics now moves the limbs; the pose leaves them where they are put.
    pose_->leftLeg->transform().SetLocalRotation(AngleAxis(70.0f, vec3::forward));
    world_.StepFrames(5);
    // A dot product of 1 between unit quaternions means the same rotation. The leg was rolled
    // about the forward axis, which a walking swing does not do, so a pose still at work would
    // show.
    EXPECT_NEAR(glm::dot(pose_->leftLeg->transform().localRotation(), AngleAxis(70.0f, vec3::forward)), 1.0f, 1e-5f);
}

TEST_F(RenderPose, TheAnimatorReadFollowsChangesOfTheHierarchy) {
    // A look below the animated root finds the root's animator, until something nearer appears.
    GameObject& look = GameObject::Create("Look");
    look.transform().SetParent(&animator_->transform(), false);
    GameObject& part = GameObject::Create("Part");
    part.transform().SetParent(&look.transform(), false);
    // No limbs are assigned; the test looks just at which animator this pose picks.
    auto& pose = look.AddComponent<ProceduralPose>();
    world_.StepFrames(1);
    EXPECT_EQ(pose.ResolvedAnimator(), animator_);

    Animator& own = part.AddComponent<Animator>();
    // No frame is stepped between the change and the read, so the answer has to follow the
    // hierarchy at the moment of the call. An animator below takes precedence over the one above.
    EXPECT_EQ(pose.ResolvedAnimator(), &own) << "a new one below";
    part.SetActive(false);
    EXPECT_EQ(pose.ResolvedAnimator(), animator_) << "an inactive one below is skipped";
    part.SetActive(true);
    EXPECT_EQ(pose.ResolvedAnimator(), &own);
    part.transform().SetParent(nullptr);
    EXPECT_EQ(pose.ResolvedAnimator(), animator_) << "moved away";
    part.transform().SetParent(&look.transform());
    EXPECT_EQ(pose.ResolvedAnimator(), &own) << "and back";
    Destroy(&own);
    // The destroyed component is gone after the next frame, so a step is needed before looking
    // again.
    world_.StepFrames(1);
    EXPECT_EQ(pose.ResolvedAnimator(), animator_) << "removed";

    GameObject& other = GameObject::Create("Other");
    Animator& otherAnimator = other.AddComponent<Animator>();
    // The part moves along with its parent but has lost its animator, so the search finds the one
    // on the new body.
    look.transform().SetParent(&other.transform());
    EXPECT_EQ(pose.ResolvedAnimator(), &otherAnimator) << "the look moved to another body";
    Destroy(&otherAnimator);
    world_.StepFrames(1);
    EXPECT_EQ(pose.ResolvedAnimator(), nullptr) << "destroyed";
    other.transform().SetParent(&animator_->transform());
    // The search goes on past the direct parent: from the look to the other object, which has no
    // animator left, and then to the soldier's root.
    EXPECT_EQ(pose.ResolvedAnimator(), animator_) << "the body it is on went under an animated one";
}

}  // namespace
