// Consent first: a China build sends nothing (no ad network, analytics, remote configuration or
// network time) before the player accepted the privacy panel; a refusal quits with nothing sent.
// The panel's reject, back and quit buttons, its brand text, and the link label inside it.

#include "sdk/NetServicesFixture.h"

#include "engine/platform/Application.h"
#include "engine/ui/Text.h"
#include "sdk/privacy/MyPrivacy.h"
#include "sdk/privacy/TextHyperlink.h"

namespace sdktest {
namespace {

using OrloSDK::TextHyperlink;

// Leaves starting the services to each test, because the build's channel decides whether consent
// is needed: StartChina() for a build that must wait, plain Start() for one that need not.
class ConsentTest : public NetServicesTest {
protected:
    void SetUp() override {
        server.SetTime(Base());
        // An empty object is a valid configuration, so the fetch can succeed without changing a
        // value.
        server.Serve("/remote.json", {.body = "{}"});
    }
    // The request to quit is global and would otherwise still be set in the next test.
    void TearDown() override { engine::Application::ResetQuit(); }

    // Asks for the services straight after the start, so the tests show that the request is held
    // back, not merely that nobody made one.
    OrloSDK::Orlo& StartChina() {
        OrloSDK::SdkOptions o = Options(kInstantAds, "CNiOS");
        o.remoteConfig = server.Url("/remote.json");
        OrloSDK::Orlo& root = Start(o);
        ads().InitServices();  // as the loading screen does at once
        return root;
    }
    // Looks at both ends: what reached the server, and what the ad network and analytics hold on
    // the device. Events recorded but not yet sent count too, since they could go out later.
    bool NothingSent() {
        return server.TotalRequests() == 0 && network().Units().empty() && !network().first().initialized() &&
               !analytics().collectionEnabled() &&
               analytics().Events().empty();
    }
    // Paths are relative to the panel, whose name ends in (Clone) because it is instantiated from
    // a template.
    engine::ui::PressResult Press(const std::string& path) { return engine::ui::Press("PrivacyCNUI(Clone)/" + path); }
};

TEST_F(ConsentTest, NothingLeavesAChinaBuildBeforeConsentAndARefusalQuitsWithNothingSent) {
    StartChina();
    RunFor(2.0);
    EXPECT_TRUE(NothingSent());
    EXPECT_FALSE(OrloSDK::MyPrivacy::HasConsent());

    // Rejecting does not quit at once: it opens a second panel, from which the player can go back
    // or quit. The test takes the way back first, then rejects again and quits.
    EXPECT_EQ(Press("Panel/RejectBtn"), engine::ui::PressResult::Pressed);
    EXPECT_TRUE(engine::ui::FindByPath("PrivacyCNUI(Clone)/QuitGameUI")->activeSelf());
    EXPECT_EQ(Press("QuitGameUI/Panel/BackGameBtn"), engine::ui::PressResult::Pressed);
    EXPECT_FALSE(engine::ui::FindByPath("PrivacyCNUI(Clone)/QuitGameUI")->activeSelf()) << "back at the panel";

    Press("Panel/RejectBtn");
    EXPECT_EQ(Press("QuitGameUI/Panel/QuitGameBtn"), engine::ui::PressResult::Pressed);
    EXPECT_TRUE(engine::Application::QuitRequested());
    RunFor(0.5);
    // Checked again after half a second more, so that something set off by the quit itself would
    // be seen.
    EXPECT_TRUE(NothingSent());
    EXPECT_EQ(engine::platform::Stores::Prefs().GetInt("showPrivacy", 0), 0);
}

TEST_F(ConsentTest, AcceptingStartsTheServicesThatWaited) {
    OrloSDK::Orlo& root = StartChina();
    RunFor(0.5);
    ASSERT_TRUE(NothingSent());
    root.isLoading = false;
    EXPECT_EQ(Press("Panel/AcceptBtn"), engine::ui::PressResult::Pressed);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    // The two paths are remote configuration and network time. Both go through a real local
    // connection, hence the waiting instead of a check on the next frame.
    EXPECT_TRUE(RunUntil([this] { return server.Requests("/remote.json") > 0 && server.Requests("/") > 0; }));
    EXPECT_TRUE(RunUntil([this] { return network().first().initialized(); }));
    EXPECT_TRUE(analytics().collectionEnabled());
}

TEST_F(ConsentTest, AWorldBuildNeedsNoConsent) {
    Start();
    EXPECT_TRUE(OrloSDK::MyPrivacy::HasConsent());
    EXPECT_TRUE(RunUntil([this] { return server.Requests("/") > 0; })) << "network time is asked for at once";
}

// The panel holds a text for each brand, and both states are checked because two active texts
// would overlap.
TEST_F(ConsentTest, ThePanelShowsTheTextOfTheAppsBrand) {
    StartChina();
    Frame();
    EXPECT_TRUE(engine::ui::FindByPath("PrivacyCNUI(Clone)/Panel/OrloGamesText")->activeSelf());
    EXPECT_FALSE(engine::ui::FindByPath("PrivacyCNUI(Clone)/Panel/TevraStudioText")->activeSelf());
}

// Spans count visible glyphs, without tags, spaces or line breaks, and the end is exclusive. In
// the first case "Readthe" is 7 glyphs and "policy" 6, giving 7 to 13. In the second, "Terms" is 0
// to 5, "and" brings the count to 8, and "PrivacyPolicy" adds 13 to reach 21. A link without a
// colour tag is still listed, but its span is empty. The Chinese case counts characters, not UTF-8
// bytes: two before the link and six inside.
TEST(TextHyperlinkLinks, CountVisibleGlyphsBeforeAndInsideEachLink) {
    struct Case {
        std::string text;
        std::vector<std::pair<int, int>> spans;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"Read the <a href=https://a.example/p><color=#0000ff>policy</color></a> now", {{7, 13}}, {"https://a.example/p"}},
        {"<a href=https://a.example/t><color=#00f>Terms</color></a> and\n<a href=https://a.example/p><color=#00f>Privacy "
         "Policy</color></a>",
         {{0, 5}, {8, 21}},
         {"https://a.example/t", "https://a.example/p"}},
        {"a <a href=https://a.example/x>no colour</a> b", {{1, 1}}, {"https://a.example/x"}},
        {"<a href=bad address>x</a> no link", {}, {}},
        {"同意<a href=https://a.example/c><color=#1e88e5>《隐私政策》</color></a>。", {{2, 8}}, {"https://a.example/c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto links = TextHyperlink::ReadLinks(c.text);
        // Has to stop the case on a mismatch, because the loop below indexes the expected lists by
        // the number of links found.
        ASSERT_EQ(links.size(), c.spans.size());
        for (size_t i = 0; i < links.size(); ++i) {
            EXPECT_EQ(links[i].StartIndex, c.spans[i].first);
            EXPECT_EQ(links[i].EndIndex, c.spans[i].second);
            EXPECT_EQ(links[i].Name, c.names[i]);
        }
    }
}

TEST_F(ConsentTest, ATapOnALinkOpensItsAddressAndATapBesideItNothing) {
    StartChina();
    Frame();
    engine::GameObject* body = engine::ui::FindByPath("PrivacyCNUI(Clone)/Panel/OrloGamesText");
    ASSERT_NE(body, nullptr);
    auto& link = *body->GetComponent<TextHyperlink>();
    // Makes sure that the link boxes match the text as laid out now, before they are read.
    link.Rebuild();
    ASSERT_EQ(link._hyperlinkInfoList.size(), 2u);
    ASSERT_FALSE(link._hyperlinkInfoList[1].BoxList.empty());
    // Takes the second link, so the address also shows that boxes and addresses are paired in the
    // right order. The tap aimed at its centre comes from the layout itself, not from fixed
    // coordinates.
    const engine::ui::Rect box = link._hyperlinkInfoList[1].BoxList.front();
    EXPECT_EQ(link.LinkAt(box.center()), "https://www.example.com/orlo/privacy.html");
    EXPECT_FALSE(link.LinkAt({box.x - 400.0f, box.y - 300.0f}));
    EXPECT_GT(box.width, 24.0f * 4) << "a box wide enough for the link's six glyphs";
}

}  // namespace
}  // namespace sdktest
