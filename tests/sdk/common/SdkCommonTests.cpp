// The SDK's small helpers: the find-or-create singleton, the delayed action and two-decimal cuts.

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "sdk/common/DelayToInvoke.h"
#include "sdk/common/MyTools.h"
#include "sdk/common/Singleton.h"

#include <gtest/gtest.h>

namespace OrloSDK {
// A component with no behaviour of its own, there to give the singleton template a concrete type.
// The delay test uses it a second way, as the host whose sequences run the delayed actions.
class TestService final : public Singleton<TestService> {
    ORLO_COMPONENT(TestService)
};
ORLO_DEFINE_COMPONENT(TestService)
}  // namespace OrloSDK

namespace {

TEST(SingletonTest, FindsAnExistingInstanceOrCreatesASurvivingOne) {
    {
        engine::World world;
        auto& placed = engine::GameObject::Create("Placed").AddComponent<OrloSDK::TestService>();
        EXPECT_EQ(OrloSDK::TestService::Instance(), &placed);
    }
    {
        // A fresh world holds no placed instance, so this block takes the creating path.
        engine::World world;
        OrloSDK::TestService* made = OrloSDK::TestService::Instance();
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->gameObject().name(), "(singleton) OrloSDK.TestService");
        EXPECT_EQ(made->gameObject().scene(), &world.scenes().dontDestroyScene());
        EXPECT_EQ(OrloSDK::TestService::Instance(), made);
        // The instance sits in the scene that is never unloaded, so the test removes it by hand.
        // The step lets the removal happen before Instance() is asked again.
        engine::Destroy(&made->gameObject());
        world.Step(1.0f / 60);
        EXPECT_EQ(OrloSDK::TestService::Instance(), nullptr);  // shutting down: none is made
    }
}

TEST(MyToolsTest, RoundCutsTowardZeroToTwoDecimals) {
    struct Case {
        float in, out;
    };
    // 1.239 becomes 123.9 hundredths, cut to 123. The negative case tells a cut from a floor,
    // which would give -1.24. The float nearest 0.29 lies just below it, so a cut made at higher
    // precision would give 0.28.
    const Case cases[] = {{1.239f, 1.23f}, {-1.239f, -1.23f}, {0.29f, 0.29f}, {0.5f, 0.5f}, {2.0f, 2.0f}, {0.999f, 0.99f}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(OrloSDK::MyTools::Round(c.in), c.out) << c.in;
}

TEST(DelayTest, DelayedActionsRunOnceAfterTheirGameTime) {
    engine::World world;
    auto& host = engine::GameObject::Create("Host").AddComponent<OrloSDK::TestService>();
    int a = 0, b = 0;
    host.StartSequence("A", OrloSDK::MyTools::DelayToDo([&] { ++a; }, 0.5f));
    host.StartSequence("B", OrloSDK::DelayToInvoke::DelayToInvokeDo([&] { ++b; }, 0.0f));
    world.Step(1.0f / 60);
    EXPECT_EQ(b, 1);
    // Counted in sixtieths of a second, 29 frames make about 0.483 s, still short of the half
    // second; three more make about 0.533 s.
    world.StepFrames(28);
    EXPECT_EQ(a, 0);
    world.StepFrames(3);
    EXPECT_EQ(a, 1);
    // Another sixty frames would show an action that repeats.
    world.StepFrames(60);
    EXPECT_EQ(a, 1);
}

}  // namespace
