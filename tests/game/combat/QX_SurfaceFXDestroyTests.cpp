// Surface effects live three seconds from each activation, then go back to the pool.

#include "game/combat/QX_SurfaceFXDestroy.h"

#include "game/common/QX_Utility.h"

#include "CombatFixture.h"

namespace {

using engine::GameObject;

// Spawns one pooled prefab twice through QX_Utility and steps the world past its lifetime each
// time, so the second round shows that the timer starts afresh on a reused object.
class QX_SurfaceFXDestroyTest : public combat_test::CombatTest {};

TEST_F(QX_SurfaceFXDestroyTest, ASurfaceEffectGoesBackToThePoolThreeSecondsAfterEachActivation) {
    auto& pool = Pool();
    GameObject& prefab = Template("FX_Spark");
    prefab.AddComponent<game::QX_SurfaceFXDestroy>();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(testing::Message() << "activation " << round + 1);
        GameObject* fx = game::QX_Utility::Instantiate(&prefab, engine::Vec3(0), engine::QuatIdentity(), nullptr);
        ASSERT_NE(fx, nullptr);
        world.StepFrames(175);  // 2.92 s
        EXPECT_TRUE(fx->activeSelf());
        // 182 frames in all, about 3.03 s, so the return has to fall between 2.92 s and 3.03 s.
        world.StepFrames(7);
        EXPECT_FALSE(fx->activeSelf());
        EXPECT_EQ(pool.AvailableCount("FX_Spark"), 1u);
    }
}

}  // namespace
