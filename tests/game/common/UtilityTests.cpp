// Name search, look-at angles, unique ids and the scene-surviving object.

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/common/QX_DontDestroy.h"
#include "game/common/QX_Utility.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using engine::GameObject;

// Checks the name search, look-at angles and unique ids of the utility classes, and the component
// that keeps one object across scenes. Tests that create objects or draw random ids make their own
// World first; the angle tests are pure arithmetic and need none. The used ids and their limit are
// static, so the id test clears and restores them around its work.
TEST(QX_UtilityTest, SubstringSearchSkipsInactiveUnlessAsked) {
    engine::World world;
    auto& root = GameObject::Create("Player");
    auto& arm = GameObject::Create("Arm");
    auto& gun = GameObject::Create("M4A1_Gun");
    arm.transform().SetParent(&root.transform());
    gun.transform().SetParent(&arm.transform());

    using U = game::QX_Utility;
    // The third argument admits inactive objects, the fourth accepts part of a name; case is
    // ignored either way.
    EXPECT_EQ(U::GetTransformByNameInChildren(&root.transform(), "gun", false, true), &gun.transform());
    EXPECT_EQ(U::GetTransformByNameInChildren(&root.transform(), "gun", false, false), nullptr);
    EXPECT_EQ(U::GetTransformByNameInChildren(&root.transform(), "m4a1_gun", false, false), &gun.transform());
    EXPECT_EQ(U::GetTransformByNameInChildren(&root.transform(), "player", true, false), nullptr);  // never the root
    gun.SetActive(false);
    EXPECT_EQ(U::GetTransformByNameInChildren(&root.transform(), "gun", false, true), nullptr);
    EXPECT_EQ(U::GetTransformByNameInChildren(&root.transform(), "gun", true, true), &gun.transform());
}

TEST(QX_3DUtilityTest, LookAtAngleIsSignedByTheSideOfTheTarget) {
    struct Case {
        engine::Vec3 to;
        float expected;
    };
    // Positive is to the right of the forward +z, negative to the left; a target at the origin
    // gives 0, and one straight behind gives +180.
    const Case cases[] = {{{1, 0, 1}, 45.0f}, {{-1, 0, 1}, -45.0f}, {{0, 0, 0}, 0.0f}, {{0, 0, -5}, 180.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.to.x << "," << c.to.z);
        EXPECT_NEAR(game::QX_3DUtility::LookAtAngle({0, 0, 0}, {0, 0, 1}, c.to), c.expected, 1e-3f);
    }
    // Heights are dropped: the offset (1, -8, 1) counts as (1, 0, 1), hence 45.
    EXPECT_NEAR(game::QX_3DUtility::LookAtAngleHorizontal({0, 5, 0}, {0, 0, 1}, {1, -3, 1}), 45.0f, 1e-3f);
}

TEST(QX_UtilityTest, LookAtEulerIsInZeroTo360) {
    const engine::Vec3 e = game::QX_Utility::GetLookAtEuler({0, 0, 0}, {-1, 0, 0});
    // A target on -x lies at -90 degrees, given as 360 - 90 = 270.
    EXPECT_NEAR(e.y, 270.0f, 1e-3f);
    EXPECT_GE(e.x, 0.0f);
    EXPECT_LT(e.x, 360.0f);
}

TEST(QX_UtilityTest, UniqueIdsDoNotRepeatAndTheFullSetIsClearedWithAWarning) {
    engine::World world({.seed = 3});
    game::QX_Utility::ClearUniqueIDs();
    std::set<int> seen;
    for (int i = 0; i < 1000; ++i) {
        const int id = game::QX_Utility::UniqueID();
        EXPECT_GE(id, 0);
        EXPECT_LE(id, 999999999);
        EXPECT_TRUE(seen.insert(id).second);
    }
    // With the limit lowered the overflow rule shows: a repeat with a full set clears it.
    game::QX_Utility::uniqueIdLimit = 0;
    engine::log::Capture logs;
    // The world's own seed again, so the next draw is an id already in the set.
    engine::Random::InitState(3);
    game::QX_Utility::UniqueID();  // a repeat of the first id of this seed
    game::QX_Utility::uniqueIdLimit = 999999999;
    EXPECT_TRUE(logs.Contains("More than 1 billion unique IDs"));
    game::QX_Utility::ClearUniqueIDs();
}

TEST(QX_DontDestroyTest, LaterCopyIsDestroyedAndTheFirstSurvives) {
    engine::World world;
    auto& first = GameObject::Create("Keeper");
    first.AddComponent<game::QX_DontDestroy>();
    auto& second = GameObject::Create("Keeper");
    engine::Ref<GameObject> secondRef(&second);
    // Added while the first keeper is alive, so this one gives way and its whole object is gone
    // after the next step.
    second.AddComponent<game::QX_DontDestroy>();
    world.Step(1.0f / 60);
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(first.scene(), &world.scenes().dontDestroyScene());
}

}  // namespace
