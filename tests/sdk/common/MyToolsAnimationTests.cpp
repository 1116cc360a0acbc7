// The SDK's two small animations: a pop that runs an action when it ends, and a reward burst
// whose copies fly to their target and go.

#include "sdk/common/MyTools.h"

#include "sdk/SdkFixture.h"

#include "engine/tween/TweenManager.h"

namespace sdktest {
namespace {

class MyToolsAnimationTest : public SdkTest {
protected:
    // The animations run as tweens, so the world needs this service before a test starts one. The
    // base class is built first, which is why world can be used here.
    engine::TweenManager& tweens = world.AddService<engine::TweenManager>(world);
};

TEST_F(MyToolsAnimationTest, APopGrowsShrinksBackAndThenRunsItsAction) {
    Start();
    auto& target = engine::GameObject::Create("Coin");
    int ran = 0;
    OrloSDK::MyTools::ShakeObjDoAction(target.transform(), [&] { ++ran; });
    // The pop peaks at 1.5 times the size about 0.2 s in; by 0.55 s it is back at 1 and the action
    // has run exactly once.
    Run(0.2);
    EXPECT_NEAR(target.transform().localScale().x, 1.5f, 0.05f);
    EXPECT_EQ(ran, 0);
    Run(0.35);
    EXPECT_NEAR(target.transform().localScale().x, 1.0f, 1e-3f);
    EXPECT_EQ(ran, 1);
}

TEST_F(MyToolsAnimationTest, ABurstsCopiesFlyToTheTargetAndGo) {
    Start();
    auto& parent = engine::GameObject::Create("Panel");
    auto& coin = engine::GameObject::Create("Coin", nullptr);
    coin.transform().SetPosition({0, 0, 0});
    auto& target = engine::GameObject::Create("Balance");
    target.transform().SetPosition({100, 50, 0});
    OrloSDK::MyTools::BombIcon(parent.transform(), coin, target.transform(), 3, 20, nullptr);
    EXPECT_EQ(parent.transform().childCount(), 3u);
    // At 0.9 s the copies are close to the target, hence the wide tolerance of 30 around x = 100.
    // By 1.2 s they have removed themselves from the panel.
    Run(0.2 + 0.3 + 0.4);
    for (size_t i = 0; i < parent.transform().childCount(); ++i) {
        EXPECT_NEAR(parent.transform().GetChild(i)->position().x, 100.0f, 30.0f);
    }
    Run(0.3);
    EXPECT_EQ(parent.transform().childCount(), 0u) << "every copy went at the target";
}

}  // namespace
}  // namespace sdktest
