// The body-part relay of damage messages.

#include "game/combat/QX_DamageTransfer.h"

#include "engine/core/Log.h"

#include "CombatFixture.h"

namespace {

using combat_test::DamageProbe;
using engine::GameObject;
using game::QX_DamageTransfer;

// Sends damage messages to a relay on one object and reads what a probe on another object
// receives. The relay's target is set by hand in each test, and messages arrive at once, so no
// frame is stepped.
class QX_DamageTransferTest : public combat_test::CombatTest {};

TEST_F(QX_DamageTransferTest, ForwardsDamageAndHeadShotWithTheAmountReceived) {
    GameObject& keeper = GameObject::Create("Keeper");
    auto& probe = keeper.AddComponent<DamageProbe>();
    GameObject& arm = GameObject::Create("Arm");
    arm.AddComponent<QX_DamageTransfer>().TargetObject = &keeper;
    arm.SendMessage("Damage", 12.5f);
    arm.SendMessage("HeadShot", 1000);  // a whole number arrives as a float
    EXPECT_EQ(probe.damages, std::vector<float>{12.5f});
    EXPECT_EQ(probe.headShots, std::vector<float>{1000.0f});
}

// Disabling has to stop the forwarding itself, since SendMessage can still reach a component that
// is switched off.
TEST_F(QX_DamageTransferTest, ADisabledRelayPassesNothingOn) {
    GameObject& keeper = GameObject::Create("Keeper");
    auto& probe = keeper.AddComponent<DamageProbe>();
    GameObject& arm = GameObject::Create("Arm");
    auto& relay = arm.AddComponent<QX_DamageTransfer>();
    relay.TargetObject = &keeper;
    relay.SetEnabled(false);
    arm.SendMessage("Damage", 5.0f);
    arm.SendMessage("HeadShot", 5.0f);
    EXPECT_TRUE(probe.damages.empty());
    EXPECT_TRUE(probe.headShots.empty());
}

TEST_F(QX_DamageTransferTest, AMissingTargetIsLoggedAndARelayLoopIsCut) {
    GameObject& arm = GameObject::Create("Arm");
    auto& relay = arm.AddComponent<QX_DamageTransfer>();
    {
        engine::log::Capture log;
        // Called directly with no target set: the relay logs and returns.
        relay.Damage(3.0f);
        EXPECT_TRUE(log.Contains("There is no TargeObject!"));
    }
    // Two relays pointing at each other (bad scene data) pass one message round once.
    GameObject& leg = GameObject::Create("Leg");
    leg.AddComponent<QX_DamageTransfer>().TargetObject = &arm;
    auto& probe = leg.AddComponent<DamageProbe>();
    // Closes the loop. The arm passes 4 to the leg, whose probe records it; the leg's relay passes
    // it back to the arm, which logs and stops. Without that cut the two would call each other
    // until the stack ran out.
    relay.TargetObject = &leg;
    engine::log::Capture log;
    arm.SendMessage("Damage", 4.0f);
    EXPECT_EQ(probe.damages, std::vector<float>{4.0f});
    EXPECT_TRUE(log.Contains("leads back here"));
}

}  // namespace
