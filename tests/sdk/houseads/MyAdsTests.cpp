// House ads: the configuration files (header, 7 or 9 tab-separated fields, priorities, the
// app's own records), the download chain by priority into ADCache/, media that stall, arrive
// cut short or pass the cap leaving no file, the cache found again, and the choice of what to show.

#include "sdk/houseads/MyAds.h"

#include "sdk/HostileServer.h"
#include "sdk/NetServicesFixture.h"

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/render/PixelImage.h"
#include "engine/tween/TweenManager.h"
#include "engine/video/VideoDecoder.h"
#include "sdk/houseads/MyIconAD.h"
#include "sdk/houseads/MyVideoAD.h"

#include <algorithm>
#include <filesystem>
#include <set>

namespace sdktest {
namespace {

using OrloSDK::MyAds;
using namespace std::chrono_literals;

// Makes a picture of one flat colour: each byte starts at 255, then the first of each group of
// four, the red one, is set to r. Tests can therefore tell which picture they got by its red value
// alone.
std::string Png(int w, int h, uint8_t r) {
    engine::render::PixelImage image{w, h, std::vector<uint8_t>(size_t(w) * size_t(h) * 4, 255)};
    for (size_t i = 0; i < image.rgba.size(); i += 4) image.rgba[i] = r;
    return engine::render::EncodePng(image);
}

// Starts the services against the local test server and gives the tests short ways to feed in a
// list, wait for its downloads, and see what was asked for and what lies in the cache. The tests
// compare those two views, since a correct list of ids does not show that a file was fetched or
// stored.
class HouseAdsTest : public NetServicesTest {
protected:
    void SetUp() override {
        Start();
        SettleRemovalFetch();
        // Reds of 60, 120, 180 and 240 for icons 1 to 4, all within a byte.
        for (int i = 1; i <= 4; ++i) server.Serve("/icon" + std::to_string(i) + ".png", {.body = Png(8, 8, uint8_t(60 * i))});
    }
    MyAds& houseAds() { return *OrloSDK::Orlo::Instance()->myAds(); }

    /// An icon line: name, app id, priority, image path on the server.
    std::string Icon(const std::string& name, const std::string& app, const std::string& priority, const std::string& path) {
        return "x\t" + name + "\t" + app + "\t" + priority + "\t" + server.Url(path) + "\thttps://store.example/" + name + "\tx";
    }
    // Reading fills the id lists before it returns, while downloads go on over later frames, so
    // the helper runs the world until the chain has ended. A failed ASSERT here leaves only this
    // helper; the calling test goes on.
    void ReadIcons(const std::string& text) {
        houseAds().ReadIconConfig(text);
        ASSERT_TRUE(RunUntil([this] { return !houseAds().IconChainRunning(); }, 2000));
    }
    // Lists each entry, names with a leading dot included, so half-written temporary files show up
    // as well as finished ones.
    std::set<std::string> CacheFiles() {
        std::set<std::string> names;
        std::error_code ec;
        // With the error code passed in, a folder that does not exist yet gives an empty set
        // instead of an exception.
        for (const auto& e : std::filesystem::directory_iterator(MyAds::AdCachePath(), ec)) names.insert(e.path().filename().string());
        return names;
    }
    /// The bytes of a short test clip.
    std::string Clip(const std::string& name, int frames) {
        const auto file = dataDir.Path() / name;
        EXPECT_TRUE(engine::video::WriteTestClip(file, 64, 36, frames));
        return engine::platform::AtomicFile::Read(file).value_or("");
    }
    // Paths in the order they were asked for. The root path is left out because the network time
    // request uses it and may come at any moment, which would upset the order and the counts.
    std::vector<std::string> MediaAsked() {
        std::vector<std::string> media;
        for (const auto& p : server.Paths()) {
            if (p != "/") media.push_back(p);
        }
        return media;
    }
};

// Ids are line positions after the header, counted from 1: Fifty is 1, Top is 2 and Off is 3.
// Sorting by falling priority gives 2 then 1, and a priority of 0 keeps the third from being
// downloaded at all.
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
    // icon2.png was made with red 120, and pixels read back as fractions, so about 0.47 is
    // expected. This ties the sprite to the right file as well as to the right name.
    EXPECT_NEAR(first->At(0, 0).r, 120 / 255.0f, 0.01f) << "the cached PNG of the 150 icon";
    std::set<std::string> later;
    // The preference for a priority above 100 holds for the first pick only. Over thirty more
    // picks both names must turn up, so the 150 icon may not crowd out the other.
    for (int i = 0; i < 30; ++i) {
        houseAds().GetCurIconSprite();
        later.insert(houseAds().curIconAdName);
    }
    EXPECT_EQ(later, (std::set<std::string>{"Top", "Fifty"}));

    // The next launch finds both in the cache and downloads nothing.
    const size_t asked = server.Paths().size();
    // Reading the list again in the same run stands in for a new launch: the ids must come from
    // the files on disk, with the server's request count unchanged.
    ReadIcons("header\n" + Icon("Fifty", "com.a", "50", "/icon1.png") + "\n" + Icon("Top", "com.b", "150", "/icon2.png"));
    EXPECT_EQ(server.Paths().size(), asked);
    EXPECT_EQ(houseAds().HasDownloadedIconAdIdsList.size(), 2u);
}

// A fault ends the reading and also keeps the chain from starting, while the ids read before it
// stay in the list. The two effects are checked apart, by ids and by downloads.
TEST_F(HouseAdsTest, ReadingStopsAtAFaultyLineAndKeepsWhatCameBefore) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<int> ids;
        // True when at least one new media request is expected, whatever their number.
        bool downloads;
    };
    const std::string a = Icon("A", "com.a", "50", "/icon1.png");
    const std::string b = Icon("B", "com.b", "60", "/icon2.png");
    // A line feed at the end leaves an empty last line, which counts as a short record: both ids
    // are kept, yet nothing downloads. A carriage return at the end of a line does no harm. The
    // app's own record is dropped but still uses up its number, so the record after it is 2, not
    // 1. Two records may share one picture and both keep their ids.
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
        // icon1.png appears in nearly each case. Left in the cache by an earlier one, it would not
        // be asked for again and the downloads check would fail.
        std::filesystem::remove_all(MyAds::AdCachePath(), ec);
        // The server's record of requests runs on through all the cases, so each case compares
        // growth, not totals.
        const size_t before = MediaAsked().size();
        ReadIcons(c.text);
        EXPECT_EQ(houseAds().IconAdIdsList, c.ids);
        EXPECT_EQ(MediaAsked().size() > before, c.downloads);
    }
    // This count spans the whole table, so it also covers the record with the unreadable priority,
    // which names the same picture.
    EXPECT_EQ(server.Requests("/icon3.png"), 0) << "the app's own icon is never fetched";
}

TEST_F(HouseAdsTest, MediaThatStallArriveCutShortPassTheCapOrDoNotDecodeLeaveNoFile) {
    // Shortened so that the stalled reply is given up within the time ReadIcons allows.
    houseAds().iconDownloadSeconds = 1.0f;
    server.Serve("/stall.png", {.body = Png(8, 8, 1), .stall = true});
    const std::string png = Png(64, 64, 2);
    // Half of a real PNG: the beginning is a valid picture, so looking at the first bytes alone
    // would not reveal the fault.
    server.Serve("/cut.png", {.body = png, .cutAfter = png.size() / 2});
    server.Serve("/huge.png", {.body = std::string(MyAds::kMaxIconBytes + 1000, 'x')});
    server.Serve("/text.png", {.body = "not a picture"});
    for (const char* path : {"/stall.png", "/cut.png", "/huge.png", "/text.png"}) {
        SCOPED_TRACE(path);
        // The bad icon has priority 90 and the good one 10, so the bad one is tried first. The
        // good one is a probe: a request for it would mean that the chain went on after a failure.
        ReadIcons("h\n" + Icon("Bad", "com.bad", "90", path) + "\n" + Icon("Good", "com.good", "10", "/icon1.png"));
        EXPECT_TRUE(CacheFiles().empty()) << "nothing, not even a temporary file";
        EXPECT_EQ(server.Requests("/icon1.png"), 0) << "a failed download stops the chain for this run";
        EXPECT_FALSE(houseAds().HasIconAd());
    }
}

// Plants leftovers of an interrupted write in the cache folder, then reads the list again. They
// must neither count as a downloaded icon nor outlive the run.
TEST_F(HouseAdsTest, WhatACutOffRunLeftHalfWrittenIsSweptAndNeverCountsAsCached) {
    const std::string line = Icon("A", "com.a", "50", "/icon1.png");
    // This first read is needed to learn the cache name of record 1. The chain is stopped by its
    // name straight away, so that no real download gets in before the leftovers are planted.
    houseAds().ReadIconConfig("h\n" + line);
    houseAds().StopSequence("IconAdDownloadChain");
    std::filesystem::create_directories(MyAds::AdCachePath());
    const std::string name = houseAds().IconAdLocalURL(1).filename().string();
    // Temporary names are a dot, the target's name, then .tmp- and a suffix. The third entry
    // applies that pattern twice: a temporary file for writing .name.tmp-check, which is itself a
    // temporary name, hence the two leading dots.
    for (const std::string& left : {"." + name + ".tmp-Xk3q9a", "." + name + ".tmp-check", ".." + name + ".tmp-check.tmp-p0Qz1b"}) {
        std::ofstream(MyAds::AdCachePath() / left) << "half";
    }
    houseAds().ReadIconConfig("h\n" + line);
    // Checked before any frame runs: this is what the read itself found on disk, ahead of the new
    // download.
    EXPECT_TRUE(houseAds().HasDownloadedIconAdIdsList.empty());
    ASSERT_TRUE(RunUntil([this] { return !houseAds().IconChainRunning(); }, 2000));
    EXPECT_EQ(CacheFiles(), std::set<std::string>{name}) << "only the whole download is left";
}

// HasVideoAd() is more than a question: each call that returns true picks a video not yet shown,
// fills the current name, title, layout and path, and uses that video up. Calling it an extra
// time, even just to look, would cost an ad.
TEST_F(HouseAdsTest, EachVideoShowsOnceInItsLayoutThenNoMore) {
    // Different lengths make the two files differ, so the byte comparison below would notice a
    // mix-up.
    const std::string one = Clip("one.mp4", 20), two = Clip("two.mp4", 10);
    server.Serve("/one.mp4", {.body = one});
    server.Serve("/two.mp4", {.body = two});
    // Nine fields, two more than an icon has: counted from 0, field 6 is the layout and field 7
    // the title.
    const auto video = [this](const std::string& name, const std::string& path, const std::string& layout) {
        return "x\t" + name + "\tcom." + name + "\t50\t" + server.Url(path) + "\thttps://store.example/" + name + "\t" + layout +
               "\tTitle " + name + "\tx";
    };
    houseAds().ReadVideoConfig("h\n" + video("One", "/one.mp4", "1") + "\n" + video("Two", "/two.mp4", "0"));
    ASSERT_TRUE(RunUntil([this] { return !houseAds().VideoChainRunning(); }, 2000));
    ASSERT_EQ(houseAds().HasDownloadedVideoAdIdsList.size(), 2u);
    EXPECT_EQ(*engine::platform::AtomicFile::Read(houseAds().VideoAdLocalURL(1)), one) << "stored byte for byte";
    std::set<std::string> shown;
    // Either video may come first, so the loop collects names in a set and checks the other values
    // against whichever name came up.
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

// Runs each download through the shared bad replies and through some made for its kind, one at a
// time. After each, four things must hold: it ended in time, the cache is empty, no good file was
// fetched, and there is no ad to show.
TEST_F(HouseAdsTest, AHostileServerLeavesNoFileAndShowsNoAdFromTheListsOrTheMedia) {
    // Each target is one download: the icon list, the video list, an icon, a video. Its server
    // spoils a good answer in every way it can; a good answer of a list would lead to a good
    // picture or clip on the test server.
    const std::string clip = Clip("good.mp4", 10);
    server.Serve("/good.mp4", {.body = clip});
    // Unlike Icon(), this takes a full address, so a record can point at the hostile server or at
    // another scheme.
    const auto iconLine = [](const std::string& priority, const std::string& media) {
        return "x\tIcon\tcom.icon\t" + priority + "\t" + media + "\thttps://store.example/icon\tx";
    };
    const auto videoLine = [](const std::string& priority, const std::string& media) {
        return "x\tVideo\tcom.video\t" + priority + "\t" + media + "\thttps://store.example/video\t1\tTitle\tx";
    };
    // A well-formed reply whose Content-Length matches its body, so that the transfer succeeds and
    // only the content can be refused.
    const auto whole = [](const std::string& body, const std::string& type = "text/plain") {
        return HostileServer::Reply("HTTP/1.1 200 OK\r\nContent-Type: " + type + "\r\nContent-Length: " +
                                    std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
    };
    struct Target {
        const char* name;
        // True for the icon side, false for the video side; together with list it selects the call
        // that starts the download and the state that tells when it ended.
        bool icon;
        bool list;
        std::string good;  // the good answer
        size_t cap;
        std::vector<HostileServer::Behaviour> own;  // the target's own bad shapes
    };
    // The good lists name media on the ordinary test server, not on the hostile one, so following
    // one shows up in MediaAsked().
    const std::string goodIcons = "h\n" + iconLine("50", server.Url("/icon1.png"));
    const std::string goodVideos = "h\n" + videoLine("50", server.Url("/good.mp4"));
    const std::string html = "<html><body>Moved</body></html>";
    // Puts one bad line between the header and the good record; substr(2) drops the good list's
    // own "h\n". A reader that skipped the bad line and went on would fetch the good file and be
    // caught. The priority 99999999999 is beyond a 32-bit int, whose largest value is 2147483647.
    // The records with other schemes have priority 150, so they come before the good one at 50.
    // The line maker is a template parameter because each lambda has its own type.
    const auto listShapes = [&](const auto& line, const std::string& good) {
        return std::vector<HostileServer::Behaviour>{
            {"/list-huge-line", whole("h\n" + std::string(200000, 'x') + "\n" + good.substr(2))},
            {"/list-too-few-fields", whole("h\nx\tShort\tcom.short\t90\n" + good.substr(2))},
            {"/list-priority-overflow", whole("h\n" + line("99999999999", "http://127.0.0.1:1/a") + "\n" + good.substr(2))},
            {"/list-media-from-a-file", whole("h\n" + line("150", "file:///etc/passwd") + "\n" + good.substr(2))},
            {"/list-media-from-ftp", whole("h\n" + line("150", "ftp://127.0.0.1/a.png") + "\n" + good.substr(2))},
        };
    };
    // The icon that is too large exceeds the side limit by one pixel, the nearest case that must
    // fail. The half clip is announced with its own shorter length, so the transfer looks complete
    // and only a check of the video itself can refuse it.
    const Target targets[] = {
        {"icon list", true, true, goodIcons, MyAds::kMaxConfigBytes, listShapes(iconLine, goodIcons)},
        {"video list", false, true, goodVideos, MyAds::kMaxConfigBytes, listShapes(videoLine, goodVideos)},
        {"icon", true, false, Png(8, 8, 3), MyAds::kMaxIconBytes,
         {{"/icon-too-many-pixels", whole(Png(MyAds::kMaxIconSide + 1, 64, 5), "image/png")},
          {"/icon-not-a-picture", whole(html, "image/png")},
          {"/icon-empty", whole("", "image/png")}}},
        {"video", false, false, clip, MyAds::kMaxVideoBytes,
         {{"/video-not-a-video", whole(html, "video/mp4")},
          {"/video-cut-short-with-a-matching-length", whole(clip.substr(0, clip.size() / 2), "video/mp4")},
          {"/video-empty", whole("", "video/mp4")}}},
    };
    // Must stay equal to limit below, against which each download is timed.
    houseAds().configDownloadSeconds = houseAds().iconDownloadSeconds = houseAds().videoDownloadSeconds = 1.0f;
    const auto limit = 1000ms;
    const std::string gzipBomb = HostileServer::ReadFile(ORLO_SOURCE_DIR "/tests/sdk/fixtures/zeros-16mib.json.gz");
    std::chrono::milliseconds longest{0};
    size_t tried = 0;
    for (const Target& t : targets) {
        // A new server for each target, since the shared bad replies are built from that target's
        // size cap and good answer.
        HostileServer hostile;
        HostileServer::Answer answer;
        answer.maxBytes = t.cap;
        answer.gzipBomb = gzipBomb;
        answer.body = t.good;
        std::vector<HostileServer::Behaviour> behaviours = HostileServer::All(answer);
        behaviours.insert(behaviours.end(), t.own.begin(), t.own.end());
        hostile.Play(behaviours);
        for (const auto& behaviour : behaviours) {
            SCOPED_TRACE(std::string(t.name) + " " + behaviour.path);
            std::error_code ec;
            // Each behaviour starts with an empty cache, so a file found afterwards can only come
            // from this one.
            std::filesystem::remove_all(MyAds::AdCachePath(), ec);
            const size_t asked = MediaAsked().size();
            const std::string url = hostile.Url(behaviour.path);
            const auto start = std::chrono::steady_clock::now();
            // A list is fetched from a configured address, so that address is pointed at the
            // hostile server. A medium is reached through a list handed straight to the reader,
            // with the hostile address in its record.
            if (t.list) {
                (t.icon ? houseAds().iconAdConfigURL : houseAds().videoAdConfigURL) = url;
                if (t.icon) {
                    houseAds().DownloadIconAdConfigTxt();
                } else {
                    houseAds().DownloadVideoAdConfigTxt();
                }
            } else if (t.icon) {
                houseAds().ReadIconConfig("h\n" + iconLine("90", url));
            } else {
                houseAds().ReadVideoConfig("h\n" + videoLine("90", url));
            }
            // Both conditions are needed: a list that is accepted starts the media chain, so
            // waiting for the list alone would miss what follows from it. For a medium no list
            // sequence runs and the chain decides.
            const bool ended = RunUntil(
                [&] {
                    return !houseAds().IsSequenceRunning(t.icon ? "IconAdConfig" : "VideoAdConfig") &&
                           !(t.icon ? houseAds().IconChainRunning() : houseAds().VideoChainRunning());
                },
                100000);
            const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
            longest = std::max(longest, took);
            ++tried;
            EXPECT_TRUE(ended);
            EXPECT_LT(took, limit + kGiveUpSlack) << "the download outlived its time limit";
            // Nothing is kept, not even a temporary file, so the next launch finds nothing cached.
            EXPECT_EQ(CacheFiles(), std::set<std::string>{});
            // The hostile server keeps its own record, so growth here means a request to the
            // ordinary test server.
            EXPECT_EQ(MediaAsked().size(), asked) << "a good file was fetched on the word of a bad list";
            if (t.icon) {
                EXPECT_FALSE(houseAds().HasIconAd());
                EXPECT_FALSE(houseAds().GetCurIconSprite());
            } else {
                EXPECT_FALSE(houseAds().HasVideoAd());
            }
        }
    }

    // A download still waiting when the services root goes, as at exit, ends with it at once.
    HostileServer silent;
    silent.Play(HostileServer::All(HostileServer::Answer{}));
    houseAds().ReadIconConfig("h\n" + iconLine("90", silent.Url("/never-answers")));
    // Long enough for the request to be under way, yet well inside the one-second limit; the
    // assertion after it makes sure that the download is still waiting.
    Run(0.2);
    ASSERT_TRUE(houseAds().IconChainRunning());
    const auto start = std::chrono::steady_clock::now();
    // The services are gone after the next frame, so houseAds() must not be used from here on.
    // CacheFiles() still works because it needs only the static cache path.
    engine::Destroy(&OrloSDK::Orlo::Instance()->gameObject());
    Frame();
    const auto exit = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    // Half a second is less than what remains of the download's own time limit, so simply waiting
    // for that limit would fail here.
    EXPECT_LT(exit, 500ms);
    EXPECT_EQ(CacheFiles(), std::set<std::string>{});
    std::printf("hostile house-ad server: %zu behaviours tried, longest download %lld ms, ended at exit in %lld ms\n",
                tried, static_cast<long long>(longest.count()), static_cast<long long>(exit.count()));
}

TEST(HouseAdsNames, CacheNamesAreStableHashesThatStayInTheFolder) {
    EXPECT_EQ(MyAds::AddressHash("https://cdn.example/a.png"), MyAds::AddressHash("https://cdn.example/a.png"));
    EXPECT_NE(MyAds::AddressHash("https://cdn.example/a.png"), MyAds::AddressHash("https://cdn.example/b.png"));
    // Pins the hash to a fixed number: a changed formula could still satisfy the two checks above.
    EXPECT_EQ(MyAds::AddressHash(""), 2166136261u);
}

}  // namespace
}  // namespace sdktest

namespace sdktest {
namespace {

// Adds tweening, which the icon's pop-in needs. The member is initialised while the fixture is
// built, before SetUp() starts the services.
class HouseAdsShowTest : public HouseAdsTest {
protected:
    engine::TweenManager& tweens = world.AddService<engine::TweenManager>(world);
};

TEST_F(HouseAdsShowTest, TheIconPopsInRotatesEveryFourSecondsAndATapOpensItsStorePage) {
    ads().InitServices();
    ASSERT_TRUE(RunUntil([this] { return analytics().collectionEnabled(); }));
    // The order matters: remote configuration writes the house ad switches when it arrives, so a
    // switch set before this wait would be turned off again.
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
    // Each comparison adds 0 or 1. The count is taken before the rotation below, so only the first
    // icon can have been reported.
    for (const auto& e : analytics().Events()) impressions += e.name == "my_house_ad_impression";
    EXPECT_EQ(impressions, 1);
    Run(4.0);
    EXPECT_TRUE(icon.myIconAdBtn->gameObject().activeSelf()) << "the next icon took its place";

    engine::log::Capture log;
    icon.OnClickMyIconBtn();
    // Only the start of the address is checked, since after the rotation either icon may be the
    // one on show.
    EXPECT_TRUE(log.Contains("open in browser: https://store.example/"));
    EXPECT_FALSE(icon.myIconAdBtn->gameObject().activeSelf());
    EXPECT_FALSE(icon.showIconAd);
}

// The icon is downloaded and ready, and only the switch is left at its starting value, so a lack
// of ads cannot explain the hidden button.
TEST_F(HouseAdsShowTest, NoIconShowsWhileIconAdsAreOff) {
    ReadIcons("h\n" + Icon("Top", "com.b", "150", "/icon2.png"));
    auto* made = engine::Instantiate(*engine::Templates::Get("HouseIconAd"));
    auto& icon = *made->GetComponent<OrloSDK::MyIconAD>();
    icon.ShowMyIconAd();
    EXPECT_FALSE(icon.showIconAd);
    EXPECT_FALSE(icon.myIconAdBtn->gameObject().activeSelf());
}

TEST_F(HouseAdsShowTest, AVideoShowsInItsLayoutHalfASecondLaterAndPlaysFromTheCache) {
    server.Serve("/sp.mp4", {.body = Clip("clip.mp4", 20)});
    // The services are not asked to initialise in this test, so there is no wait for remote
    // configuration before the switch is set.
    houseAds().showVideoAd = true;
    houseAds().ReadVideoConfig("h\nx\tClip\tcom.clip\t50\t" + server.Url("/sp.mp4") + "\thttps://store.example/clip\t0\tA title\tx");
    ASSERT_TRUE(RunUntil([this] { return !houseAds().VideoChainRunning(); }, 2000));
    auto* made = engine::Instantiate(*engine::Templates::Get("HouseVideoAd"));
    auto& video = *made->GetComponent<OrloSDK::MyVideoAD>();
    Frame();
    video.ShowMyVideoAd();
    // The button's parent is the root of the whole layout, and that is what gets switched on and
    // off.
    engine::GameObject& sp = video.SPAdBtn->transform().parent()->gameObject();
    EXPECT_FALSE(sp.activeSelf());
    // Just past the half-second delay; the check before it shows that the layout does not appear
    // at once.
    Run(0.6);
    EXPECT_TRUE(sp.activeSelf()) << "the SP layout for a record whose field 6 is not 1";
    EXPECT_EQ(video.SPAdTitleText->text(), "A title");
    EXPECT_TRUE(video.SPAdVideoPlayer->isPlaying());
    EXPECT_GT(video.SPAdVideoPlayer->framesShown(), 0);
    video.HideMyVideoAd();
    EXPECT_FALSE(sp.activeSelf());
    // The list holds one video and the first showing used it up. The wait is repeated because a
    // check made at once would pass even if the layout were about to appear.
    video.ShowMyVideoAd();
    Run(0.6);
    EXPECT_FALSE(sp.activeSelf()) << "each video shows once per run";
}

}  // namespace
}  // namespace sdktest
