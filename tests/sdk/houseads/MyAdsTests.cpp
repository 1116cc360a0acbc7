// House ads: the configuration files (header, 7 or 9 tab-separated fields, priorities, the
// app's own records), the download chain by priority into ADCache/, media that stall, arrive
// cut short or pass the cap leaving no file, the cache found again, and the choice of what to show.

#include "sdk/houseads/MyAds.h"

#include "sdk/NetServicesFixture.h"

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/render/PixelImage.h"
#include "engine/tween/TweenManager.h"
#include "engine/video/VideoDecoder.h"
#include "sdk/houseads/MyIconAD.h"
#include "sdk/houseads/MyVideoAD.h"

#include <filesystem>
#include <set>

namespace sdktest {
namespace {

using OrloSDK::MyAds;

std::string Png(int w, int h, uint8_t r) {
    engine::render::PixelImage image{w, h, std::vector<uint8_t>(size_t(w) * size_t(h) * 4, 255)};
    for (size_t i = 0; i < image.rgba.size(); i += 4) image.rgba[i] = r;
    return engine::render::EncodePng(image);
}

class HouseAdsTest : public NetServicesTest {
protected:
    void SetUp() override {
        Start();
        SettleRemovalFetch();
        for (int i = 1; i <= 4; ++i) server.Serve("/icon" + std::to_string(i) + ".png", {.body = Png(8, 8, uint8_t(60 * i))});
    }
    MyAds& houseAds() { return *OrloSDK::Orlo::Instance()->myAds(); }

    /// An icon line: name, app id, priority, image path on the server.
    std::string Icon(const std::string& name, const std::string& app, const std::string& priority, const std::string& path) {
        return "x\t" + name + "\t" + app + "\t" + priority + "\t" + server.Url(path) + "\thttps://store.example/" + name + "\tx";
    }
    void ReadIcons(const std::string& text) {
        houseAds().ReadIconConfig(text);
        ASSERT_TRUE(RunUntil([this] { return !houseAds().IconChainRunning(); }, 2000));
    }
    std::set<std::string> CacheFiles() {
        std::set<std::string> names;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(MyAds::AdCachePath(), ec)) names.insert(e.path().filename().string());
        return names;
    }
    std::vector<std::string> MediaAsked() {
        std::vector<std::string> media;
        for (const auto& p : server.Paths()) {
            if (p != "/") media.push_back(p);
        }
        return media;
    }
};

TEST_F(HouseAdsTest, HigherPrioritiesDownloadFirstAndTheFirstShownIsTheOneAboveAHundred) {
    ReadIcons("header\n" + Icon("Fifty", "com.a", "50", "/icon1.png") + "\n" + Icon("Top", "com.b", "150", "/icon2.png") +
              "\n" + Icon("Off", "com.c", "0", "/icon3.png"));
    EXPECT_EQ(MediaAsked(), (std::vector<std::string>{"/icon2.png", "/icon1.png"}));
    EXPECT_EQ(houseAds().HasDownloadedIconAdIdsList, (std::vector<int>{2, 1}));
    EXPECT_EQ(CacheFiles().size(), 2u);
    const auto first = houseAds().GetCurIconSprite();
    ASSERT_TRUE(first);
    EXPECT_EQ(houseAds().curIconAdName, "Top");
    EXPECT_EQ(first->width, 8);
    EXPECT_NEAR(first->At(0, 0).r, 120 / 255.0f, 0.01f) << "the cached PNG of the 150 icon";
    std::set<std::string> later;
    for (int i = 0; i < 30; ++i) {
        houseAds().GetCurIconSprite();
        later.insert(houseAds().curIconAdName);
    }
    EXPECT_EQ(later, (std::set<std::string>{"Top", "Fifty"}));

    // The next launch finds both in the cache and downloads nothing.
    const size_t asked = server.Paths().size();
    ReadIcons("header\n" + Icon("Fifty", "com.a", "50", "/icon1.png") + "\n" + Icon("Top", "com.b", "150", "/icon2.png"));
    EXPECT_EQ(server.Paths().size(), asked);
    EXPECT_EQ(houseAds().HasDownloadedIconAdIdsList.size(), 2u);
}

TEST_F(HouseAdsTest, ReadingStopsAtAFaultyLineAndKeepsWhatCameBefore) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<int> ids;
        bool downloads;
    };
    const std::string a = Icon("A", "com.a", "50", "/icon1.png");
    const std::string b = Icon("B", "com.b", "60", "/icon2.png");
    const Case cases[] = {
        {"a short record", "h\n" + a + "\nx\tShort\tcom.s\t10\n" + b, {1}, false},
        {"a priority that is no number", "h\n" + a + "\n" + Icon("U", "com.u", "high", "/icon3.png") + "\n" + b, {1}, false},
        {"a line feed at the end", "h\n" + a + "\n" + b + "\n", {1, 2}, false},
        {"Windows line endings", "h\r\n" + a + "\r\n" + b + "\r", {1, 2}, true},
        {"the app's own record", "h\n" + Icon("Me", kAppId, "500", "/icon3.png") + "\n" + a, {2}, true},
        {"the same picture twice", "h\n" + a + "\n" + Icon("A2", "com.a2", "40", "/icon1.png"), {1, 2}, true},
        {"a header alone", "h", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        std::filesystem::remove_all(MyAds::AdCachePath(), ec);
        const size_t before = MediaAsked().size();
        ReadIcons(c.text);
        EXPECT_EQ(houseAds().IconAdIdsList, c.ids);
        EXPECT_EQ(MediaAsked().size() > before, c.downloads);
    }
    EXPECT_EQ(server.Requests("/icon3.png"), 0) << "the app's own icon is never fetched";
}

TEST_F(HouseAdsTest, MediaThatStallArriveCutShortPassTheCapOrDoNotDecodeLeaveNoFile) {
    houseAds().iconDownloadSeconds = 1.0f;
    server.Serve("/stall.png", {.body = Png(8, 8, 1), .stall = true});
    const std::string png = Png(64, 64, 2);
    server.Serve("/cut.png", {.body = png, .cutAfter = png.size() / 2});
    server.Serve("/huge.png", {.body = std::string(MyAds::kMaxIconBytes + 1000, 'x')});
    server.Serve("/text.png", {.body = "not a picture"});
    for (const char* path : {"/stall.png", "/cut.png", "/huge.png", "/text.png"}) {
        SCOPED_TRACE(path);
        ReadIcons("h\n" + Icon("Bad", "com.bad", "90", path) + "\n" + Icon("Good", "com.good", "10", "/icon1.png"));
        EXPECT_TRUE(CacheFiles().empty()) << "nothing, not even a temporary file";
        EXPECT_EQ(server.Requests("/icon1.png"), 0) << "a failed download stops the chain for this run";
        EXPECT_FALSE(houseAds().HasIconAd());
    }
}

TEST_F(HouseAdsTest, EachVideoShowsOnceInItsLayoutThenNoMore) {
    server.Serve("/one.mp4", {.body = std::string(4000, 'v')});
    server.Serve("/two.mp4", {.body = std::string(5000, 'w')});
    const auto video = [this](const std::string& name, const std::string& path, const std::string& layout) {
        return "x\t" + name + "\tcom." + name + "\t50\t" + server.Url(path) + "\thttps://store.example/" + name + "\t" + layout +
               "\tTitle " + name + "\tx";
    };
    houseAds().ReadVideoConfig("h\n" + video("One", "/one.mp4", "1") + "\n" + video("Two", "/two.mp4", "0"));
    ASSERT_TRUE(RunUntil([this] { return !houseAds().VideoChainRunning(); }, 2000));
    ASSERT_EQ(houseAds().HasDownloadedVideoAdIdsList.size(), 2u);
    EXPECT_EQ(std::filesystem::file_size(houseAds().VideoAdLocalURL(1)), 4000u) << "stored byte for byte";
    std::set<std::string> shown;
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(houseAds().HasVideoAd());
        shown.insert(houseAds().curVideoAdName);
        EXPECT_EQ(houseAds().isHPAd, houseAds().curVideoAdName == "One");
        EXPECT_EQ(houseAds().curVideoAdTitle, "Title " + houseAds().curVideoAdName);
        EXPECT_TRUE(houseAds().curVideoPlayerURL.ends_with(".mp4"));
    }
    EXPECT_EQ(shown.size(), 2u);
    EXPECT_FALSE(houseAds().HasVideoAd());
}

TEST(HouseAdsNames, CacheNamesAreStableHashesThatStayInTheFolder) {
    EXPECT_EQ(MyAds::AddressHash("https://cdn.example/a.png"), MyAds::AddressHash("https://cdn.example/a.png"));
    EXPECT_NE(MyAds::AddressHash("https://cdn.example/a.png"), MyAds::AddressHash("https://cdn.example/b.png"));
    EXPECT_EQ(MyAds::AddressHash(""), 2166136261u);
}

}  // namespace
}  // namespace sdktest

namespace sdktest {
namespace {

class HouseAdsShowTest : public HouseAdsTest {
protected:
    engine::TweenManager& tweens = world.AddService<engine::TweenManager>(world);
};

TEST_F(HouseAdsShowTest, TheIconPopsInRotatesEveryFourSecondsAndATapOpensItsStorePage) {
    ads().InitServices();
    ASSERT_TRUE(RunUntil([this] { return analytics().collectionEnabled(); }));
    RunFor(1.0);  // remote configuration has copied its values (house ads off)
    houseAds().showIconAd = true;
    ReadIcons("h\n" + Icon("Top", "com.b", "150", "/icon2.png") + "\n" + Icon("Other", "com.c", "50", "/icon1.png"));
    auto* made = engine::Instantiate(*engine::Templates::Get("HouseIconAd"));
    auto& icon = *made->GetComponent<OrloSDK::MyIconAD>();
    Frame();
    icon.ShowMyIconAd();
    EXPECT_TRUE(icon.myIconAdBtn->gameObject().activeSelf());
    EXPECT_EQ(icon.myIconAdName->text(), "Top");
    EXPECT_EQ(icon.myIconAdBtn->transform().localScale().x, 0.0f) << "it pops in from nothing";
    Run(0.35);
    EXPECT_NEAR(icon.myIconAdBtn->transform().localScale().x, 1.0f, 1e-3);
    int impressions = 0;
    for (const auto& e : analytics().Events()) impressions += e.name == "my_house_ad_impression";
    EXPECT_EQ(impressions, 1);
    Run(4.0);
    EXPECT_TRUE(icon.myIconAdBtn->gameObject().activeSelf()) << "the next icon took its place";

    engine::log::Capture log;
    icon.OnClickMyIconBtn();
    EXPECT_TRUE(log.Contains("open in browser: https://store.example/"));
    EXPECT_FALSE(icon.myIconAdBtn->gameObject().activeSelf());
    EXPECT_FALSE(icon.showIconAd);
}

TEST_F(HouseAdsShowTest, NoIconShowsWhileIconAdsAreOff) {
    ReadIcons("h\n" + Icon("Top", "com.b", "150", "/icon2.png"));
    auto* made = engine::Instantiate(*engine::Templates::Get("HouseIconAd"));
    auto& icon = *made->GetComponent<OrloSDK::MyIconAD>();
    icon.ShowMyIconAd();
    EXPECT_FALSE(icon.showIconAd);
    EXPECT_FALSE(icon.myIconAdBtn->gameObject().activeSelf());
}

TEST_F(HouseAdsShowTest, AVideoShowsInItsLayoutHalfASecondLaterAndPlaysFromTheCache) {
    const auto clip = dataDir.Path() / "clip.mp4";
    ASSERT_TRUE(engine::video::WriteTestClip(clip, 64, 36, 20));
    server.Serve("/sp.mp4", {.body = *engine::platform::AtomicFile::Read(clip)});
    houseAds().showVideoAd = true;
    houseAds().ReadVideoConfig("h\nx\tClip\tcom.clip\t50\t" + server.Url("/sp.mp4") + "\thttps://store.example/clip\t0\tA title\tx");
    ASSERT_TRUE(RunUntil([this] { return !houseAds().VideoChainRunning(); }, 2000));
    auto* made = engine::Instantiate(*engine::Templates::Get("HouseVideoAd"));
    auto& video = *made->GetComponent<OrloSDK::MyVideoAD>();
    Frame();
    video.ShowMyVideoAd();
    engine::GameObject& sp = video.SPAdBtn->transform().parent()->gameObject();
    EXPECT_FALSE(sp.activeSelf());
    Run(0.6);
    EXPECT_TRUE(sp.activeSelf()) << "the SP layout for a record whose field 6 is not 1";
    EXPECT_EQ(video.SPAdTitleText->text(), "A title");
    EXPECT_TRUE(video.SPAdVideoPlayer->isPlaying());
    EXPECT_GT(video.SPAdVideoPlayer->framesShown(), 0);
    video.HideMyVideoAd();
    EXPECT_FALSE(sp.activeSelf());
    video.ShowMyVideoAd();
    Run(0.6);
    EXPECT_FALSE(sp.activeSelf()) << "each video shows once per run";
}

}  // namespace
}  // namespace sdktest
