#pragma once
// The timed reward of the home scene: four stages whose countdowns run one after the other from
// the moment the component starts; when a stage's countdown ends its coins can be claimed in
// the timed-reward panel. Nothing is saved: the stages start over with every home scene.

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <array>
#include <string>

namespace game {

class MyTimeRewards final : public engine::Component {
    ORLO_COMPONENT(MyTimeRewards)
public:
    /// Coins of stages 1 to 4.
    static constexpr std::array<int, 4> kPayouts = {199, 299, 399, 499};

    bool canGetTime1Reward = false, canGetTime2Reward = false, canGetTime3Reward = false, canGetTime4Reward = false;
    /// Seconds left in the running stage; 0 once all four have ended.
    int timeCounterSeconds = 0;
    int firstTimeRewardSeconds = 120;     ///< Length of stage 1, s. [Limit: 1..86400]
    int secondTimeRewardedSeconds = 240;  ///< Length of stage 2, s. [Limit: 1..86400]
    int thirdTimeRewardedSeconds = 360;   ///< Length of stage 3, s. [Limit: 1..86400]
    int forthTimeRewardedSeconds = 600;   ///< Length of stage 4, s. [Limit: 1..86400]
    /// Running stage 1..4; 5 when all have ended.
    int currentTimeRewardedNum = 1;
    /// Not read.
    bool canGetTimeRewarded = false;

    engine::Ref<engine::GameObject> timeRewardedUI;  ///< The panel.
    engine::Ref<engine::ui::Text> time1Text, time2Text, time3Text, time4Text;
    engine::Ref<engine::ui::Text> claimTimeRewardsText;
    engine::Ref<engine::ui::Button> claimTimeRewardsBtn;
    engine::Ref<engine::GameObject> hasGetTime1, hasGetTime2, hasGetTime3, hasGetTime4;
    engine::Ref<engine::GameObject> getTime1Now, getTime2Now, getTime3Now, getTime4Now;
    engine::AudioClipPtr getMoneySound;
    engine::AudioClipPtr btnSound;

    void Start() override;
    void OnDestroy() override;

    /// Opens the panel: the claim label and the claim-now mark of the first claimable stage.
    void ShowTimeRewardedUI();
    /// Claims the first claimable stage; with none, closes the panel.
    void OnClickClaimTimeRewardsBtn();

    /// "0m:ss" as the countdown labels write it: 119 -> "01:59", 600 -> "10:00".
    static std::string FormatCountdown(int seconds);

    /// Stage k (1..4): claimable flag, countdown label, marks and length.
    bool& CanGet(int k);
    engine::ui::Text* TimeText(int k) const;
    engine::GameObject* HasGetTime(int k) const;
    engine::GameObject* GetTimeNow(int k) const;
    int StageSeconds(int k) const;

private:
    engine::Sequence TimeCounter();
    engine::Subscription claimSub_;

public:
    static constexpr auto Fields = engine::FieldList{
        engine::Field{"firstTimeRewardSeconds", &MyTimeRewards::firstTimeRewardSeconds, engine::Min{1}, engine::Max{86400}},
        engine::Field{"secondTimeRewardedSeconds", &MyTimeRewards::secondTimeRewardedSeconds, engine::Min{1}, engine::Max{86400}},
        engine::Field{"thirdTimeRewardedSeconds", &MyTimeRewards::thirdTimeRewardedSeconds, engine::Min{1}, engine::Max{86400}},
        engine::Field{"forthTimeRewardedSeconds", &MyTimeRewards::forthTimeRewardedSeconds, engine::Min{1}, engine::Max{86400}},
        engine::Field{"timeRewardedUI", &MyTimeRewards::timeRewardedUI},
        engine::Field{"time1Text", &MyTimeRewards::time1Text},
        engine::Field{"time2Text", &MyTimeRewards::time2Text},
        engine::Field{"time3Text", &MyTimeRewards::time3Text},
        engine::Field{"time4Text", &MyTimeRewards::time4Text},
        engine::Field{"claimTimeRewardsText", &MyTimeRewards::claimTimeRewardsText},
        engine::Field{"claimTimeRewardsBtn", &MyTimeRewards::claimTimeRewardsBtn},
        engine::Field{"hasGetTime1", &MyTimeRewards::hasGetTime1},
        engine::Field{"hasGetTime2", &MyTimeRewards::hasGetTime2},
        engine::Field{"hasGetTime3", &MyTimeRewards::hasGetTime3},
        engine::Field{"hasGetTime4", &MyTimeRewards::hasGetTime4},
        engine::Field{"getTime1Now", &MyTimeRewards::getTime1Now},
        engine::Field{"getTime2Now", &MyTimeRewards::getTime2Now},
        engine::Field{"getTime3Now", &MyTimeRewards::getTime3Now},
        engine::Field{"getTime4Now", &MyTimeRewards::getTime4Now},
        engine::Field{"getMoneySound", &MyTimeRewards::getMoneySound},
        engine::Field{"btnSound", &MyTimeRewards::btnSound},
    };
};

}  // namespace game
