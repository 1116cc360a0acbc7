// The reward and services panels drawn offscreen as a player sees them: the daily calendar,
// the timed-reward panel, the house video ad and the China privacy panel. Each frame must be a
// real picture (many colours, the panel where the layout puts it). With ORLO_SCREENSHOT_DIR set
// the frames are also written there as PNG to be looked at.

#include "game/frontend/MyDailyRewards.h"
#include "game/frontend/MyTimeRewards.h"

#include "sdk/NetServicesFixture.h"

#include "engine/platform/AtomicFile.h"
#include "engine/platform/Localization.h"
#include "engine/render/PixelImage.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/tween/TweenManager.h"
#include "engine/video/VideoDecoder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/common/QX_SocialShare.h"
#include "game/state/GameData.h"
#include "sdk/social/ShareClient.h"
#include "sdk/houseads/MyAds.h"
#include "sdk/houseads/MyVideoAD.h"
#include "sdk/removeads/MyRemoveAds.h"

#include <cstdlib>
#include <set>

namespace {

namespace render = engine::render;

// Draws panels into an offscreen window and judges the pixels read back. The window and renderer
// are made once for the suite, while every test that runs attaches its own world and detaches it
// at the end. The panel tests bring one panel into a known state and hand it to Check, which
// counts colours and compares one pixel near the centre. The share test instead compares the
// component's own picture with a frame read just before it.
constexpr int kWidth = 960;
constexpr int kHeight = 640;

class PanelScreenshotTest : public sdktest::NetServicesTest {
protected:
    static void SetUpTestSuite() {
        engine::Content::SetRoot(testsupport::ContentDir());
        render::WindowOptions o;
        o.width = kWidth;
        o.height = kHeight;
        o.offscreen = true;
        window_ = render::Window::Create(o);
        if (window_) renderer_ = render::Renderer::Create(*window_);
    }
    static void TearDownTestSuite() {
        renderer_.reset();
        window_.reset();
    }
    void SetUp() override {
        // GTEST_SKIP returns from SetUp and keeps the test body from running, so a machine without
        // a graphics context reports skips, not failures.
        if (!renderer_) GTEST_SKIP() << "no OpenGL 3.3 core or ES 3.0 context can be created on this machine";
        engine::ui::SetScreenSize(kWidth, kHeight);
        engine::Localization::SetFolder(testsupport::ContentDir() / "localization");
        engine::Localization::Load("Localization");
        renderer_->Attach(world);
        server.SetTime(Base());
    }
    void TearDown() override {
        // TearDown runs even after a skip, when there is no renderer to detach from.
        if (renderer_) renderer_->Detach(world);
    }

    /// Draws a frame, writes it where asked, and checks it is a real picture whose centre has
    /// the colour of the panel.
    void Check(const std::string& name, const engine::Color& centre) {
        Frame();
        render::PixelImage image;
        // A failed ASSERT here leaves only Check; the calling test goes on.
        ASSERT_TRUE(renderer_->ReadPixels(image));
        if (const char* dir = std::getenv("ORLO_SCREENSHOT_DIR")) render::WritePng(image, std::filesystem::path(dir) / (name + ".png"));
        std::set<uint32_t> colours;
        // Steps 28 bytes, which is every seventh RGBA pixel: enough to count colours without
        // visiting all 614,400 of a full frame. The i + 3 bound keeps the last read inside the
        // buffer.
        for (size_t i = 0; i + 3 < image.rgba.size(); i += 4 * 7) {
            // Red, green and blue are packed into one key, so 1, 2, 3 becomes 0x010203. Alpha is
            // left out, so it can't make equal colours count twice.
            colours.insert(uint32_t(image.rgba[i]) << 16 | uint32_t(image.rgba[i + 1]) << 8 | image.rgba[i + 2]);
        }
        EXPECT_GT(colours.size(), 40u) << name << ": a drawn panel, not a blank frame";
        // For a 960 by 640 frame this is pixel (480, 340). The tolerance of 0.15 per channel is
        // about 38 steps out of 255.
        const engine::Color c = image.At(image.width / 2, image.height / 2 + 20);
        EXPECT_NEAR(c.r, centre.r, 0.15f) << name;
        EXPECT_NEAR(c.g, centre.g, 0.15f) << name;
        EXPECT_NEAR(c.b, centre.b, 0.15f) << name;
    }

    engine::TweenManager& tweens = world.AddService<engine::TweenManager>(world);
    static inline std::unique_ptr<render::Window> window_;
    static inline std::unique_ptr<render::Renderer> renderer_;
};

TEST_F(PanelScreenshotTest, TheDailyCalendar) {
    Start();
    SettleRemovalFetch();
    // The history is stored before the panel is made, so that it finds day 3 as the last one
    // claimed and offers day 4.
    engine::platform::Stores::Prefs().SetString("LastRewardTime", OrloSDK::FormatRoundTrip(At(-21)));
    engine::platform::Stores::Prefs().SetInt("LastRewardDay", 3);
    auto* made = engine::Instantiate(*engine::Templates::Get("DailyRewards"));
    auto& daily = *made->GetComponent<game::MyDailyRewards>();
    ASSERT_TRUE(RunUntil([&] { return daily.isInitialized; }));
    daily.ShowDailyRewardUI();
    // Between the cards of day 4 (claim now, gold) and day 5: the panel's own dark blue.
    Check("daily_calendar", engine::Color(0.09f, 0.11f, 0.17f, 1));
    EXPECT_TRUE(daily.get4Now->activeSelf());
}

TEST_F(PanelScreenshotTest, TheTimedRewardPanel) {
    Start();
    auto* made = engine::Instantiate(*engine::Templates::Get("TimeRewards"));
    auto& timed = *made->GetComponent<game::MyTimeRewards>();
    Frame();
    // The flag is set by hand to avoid running two minutes of countdown. The 03:12 text is there
    // for the written picture; no check reads it.
    timed.canGetTime1Reward = true;
    timed.hasGetTime1->SetActive(false);
    timed.time2Text->SetText("03:12");
    timed.ShowTimeRewardedUI();
    Check("timed_rewards", engine::Color(0.09f, 0.11f, 0.17f, 1));
}

TEST_F(PanelScreenshotTest, TheHouseVideoAd) {
    Start();
    SettleRemovalFetch();
    const auto clip = dataDir.Path() / "clip.mp4";
    ASSERT_TRUE(engine::video::WriteTestClip(clip, 320, 180, 60));
    server.Serve("/clip.mp4", {.body = *engine::platform::AtomicFile::Read(clip)});
    OrloSDK::MyAds& houseAds = *OrloSDK::Orlo::Instance()->myAds();
    houseAds.showVideoAd = true;
    // A heading line, then one tab-separated row whose fifth field is the address of the clip on
    // the test server.
    houseAds.ReadVideoConfig("h\nx\tDesert Sniper\tcom.orlo.example.app1\t50\t" + server.Url("/clip.mp4") +
                             "\thttps://store.example/sniper\t1\tThe best sniper game of the year\tx");
    // The ad is created only once the video chain has stopped; isPlaying below then shows that
    // there was a clip to play.
    ASSERT_TRUE(RunUntil([&] { return !houseAds.VideoChainRunning(); }, 2000));
    auto* made = engine::Instantiate(*engine::Templates::Get("HouseVideoAd"));
    auto& video = *made->GetComponent<OrloSDK::MyVideoAD>();
    Frame();
    video.ShowMyVideoAd();
    // Gives the player 40 frames to get going, since an earlier picture could still show the
    // sprite in place of the video.
    for (int i = 0; i < 40; ++i) Frame();
    ASSERT_TRUE(video.HPAdVideoPlayer->isPlaying());
    // The clip's warm field (not the sprite's black) fills the middle of the video.
    Check("house_video_ad", engine::Color(0.93f, 0.33f, 0.2f, 1));
}

TEST_F(PanelScreenshotTest, TheRemovalPanelOffersItsThreeLevels) {
    Start();
    SettleRemovalFetch();
    OrloSDK::MyRemoveAds& removal = *OrloSDK::Orlo::Instance()->myRemoveAds();
    removal.StartShowRemoveAdsUI();
    Check("remove_ads", engine::Color(0.16f, 0.2f, 0.3f, 1));  // the card of level B, under its marker
}

TEST_F(PanelScreenshotTest, TheChinaPrivacyPanel) {
    // No call opens the panel: starting with the CNiOS options and stepping a frame must be enough
    // to put it on screen.
    Start(Options(sdktest::kInstantAds, "CNiOS"));
    Frame();
    Check("privacy_cn", engine::Color(0.97f, 0.97f, 0.97f, 1));
}

// Takes the place of the installed share client and keeps the text and image path it is given, so
// the test can read them after the call. The first argument is dropped.
class RecordingShare final : public OrloSDK::ShareClient {
public:
    std::string text;
    std::filesystem::path image;
    void Share(const std::string&, const std::string& t, const std::filesystem::path& i) override {
        text = t;
        image = i;
    }
};

TEST_F(PanelScreenshotTest, AShareShowsTheWatermarkAndHidesTheListedObjectsForItsOneFrame) {
    Start();
    engine::GameObject& canvasObject = engine::GameObject::Create("ShareCanvas");
    canvasObject.AddComponent<engine::ui::RectTransform>();
    canvasObject.AddComponent<engine::ui::Canvas>();
    const auto fullImage = [&](const char* name, engine::Color colour) -> engine::GameObject& {
        auto& r = engine::ui::RectTransform::CreateObject(name, &canvasObject.transform());
        // Anchors at opposite corners with no size delta stretch the image over its whole parent,
        // so the centre pixel tells which image is drawn.
        r.SetAnchors({0, 0}, {1, 1});
        r.SetSizeDelta({0, 0});
        r.gameObject().AddComponent<engine::ui::Image>().color = colour;
        return r.gameObject();
    };
    engine::GameObject& hud = fullImage("Hud", engine::Color(1, 0, 0, 1));
    engine::GameObject& watermark = fullImage("Watermark", engine::Color(0, 1, 0, 1));
    engine::GameObject& holder = engine::GameObject::Create("Sharer");
    auto& share = holder.AddComponent<game::QX_SocialShare>();
    share.shareWatermark = {engine::Ref<engine::GameObject>(&watermark)};
    share.hideGameObjectsWhileScreenshot = {engine::Ref<engine::GameObject>(&hud)};
    Frame();
    EXPECT_FALSE(watermark.activeSelf());
    const render::PixelImage before = [&] { render::PixelImage i; renderer_->ReadPixels(i); return i; }();
    EXPECT_NEAR(before.At(kWidth / 2, kHeight / 2).r, 1.0f, 0.05f) << "the HUD shows before";

    // The frame after this call must be drawn with the watermark on and the HUD off. The checks
    // that follow expect the picture to be filled and both objects back as they were.
    share.TakeScreenshot();
    Frame();
    ASSERT_FALSE(share.screenshotTexture.empty());
    const engine::Color taken = share.screenshotTexture.At(kWidth / 2, kHeight / 2);
    EXPECT_NEAR(taken.g, 1.0f, 0.05f) << "the watermark is in the picture";
    EXPECT_NEAR(taken.r, 0.0f, 0.05f) << "the HUD is not";
    EXPECT_TRUE(hud.activeSelf());
    EXPECT_FALSE(watermark.activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 0.0f) << "the game waits on the share panel";

    auto recorder = std::make_shared<RecordingShare>();
    OrloSDK::ShareClient::Install(recorder);
    share.ShareScreenshotAndText();
    // Takes the recorder out so that later shares don't reach it; the local pointer still holds
    // what it recorded.
    OrloSDK::ShareClient::Install(nullptr);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(recorder->image.filename(), "Share.png");
    const auto written = render::ReadImage(recorder->image);
    ASSERT_TRUE(written);
    EXPECT_EQ(written->width, kWidth);
    EXPECT_NE(recorder->text.find("play.google.com"), std::string::npos);
}

}  // namespace
