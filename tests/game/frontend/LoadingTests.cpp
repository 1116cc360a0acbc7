// The stand-alone loading screen: its bar climbs one step a frame and never ahead of the load,
// its percentage, the battle scene coming in once loaded, the back key's way home, and the
// target that falls to a shot only once the bar has run its course on a finished load.

#include "game/content/GameSceneFixture.h"

#include "engine/animation/Animator.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Input.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/frontend/Loading.h"
#include "game/frontend/LoadingText.h"
#include "game/frontend/SoundManager.h"
#include "game/state/QX_Data.h"

namespace {

using contenttest::GameSceneTest;
using game::Loading;
using game::QX_Data;

TEST(LoadingFormat, ThePercentageIsTheBarCutToTwoDecimals) {
    struct Case { float bar; const char* text; };
    const Case cases[] = {{0.0f, "0%"}, {1.0f, "100%"}, {0.5f, "50%"}, {57.0f / 110.0f, "51%"}, {0.999f, "99%"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bar);
        EXPECT_EQ(Loading::Percent(c.bar), c.text);
    }
    // Cutting goes towards zero for negative values too: -0.567 gives -0.56, where rounding would
    // give -0.57.
    EXPECT_FLOAT_EQ(Loading::Truncate2(-0.567f), -0.56f);
    EXPECT_EQ(Loading::SceneOf(int(game::MyMap::Dust)), "Dust2");
    EXPECT_EQ(Loading::SceneOf(int(game::MyMap::Ice)), "IceWorld");
    EXPECT_EQ(Loading::SceneOf(int(game::MyMap::Awp)), "Awp");
    // A map without a battle scene gives an empty name. Two tests below select Building for this
    // reason, to keep the loading screen from being replaced.
    EXPECT_EQ(Loading::SceneOf(int(game::MyMap::Building)), "");
    EXPECT_EQ(Loading::SceneOf(int(game::MyMap::Home)), "");
}

class LoadingScreen : public GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        engine::Input::Attach(world);
    }
    // The selected map is static data that some tests change, so it is restored for the next one.
    void TearDown() override {
        QX_Data::ResetToInitialValues();
        engine::Input::Reset();
        GameSceneTest::TearDown();
    }
    // Looked up anew on each call, because the object goes away with its scene. Call it only while
    // the loading scene is active.
    Loading& Screen() { return *engine::GameObject::Find("Enemy_")->GetComponent<Loading>(); }
    float Bar() { return Screen().LoadingBar->value(); }
    std::string ActiveScene() { return world.scenes().activeScene().name(); }
};

TEST_F(LoadingScreen, TheBarClimbsNoFasterThanAStepAFrameNorAheadOfTheLoadUntilTheBattleComesIn) {
    ASSERT_EQ(Load("Loading"), 0);
    EXPECT_NE(game::SoundManager::Instance(), nullptr);
    int frames = 0;
    // The limit of 600 frames, 10 s of game time, turns a load that never ends into a failed check
    // below instead of an endless loop.
    while (ActiveScene() == "Loading" && frames < 600) {
        world.Step(1.0f / 60);
        ++frames;
        // The step just made may have brought the battle in, and then there is no loading screen
        // left to inspect.
        if (ActiveScene() != "Loading") break;
        Loading& screen = Screen();
        SCOPED_TRACE(testing::Message() << "frame " << frames);
        // After 10 frames the bar may stand at 10 / kFullStep at most, however fast the load went.
        // The small addition absorbs float rounding.
        EXPECT_LE(Bar(), float(frames) / Loading::kFullStep + 1e-6f);
        EXPECT_LE(Bar(), screen.EndProgress * 1.1f / Loading::kFullStep + 1e-6f) << "never ahead of the load";
        EXPECT_EQ(screen.loadingValueText->text(), Loading::Percent(Bar()));
        EXPECT_FALSE(screen.canShoot_b);
    }
    EXPECT_EQ(ActiveScene(), "Dust2") << "the battle comes in the moment it is loaded";
}

TEST_F(LoadingScreen, WithNoSceneForTheMapTheBarStaysEmptyAndTheTargetCannotBeShot) {
    // The map is chosen before the loading scene is loaded, so the screen starts with it.
    QX_Data::CurrentSelectedMap = int(game::MyMap::Building);
    ASSERT_EQ(Load("Loading"), 0);
    world.StepFrames(130);
    Loading& screen = Screen();
    EXPECT_EQ(Bar(), 0.0f);
    EXPECT_EQ(screen.loadingValueText->text(), "0%");
    EXPECT_FALSE(screen.canShoot_b);
    // Reports a hit directly, without a bullet. The screen has to ignore it because canShoot_b is
    // still false.
    screen.OnTriggerEnter(*engine::GameObject::Find("Enemy_")->GetComponent<engine::Collider>());
    world.StepFrames(2);
    EXPECT_FALSE(screen.EnemyAni->GetBool("StandDie")) << "the target stands until loading is over";
}

TEST_F(LoadingScreen, AShotTargetFallsAndTwoSecondsLaterTheSceneMayComeIn) {
    QX_Data::CurrentSelectedMap = int(game::MyMap::Building);
    ASSERT_EQ(Load("Loading"), 0);
    world.StepFrames(2);
    Loading& screen = Screen();
    // Set by hand, since without a scene to load the bar stays empty and the flag does not turn
    // true by itself.
    screen.canShoot_b = true;
    screen.OnTriggerEnter(*engine::GameObject::Find("Enemy_")->GetComponent<engine::Collider>());
    EXPECT_TRUE(screen.EnemyAni->GetBool("StandDie"));
    EXPECT_TRUE(screen.IsInvoking("Play"));
    // At 60 frames a second this is about 2.08 s, just past the two-second delay, so the pending
    // call has been made and is no longer waiting.
    world.StepFrames(125);
    EXPECT_FALSE(screen.IsInvoking("Play"));
}

TEST_F(LoadingScreen, TheBackKeyGoesHomeAtOnceWhateverTheProgress) {
    ASSERT_EQ(Load("Loading"), 0);
    world.Step(1.0f / 60);
    // Makes sure the key is pressed while loading is still under way; otherwise the test would say
    // nothing about leaving early.
    ASSERT_EQ(ActiveScene(), "Loading");
    engine::Input::InjectKey(engine::KeyCode::Escape, true);
    world.Step(1.0f / 60);
    EXPECT_EQ(ActiveScene(), "Home");
}

TEST(LoadingTextTest, ShowsItsObjectWhenTheSceneAsks) {
    engine::World world{{.seed = 1, .headless = true}};
    engine::GameObject& go = engine::GameObject::Create("LoadingText");
    go.AddComponent<game::LoadingText>();
    // The object is inactive when the message arrives, so the test also shows that the message
    // reaches it in that state.
    go.SetActive(false);
    go.SendMessage("OnShowLoading");
    EXPECT_TRUE(go.activeSelf());
}

}  // namespace
