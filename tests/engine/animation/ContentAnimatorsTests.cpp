// The game's animator controllers in content/animators: they read cleanly and carry the
// parameters, states and events the game's components use.

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorControllers.h"
#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "support/ContentDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Type = engine::AnimatorParameterType;

// AnimatorControllers holds its registry in static state, so the fixture clears it before and
// after each test to keep controllers from leaking between tests. The world member lives as long
// as the test body, which creates objects without naming a world.
class ContentAnimatorsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::AnimatorControllers::Clear();
        engine::AnimatorControllers::SetFolder(testsupport::ContentDir() / "animators");
    }
    void TearDown() override { engine::AnimatorControllers::Clear(); }

    engine::World world;
};

TEST_F(ContentAnimatorsTest, EveryControllerReadsWithoutAWarning) {
    engine::log::Capture capture;
    // The count is exact, so adding a controller to the folder or removing one means changing the
    // 4.
    EXPECT_EQ(engine::AnimatorControllers::LoadAll(), 4);
    // Each captured line becomes a failure of its own, so one run lists them all.
    for (const std::string& line : capture.Lines()) ADD_FAILURE() << line;
}

TEST_F(ContentAnimatorsTest, ControllersHaveTheParametersTheGameSets) {
    struct Case {
        const char* controller;
        const char* parameter;
        Type type;
    };
    const Case cases[] = {
        {"Soldier", "Forwards", Type::Float},   {"Soldier", "Moving", Type::Bool},
        {"Soldier", "Crouching", Type::Bool},   {"Soldier", "WeaponID", Type::Int},
        {"Soldier", "MoveStyleID", Type::Int},  {"Soldier", "Reload", Type::Trigger},
        {"Soldier", "Fire", Type::Trigger},     {"Soldier", "Damage", Type::Trigger},
        {"Zombie", "Forwards", Type::Float},    {"Zombie", "Shoot", Type::Trigger},
        {"Zombie", "Damage", Type::Trigger},    {"HomeNPC", "IsRun", Type::Bool},
        {"HomeNPC", "IsDance", Type::Bool},     {"LoadingTarget", "StandDie", Type::Bool},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.controller << "." << c.parameter);
        auto controller = engine::AnimatorControllers::Find(c.controller);
        ASSERT_NE(controller, nullptr);
        // Parameters are found by the hash of their name. A negative index means not found, and
        // the assertion ends the test before that index can reach the parameters array.
        const int i = controller->FindParameter(engine::AnimatorStringToHash(c.parameter));
        ASSERT_GE(i, 0);
        EXPECT_EQ(controller->parameters[i].type, c.type);
    }
}

// Receives the clip's events through the Messages table, which ties an event name to a method.
// Play_attack1Sound is recorded as "Sound", so the test below expects the strings pushed here, not
// the event names.
class AttackProbe final : public engine::Component {
    ORLO_COMPONENT(AttackProbe)
public:
    std::vector<std::string> calls;
    void Attack() { calls.push_back("Attack"); }
    void Sound() { calls.push_back("Sound"); }
    static constexpr auto Messages = engine::MessageList{
        engine::Message{"Attack", &AttackProbe::Attack},
        engine::Message{"Play_attack1Sound", &AttackProbe::Sound},
    };
};
ORLO_DEFINE_COMPONENT(AttackProbe)

TEST_F(ContentAnimatorsTest, ZombieAttackClipFiresItsProjectileEventOncePerAttack) {
    auto& go = engine::GameObject::Create("Zombie");
    auto& probe = go.AddComponent<AttackProbe>();
    auto& animator = go.AddComponent<engine::Animator>();
    animator.SetController("Zombie");
    animator.SetTrigger("Shoot");
    // Ninety frames at 60 per second are 1.5 s, enough for the attack to end and the state to
    // return to Forwards. The list is compared whole and in order, so a repeated event in that
    // time fails the test.
    world.StepFrames(90);
    EXPECT_EQ(probe.calls, (std::vector<std::string>{"Sound", "Attack"}));
    EXPECT_TRUE(animator.IsInState("Forwards"));
}

TEST_F(ContentAnimatorsTest, SoldierFiresCrouchedOrStandingAndReturnsToItsPosture) {
    auto& go = engine::GameObject::Create("Soldier");
    auto& animator = go.AddComponent<engine::Animator>();
    animator.SetController("Soldier");
    animator.SetBool("Crouching", true);
    world.StepFrames(20);
    EXPECT_TRUE(animator.IsInState("Crouch"));
    animator.SetTrigger("Fire");
    // One step must be enough for the trigger to pick the firing state. The posture decides which:
    // CrouchFire here, Fire once Crouching is cleared below.
    world.Step(1.0f / 60);
    EXPECT_TRUE(animator.IsInState("CrouchFire"));
    world.StepFrames(30);
    EXPECT_TRUE(animator.IsInState("Crouch"));
    animator.SetBool("Crouching", false);
    animator.SetBool("Moving", true);
    world.StepFrames(20);
    EXPECT_TRUE(animator.IsInState("Forwards"));
    animator.SetTrigger("Fire");
    world.Step(1.0f / 60);
    EXPECT_TRUE(animator.IsInState("Fire"));
}

}  // namespace
