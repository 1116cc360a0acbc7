// Design resolution: the candidate for a screen's shape, the odd-even pixel step of each run,
// a screen no wider than the design left alone, and the panel root hidden for half a second.

#include "game/presentation/SetScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Layout.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

namespace {

using game::SetScreen;
using Size = std::pair<int, int>;

TEST(SetScreenCandidate, KeepsTheScreensShapeAtTheDesignHeightOrWidth) {
    struct Case { int w, h; std::optional<Size> expected; };
    // The shape is kept by fixing one side, and fractions are cut: 1920 x 1080 at 640 high is
    // 1137.8 wide, so 1137. The 4:3 screen is narrower than 3:2, so its width is fixed at 960 and
    // its height becomes 720. A 1136 x 640 screen already has the design height and gets no
    // candidate; neither does a zero width.
    const Case cases[] = {
        {1920, 1080, Size{1137, 640}}, {2400, 1080, Size{1422, 640}}, {2048, 1536, Size{960, 720}},
        {1440, 960, Size{960, 640}},   {960, 640, std::nullopt},      {800, 480, std::nullopt},
        {1136, 640, std::nullopt},     {0, 640, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        EXPECT_EQ(SetScreen::Candidate(c.w, c.h), c.expected);
    }
}

class SetScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Screen::Reset();
        // The handler captures the fixture but is handed to static state, so TearDown has to reset
        // Screen before the fixture is destroyed.
        engine::Screen::SetResolutionHandler([this](int w, int h, bool fullscreen) { asked.push_back({w, h, fullscreen}); });
    }
    void TearDown() override {
        engine::Screen::Reset();
        engine::ui::SetScreenSize(960, 640);
    }
    // Set the screen size before calling this. The tagged UI object and its PanelRoot child are
    // built first, so that they exist by the time the component looks for the panel.
    SetScreen& Make() {
        engine::GameObject& ui = engine::GameObject::Create("UI Camera");
        ui.SetTag("UI");
        panel = &engine::GameObject::Create("PanelRoot");
        panel->transform().SetParent(&ui.transform(), false);
        return engine::GameObject::Create("SetScreen").AddComponent<SetScreen>();
    }
    struct Ask { int w, h; bool fullscreen; };
    std::vector<Ask> asked;
    engine::GameObject* panel = nullptr;
    engine::World world{{.seed = 1, .headless = true}};
};

TEST_F(SetScreenTest, AFullHdScreenDrawsAt1136x640AndAResumeFlipsItTo1137) {
    engine::ui::SetScreenSize(1920, 1080);
    SetScreen& s = Make();
    world.Step(1.0f / 60);
    ASSERT_EQ(asked.size(), 1u);
    // The candidate for this screen is 1137 wide, but the first run asks for one pixel less. The
    // resume below asks for 1137, so the two requests differ.
    EXPECT_EQ(asked[0].w, 1136);
    EXPECT_EQ(asked[0].h, 640);
    EXPECT_TRUE(asked[0].fullscreen);
    EXPECT_EQ(s.PanelRoot.Get(), panel);
    EXPECT_FALSE(panel->activeSelf()) << "the interface is hidden while the screen changes";
    // Half a second is 30 frames at 60 a second; one more gets past the end of the wait.
    world.StepFrames(31);
    EXPECT_TRUE(panel->activeSelf());

    s.OnApplicationPause(true);
    EXPECT_EQ(asked.size(), 1u);
    s.OnApplicationPause(false);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1].w, 1137);
    EXPECT_EQ(asked[1].h, 640);
}

TEST_F(SetScreenTest, AScreenNoLargerThanTheDesignIsLeftAsItIs) {
    engine::ui::SetScreenSize(960, 640);
    SetScreen& s = Make();
    world.StepFrames(40);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(s.scaleWidth, 0);
    EXPECT_TRUE(panel->activeSelf());
}

}  // namespace
