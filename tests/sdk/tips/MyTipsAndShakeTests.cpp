// Notices that remove themselves after a second, and haptics patterns on the controller.

#include "sdk/tips/MyTips.h"

#include "sdk/SdkFixture.h"

#include "engine/ui/Text.h"
#include "sdk/backends/ControllerHaptics.h"
#include "sdk/shake/MyShake.h"

#include <vector>

namespace sdktest {
namespace {

// Checks the short notices and the haptics triggers of the services root. The notices are created
// under the root and looked up by path while the test lets time pass. For haptics, a recording
// client takes the place of the installed one, and its list is compared with the calls that were
// made.
class TipsTest : public SdkTest {};

TEST_F(TipsTest, EachNoticeShowsUnderTheRootForOneSecond) {
    OrloSDK::Orlo& root = Start();
    OrloSDK::MyTips& tips = *root.myTips();
    struct Case {
        // Name of the template; the object made from it carries "(Clone)" behind that name.
        const char* name;
        std::function<void()> show;
    };
    const Case cases[] = {
        {"VideoNotReadyUI", [&] { tips.ShowVideoNotReadyTips(); }},
        {"NotEnoughCoinsUI", [&] { tips.ShowNotEnoughCoinsTips(); }},
        {"NotEnoughDiamondsUI", [&] { tips.ShowNotEnoughDiamondsTips(); }},
        {"CouldNotSaveUI", [&] { tips.ShowCouldNotSaveTips(); }},
        {"CustomTipsUI", [&] { tips.ShowCustomTips("Saved"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.show();
        engine::GameObject* notice = engine::ui::FindByPath(std::string(c.name) + "(Clone)");
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->transform().parent(), &root.transform());
        // At 0.9 s the notice must still be there, and 0.2 s later, at 1.1 s, it must be gone.
        Run(0.9);
        EXPECT_NE(engine::ui::FindByPath(std::string(c.name) + "(Clone)"), nullptr);
        Run(0.2);
        EXPECT_EQ(engine::ui::FindByPath(std::string(c.name) + "(Clone)"), nullptr);
    }
}

TEST_F(TipsTest, TheCustomNoticeCarriesItsText) {
    Start().myTips()->ShowCustomTips("Saved");
    const auto* label = engine::ui::FindByPath("CustomTipsUI(Clone)")->GetComponentInChildren<engine::ui::Text>(true);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "Saved");
}

// Keeps the calls in order as text, with a pattern written as its enum number.
class RecordingHaptics final : public OrloSDK::HapticsClient {
public:
    std::vector<std::string> played;
    void Vibrate() override { played.push_back("vibrate"); }
    void DefaultVibration() override { played.push_back("default"); }
    void Play(OrloSDK::HapticType t) override { played.push_back("pattern " + std::to_string(static_cast<int>(t))); }
};

TEST_F(TipsTest, EveryTriggerPlaysItsOwnKindAndHeavierKindsRumbleHarder) {
    OrloSDK::MyShake& shake = *Start().myShake();
    auto recorder = std::make_shared<RecordingHaptics>();
    OrloSDK::HapticsClient::Install(recorder);
    shake.TriggerDefault();
    shake.TriggerVibrate();
    shake.TriggerSelection();
    shake.TriggerHeavyImpact();
    // The client is installed for the whole process, so the recorder is taken out again before the
    // test ends.
    OrloSDK::HapticsClient::Install(nullptr);
    // TriggerDefault arrives as Vibrate and TriggerVibrate as DefaultVibration, so the first two
    // entries are not in the order their names suggest.
    EXPECT_EQ(recorder->played, (std::vector<std::string>{"vibrate", "default", "pattern 0", "pattern 6"}));

    using OrloSDK::ControllerHaptics;
    using OrloSDK::HapticType;
    EXPECT_LT(ControllerHaptics::PatternOf(HapticType::LightImpact).low, ControllerHaptics::PatternOf(HapticType::MediumImpact).low);
    EXPECT_LT(ControllerHaptics::PatternOf(HapticType::MediumImpact).low, ControllerHaptics::PatternOf(HapticType::HeavyImpact).low);
    shake.TriggerFailure();  // no controller here: nothing happens, nothing breaks
}

}  // namespace
}  // namespace sdktest
