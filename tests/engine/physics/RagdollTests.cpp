// A ragdoll of five parts: kinematic and following its bones until enabled, then falling
// as one jointed body that can be pushed.

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Ragdoll.h"

#include "PhysicsScene.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::CharacterJoint;
using engine::GameObject;
using engine::Rigidbody;
using engine::Vec3;

// Checks a jointed ragdoll from kinematic parts that follow their bones to falling bodies and
// back. The fixture builds the character from nested objects, with each part placed relative to
// its parent, and keeps pointers to the joints it makes. Parts must exist before they are joined,
// since a joint takes the rigid body of the object it connects to. RememberPivots has to run
// before WorstJointGap, which reads the stored pivots by the same index as the joints. The tests
// step the world and read transforms, joint state and ray hits.
class RagdollTest : public ::testing::Test {
protected:
    /// A part: a child object with a rigid body and a capsule along y.
    GameObject& Part(const char* name, GameObject& parent, const Vec3& localPosition, float radius, float height) {
        GameObject& go = GameObject::Create(name);
        go.SetLayer(10);
        // Parenting comes first, so that the position set next is read in the parent's space.
        go.transform().SetParent(&parent.transform(), false);
        go.transform().SetLocalPosition(localPosition);
        auto& capsule = go.AddComponent<engine::CapsuleCollider>();
        capsule.SetRadius(radius);
        capsule.SetHeight(height);
        go.AddComponent<Rigidbody>().SetMass(5.0f);
        return go;
    }
    void Join(GameObject& part, GameObject& to, const Vec3& anchor, engine::JointKind kind) {
        auto& joint = part.AddComponent<CharacterJoint>();
        joint.connectedBody = to.GetComponent<Rigidbody>();
        joint.anchor = anchor;
        joint.kind = kind;
        joints.push_back(&joint);
    }
    /// Builds the character standing at `feet`, inactive while it is put together.
    GameObject& Character(const Vec3& feet) {
        GameObject& root = GameObject::Create("Enemy");
        // The root stays inactive until bodies, joints and the Ragdoll component are in place, so
        // activation finds the whole hierarchy ready to attach its joints.
        root.SetActive(false);
        root.transform().SetPosition(feet);
        GameObject& pelvis = Part("Pelvis", root, Vec3(0, 1.0f, 0), 0.15f, 0.4f);
        GameObject& spine = Part("Spine", pelvis, Vec3(0, 0.45f, 0), 0.15f, 0.5f);
        // Offsets add up down the chain: the head stands at 1.0 + 0.45 + 0.45 = 1.9 above the
        // feet, the height the tests look for.
        GameObject& head = Part("Head", spine, Vec3(0, 0.45f, 0), 0.12f, 0.24f);
        GameObject& legL = Part("LegL", pelvis, Vec3(-0.12f, -0.55f, 0), 0.08f, 0.8f);
        GameObject& legR = Part("LegR", pelvis, Vec3(0.12f, -0.55f, 0), 0.08f, 0.8f);
        Join(spine, pelvis, Vec3(0, -0.22f, 0), engine::JointKind::ConeTwist);
        Join(head, spine, Vec3(0, -0.17f, 0), engine::JointKind::ConeTwist);
        // The leg's centre is at 1.0 - 0.55 = 0.45, so an anchor 0.4 above it puts the hip pivot
        // at 0.85.
        Join(legL, pelvis, Vec3(0, 0.4f, 0), engine::JointKind::Hinge);
        Join(legR, pelvis, Vec3(0, 0.4f, 0), engine::JointKind::Hinge);
        root.AddComponent<engine::Ragdoll>();
        root.SetActive(true);
        return root;
    }
    /// Where each joint's pivot sits in its connected body's space, to see later whether the
    /// two halves of every joint still meet.
    void RememberPivots() {
        pivots.clear();
        for (CharacterJoint* j : joints) {
            pivots.push_back(j->connectedBody->transform().InverseTransformPoint(j->worldAnchor()));
        }
    }
    // Returns the largest distance between a joint's anchor and its stored pivot, carried back to
    // world space by the connected body's current pose. With no joints it is 0.
    float WorstJointGap() const {
        float worst = 0.0f;
        for (size_t i = 0; i < joints.size(); ++i) {
            const Vec3 fromB = joints[i]->connectedBody->transform().TransformPoint(pivots[i]);
            worst = std::max(worst, engine::Distance(joints[i]->worldAnchor(), fromB));
        }
        return worst;
    }

    engine::World world;
    std::vector<CharacterJoint*> joints;
    std::vector<Vec3> pivots;
};

TEST_F(RagdollTest, UntilEnabledThePartsFollowTheirBones) {
    physics_test::Floor();
    GameObject& enemy = Character(Vec3(0, 0, 0));
    auto& ragdoll = *enemy.GetComponent<engine::Ragdoll>();
    ASSERT_EQ(ragdoll.bodies().size(), 5u);
    for (CharacterJoint* j : joints) EXPECT_TRUE(j->isAttached());
    // Thirty frames without a fall show that gravity does not move the parts while the ragdoll is
    // off.
    world.StepFrames(30);
    engine::Transform* headBone = enemy.transform().Find("Pelvis/Spine/Head");
    ASSERT_NE(headBone, nullptr);
    GameObject* head = &headBone->gameObject();
    ASSERT_NE(head, nullptr);
    EXPECT_NEAR(head->transform().position().y, 1.9f, 1e-4f);

    // The animation moves the character: the parts go with it, and so do the queries.
    enemy.transform().SetPosition(Vec3(4, 0, 0));
    world.StepFrames(1);
    EXPECT_NEAR(head->transform().position().x, 4.0f, 1e-4f);
    engine::RaycastHit hit;
    // At head height the ray meets the head's 0.12 radius near z = -0.12, about 2.88 from its
    // start.
    ASSERT_TRUE(engine::Physics::Raycast(Vec3(4, 1.9f, -3), Vec3(0, 0, 1), hit, 10.0f));
    EXPECT_EQ(hit.gameObject(), head);
    EXPECT_EQ(hit.root(), &enemy.transform());
}

TEST_F(RagdollTest, EnabledItFallsToTheFloorAndStaysInOnePiece) {
    physics_test::Floor();
    GameObject& enemy = Character(Vec3(0, 0, 0));
    RememberPivots();
    EXPECT_LT(WorstJointGap(), 1e-4f);
    auto& ragdoll = *enemy.GetComponent<engine::Ragdoll>();
    ragdoll.SetRagdollEnabled(true);
    // A shot in the back of the head.
    Rigidbody* head = enemy.transform().Find("Pelvis/Spine/Head")->gameObject().GetComponent<Rigidbody>();
    head->AddForceAtPosition(Vec3(0, 0, 40), Vec3(0, 1.92f, 0), engine::ForceMode::Impulse);

    float worstGap = 0.0f;
    for (int i = 0; i < 240; ++i) {
        world.StepFrames(1);
        worstGap = std::max(worstGap, WorstJointGap());
    }
    EXPECT_LT(worstGap, 0.05f);
    // It fell: the head is near the floor, pushed forward, and nothing went through the floor.
    EXPECT_LT(head->transform().position().y, 0.6f);
    EXPECT_GT(head->transform().position().z, 0.3f);
    // Four seconds after the shot it lies still, at rest in the simulation.
    for (const auto& ref : ragdoll.bodies()) {
        EXPECT_GT(ref->transform().position().y, -0.05f) << ref->gameObject().name();
        EXPECT_TRUE(ref->IsSleeping()) << ref->gameObject().name();
    }
}

TEST_F(RagdollTest, DisablingTheRagdollMakesThePartsFollowTheBonesAgain) {
    GameObject& enemy = Character(Vec3(0, 5, 0));
    auto& ragdoll = *enemy.GetComponent<engine::Ragdoll>();
    ragdoll.SetRagdollEnabled(true);
    world.StepFrames(10);
    engine::Transform& pelvis = *enemy.transform().Find("Pelvis");
    EXPECT_LT(pelvis.position().y, 6.0f);
    ragdoll.SetRagdollEnabled(false);
    // The fall changed the pelvis's own transform, so the standing pose is put back here; with the
    // root at 5 it must then hold at 5 + 1 = 6.
    pelvis.SetLocalPosition(Vec3(0, 1.0f, 0));
    pelvis.SetLocalRotation(engine::QuatIdentity());
    world.StepFrames(10);
    EXPECT_NEAR(pelvis.position().y, 6.0f, 1e-4f);
    for (const auto& ref : ragdoll.bodies()) EXPECT_TRUE(ref->isKinematic());
}

TEST_F(RagdollTest, ARecycledCharacterRejoinsItsJointsInTheNewPose) {
    GameObject& enemy = Character(Vec3(0, 0, 0));
    enemy.SetActive(false);
    for (CharacterJoint* j : joints) EXPECT_FALSE(j->isAttached());
    EXPECT_EQ(engine::PhysicsWorld::Find()->bodyCount(), 0u);
    EXPECT_EQ(engine::PhysicsWorld::Find()->ownObjectCount(), 0u);
    enemy.transform().SetPosition(Vec3(10, 0, 0));
    enemy.SetActive(true);
    for (CharacterJoint* j : joints) EXPECT_TRUE(j->isAttached());
    EXPECT_FALSE(enemy.GetComponent<engine::Ragdoll>()->ragdollEnabled());
    RememberPivots();
    EXPECT_LT(WorstJointGap(), 1e-4f);
}

}  // namespace
