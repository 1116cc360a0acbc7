// The services root: one instance that survives scene loads, its service properties, the
// frame rate, the privacy gate of China builds, and the small variant and numbering components.

#include "sdk/SdkFixture.h"

#include "engine/content/JsonSceneLoader.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "sdk/houseads/MyAds.h"
#include "sdk/privacy/MyPrivacy.h"
#include "sdk/removeads/MyRemoveAds.h"
#include "sdk/root/ChinaVersionShow.h"
#include "sdk/root/MoreGamesIDValue.h"
#include "sdk/root/WorldVersionShow.h"

namespace sdktest {
namespace {

using OrloSDK::Orlo;

// Starts the services root under different channels and checks what it sets up, what stops it and
// how long it lives. The channel passed to Options decides between a world build, which runs at
// once, and a China build, which holds the time scale at 0 until the privacy panel is accepted.
// The answer is kept in the preferences under showPrivacy, so a test can store it before Start to
// skip the panel. Only one root can live at a time, and a test that starts several must destroy
// the old one and run a frame first.
class OrloTest : public SdkTest {
protected:
    // Gives -1 when no answer has been stored.
    int ShowPrivacy() { return engine::platform::Stores::Prefs().GetInt("showPrivacy", -1); }
};

TEST_F(OrloTest, AWorldBuildHasNoPrivacyGateAndRunsAtSixtyFrames) {
    // Both values are set wrong on purpose, so the checks below prove that the start-up sets them.
    engine::Time::SetTimeScale(0.5f);
    engine::Time::SetTargetFrameRate(30);
    Orlo& root = Start();
    EXPECT_EQ(Orlo::Instance(), &root);
    EXPECT_EQ(root.curChannel, OrloSDK::Channel::GooglePlay);
    EXPECT_FALSE(Orlo::IsChinaVersion());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(engine::Time::targetFrameRate(), 60);
    EXPECT_EQ(root.gameObject().scene(), &world.scenes().dontDestroyScene());
    EXPECT_TRUE(root.isLoading);
    EXPECT_EQ(engine::ui::FindByPath("PrivacyCNUI(Clone)"), nullptr);
}

TEST_F(OrloTest, AChinaBuildStandsStillUntilThePrivacyPanelIsAccepted) {
    Orlo& root = Start(Options(kInstantAds, "CNiOS"));
    EXPECT_TRUE(Orlo::IsChinaVersion());
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    // Frames still go by while the time scale is 0, which is how the panel gets to appear.
    Run(0.1);
    ASSERT_NE(engine::ui::FindByPath("PrivacyCNUI(Clone)"), nullptr);
    EXPECT_FALSE(ads().bannerNeedShow) << "the panel hides the banner while it is up";

    // isLoading is true after a start. It has to be cleared before the press, because accepting
    // asks for the banner only when the loading screen is gone.
    root.isLoading = false;
    EXPECT_EQ(engine::ui::Press("PrivacyCNUI(Clone)/Panel/AcceptBtn"), engine::ui::PressResult::Pressed);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(ShowPrivacy(), 1);
    EXPECT_TRUE(ads().bannerNeedShow) << "the banner is asked for once the loading screen is gone";
    Run(0.1);
    EXPECT_EQ(engine::ui::FindByPath("PrivacyCNUI(Clone)"), nullptr);
}

TEST_F(OrloTest, AcceptingWhileTheLoadingScreenIsUpLeavesTheBannerAlone) {
    // isLoading is left as the start set it, so accepting closes the gate without asking for the
    // banner.
    Start(Options(kInstantAds, "a233"));
    Run(0.1);
    EXPECT_EQ(engine::ui::Press("PrivacyCNUI(Clone)/Panel/AcceptBtn"), engine::ui::PressResult::Pressed);
    EXPECT_FALSE(ads().bannerNeedShow);
}

TEST_F(OrloTest, AChinaBuildThatWasAcceptedBeforeShowsNoPanel) {
    // Stored before Start, since the root decides on the gate while it starts.
    engine::platform::Stores::Prefs().SetInt("showPrivacy", 1);
    Start(Options(kInstantAds, "TapTap"));
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    Run(0.1);
    EXPECT_EQ(engine::ui::FindByPath("PrivacyCNUI(Clone)"), nullptr);
}

TEST_F(OrloTest, ASecondRootKeepsTheFirstAndGoesAtTheEndOfTheFrame) {
    Orlo& first = Start();
    // The Ref turns empty once the object is really gone, so it can still be tested after the
    // frame. A plain reference would dangle.
    engine::Ref<engine::GameObject> second = engine::Instantiate(*engine::Templates::Get("Orlo"));
    EXPECT_EQ(Orlo::Instance(), &first);
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->IsDestroying());
    Frame();
    EXPECT_FALSE(second);
    std::vector<Orlo*> roots;
    engine::FindObjectsOfType(roots);
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_EQ(roots[0], &first);
    engine::JsonSceneLoader loader;
    world.scenes().SetLoader(&loader);
    // Loading a scene is the second threat to the root; it survives because it sits in the scene
    // that is never unloaded.
    ASSERT_TRUE(world.scenes().LoadScene("Home"));
    Frame();
    EXPECT_EQ(Orlo::Instance(), &first) << "the root survives scene loads";
}

TEST_F(OrloTest, ServicePropertiesFetchOnceAndAgainWhenTheServiceWasDestroyed) {
    Orlo& root = Start();
    OrloSDK::Ads* coordinator = root.ads();
    ASSERT_NE(coordinator, nullptr);
    EXPECT_EQ(root.ads(), coordinator);
    EXPECT_NE(root.myAds(), nullptr);
    EXPECT_NE(root.myPrivacy(), nullptr);
    EXPECT_NE(root.myRemoveAds(), nullptr);
    // Only the component is destroyed, not the root's object. The property must then give null
    // instead of the old pointer, and look again once a new component has been added.
    engine::Destroy(root.myAds());
    Frame();
    EXPECT_EQ(root.myAds(), nullptr);
    auto& fresh = root.gameObject().AddComponent<OrloSDK::MyAds>();
    EXPECT_EQ(root.myAds(), &fresh);
}

TEST_F(OrloTest, DeactivatingTheRootIsLogged) {
    Orlo& root = Start();
    engine::log::Capture log;
    root.gameObject().SetActive(false);
    EXPECT_TRUE(log.Contains("disable orlo"));
}

TEST_F(OrloTest, VariantItemsShowOnlyInTheirVariant) {
    struct Case {
        const char* channel;
        bool china;
    };
    const Case cases[] = {{"GooglePlay", false}, {"WDiOS", false}, {"CNiOS", true}, {"HYKB", true}, {"MoMoYu", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channel);
        // Keeps the China channels from stopping at the privacy gate, which is not under test
        // here.
        engine::platform::Stores::Prefs().SetInt("showPrivacy", 1);
        Start(Options(kInstantAds, c.channel));
        auto& chinaItem = engine::GameObject::Create("ChinaItem");
        chinaItem.AddComponent<OrloSDK::ChinaVersionShow>();
        auto& worldItem = engine::GameObject::Create("WorldItem");
        worldItem.AddComponent<OrloSDK::WorldVersionShow>();
        // Checked without running a frame: the components have switched their objects on or off by
        // the time they are added.
        EXPECT_EQ(chinaItem.activeSelf(), c.china);
        EXPECT_EQ(worldItem.activeSelf(), !c.china);
        // Each round starts its own root, so the old root and its services have to go first. The
        // frame carries out the three Destroy calls.
        engine::Destroy(&Orlo::Instance()->gameObject());
        engine::Destroy(&chinaItem);
        engine::Destroy(&worldItem);
        Frame();
        services.reset();
    }
}

TEST_F(OrloTest, EntriesOfTheOtherGamesListAreNumberedInTheirOrder) {
    Start();
    auto& list = engine::ui::RectTransform::CreateObject("MoreGames");
    std::vector<engine::ui::RectTransform*> entries;
    for (int i = 0; i < 4; ++i) entries.push_back(&engine::ui::RectTransform::CreateObject("Entry", &list.transform()));
    auto makeLabel = [](engine::ui::RectTransform& entry) {
        auto& label = engine::ui::RectTransform::CreateObject("IdText", &entry.transform());
        // The label stays inactive while its components are added and is switched on last, so the
        // numbering finds the Text already in place.
        label.gameObject().SetActive(false);
        label.gameObject().AddComponent<engine::ui::Text>();
        label.gameObject().AddComponent<OrloSDK::MoreGamesIDValue>();
        label.gameObject().SetActive(true);
        return label.gameObject().GetComponent<engine::ui::Text>();
    };
    std::vector<engine::ui::Text*> labels;
    for (auto* e : entries) labels.push_back(makeLabel(*e));
    // The number is the place of the entry in the list plus one, so the entry at index 0 reads
    // "NO.1".
    for (int i = 0; i < 4; ++i) EXPECT_EQ(labels[i]->text(), "NO." + std::to_string(i + 1));
    EXPECT_EQ(labels[2]->gameObject().GetComponent<OrloSDK::MoreGamesIDValue>()->idText.Get(), labels[2]);

    // An entry moved to the front is numbered by its new place when its label is made.
    entries[3]->transform().SetSiblingIndex(0);
    EXPECT_EQ(makeLabel(*entries[3])->text(), "NO.1");
    // The move pushed the first entry from index 0 to 1. Both checks make new labels; the ones
    // made earlier are not looked at again.
    EXPECT_EQ(makeLabel(*entries[0])->text(), "NO.2");
}

}  // namespace
}  // namespace sdktest
