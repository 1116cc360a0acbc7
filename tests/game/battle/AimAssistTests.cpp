// The touch aim assist: it slows the look only while the crosshair rests on a living enemy
// that no wall hides, and only with the setting on.

#include "../combat/CombatFixture.h"

#include "engine/render/Camera.h"
#include "game/battle/AimAssist.h"
#include "game/state/AimSettings.h"

namespace combat_test {
namespace {

using game::AimAssist;
using game::AimSettings;
using engine::Vec3;

class AimAssistTest : public CombatTest {};

// Each case has its own lane along z, set apart by x, so a ray straight ahead from x = 0, 5, -5 or
// 20 meets just the objects of that lane.
TEST_F(AimAssistTest, OnlyAnEnemyInTheOpenUnderTheCrosshairCounts) {
    Target(10.0f);
    Box("Fallen", Vec3(5, 0, 10), Vec3(1, 1, 1), engine::Layers::NameToLayer("Ragdoll"));
    // The crate at z = 6 stands between the start of the ray and the enemy at z = 10 in the same
    // lane, so this case fails if the nearest hit is not what decides.
    Box("Crate", Vec3(-5, 0, 6), Vec3(1, 3, 1), kMapMod);
    Box("Hidden", Vec3(-5, 0, 10), Vec3(1, 1, 1), kEnemy);
    Sync();
    struct Case { const char* what; Vec3 from; bool expected; };
    const Case cases[] = {{"an enemy ahead", Vec3(0, 0, 0), true},
                          {"a dead body (ragdoll layer)", Vec3(5, 0, 0), false},
                          {"an enemy behind a crate", Vec3(-5, 0, 0), false},
                          {"open air", Vec3(20, 0, 0), false}};
    for (const Case& c : cases) {
        EXPECT_EQ(AimAssist::EnemyUnderCrosshair(c.from, Vec3(0, 0, 1)), c.expected) << c.what;
    }
    // Back in the lane of the enemy that counted above, the start lies kRange + 1 from z = 10, so
    // distance is what changes the answer.
    EXPECT_FALSE(AimAssist::EnemyUnderCrosshair(Vec3(0, 0, 10.0f - AimAssist::kRange - 1.0f), Vec3(0, 0, 1)))
        << "beyond the reach";
}

TEST_F(AimAssistTest, TheLookSlowsOverAnEnemyOnlyWithTheSettingOn) {
    Target(10.0f);
    engine::GameObject& eye = engine::GameObject::Create("Eye");
    eye.SetTag("MainCamera");
    eye.AddComponent<engine::Camera>();
    Sync();
    // LookFactor takes no ray, so the view has to come from the scene; the test stops here if
    // another camera is the main one.
    ASSERT_EQ(engine::Camera::main(), eye.GetComponent<engine::Camera>());
    EXPECT_EQ(AimAssist::LookFactor(), 1.0f) << "off by default";
    AimSettings::Current().AimAssist = 1;
    EXPECT_EQ(AimAssist::LookFactor(), AimSettings::kAssistSlowdown);
    // The setting stays on while the eye moves to the empty lane, so the factor returns to 1
    // because of the view alone.
    eye.transform().SetPosition(Vec3(20, 0, 0));
    EXPECT_EQ(AimAssist::LookFactor(), 1.0f);
}

}  // namespace
}  // namespace combat_test
