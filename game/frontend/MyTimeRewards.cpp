/*
 * Counts four stages down one after another and pays their coins through a single claim button.
 * TimeCounter raises a stage's claimable flag when its countdown ends and moves straight on to the
 * next, so finished stages wait side by side until claimed. ShowTimeRewardedUI reads those flags
 * to set up the panel, and OnClickClaimTimeRewardsBtn lowers them one press at a time, lowest
 * stage first.
 */
#include "game/frontend/MyTimeRewards.h"

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Localization.h"
#include "game/frontend/SoundManager.h"
#include "game/state/GameData.h"

namespace game {

ORLO_DEFINE_COMPONENT(MyTimeRewards)

namespace {

void PlaySound(const engine::AudioClipPtr& clip, float volume) {
    if (SoundManager* s = SoundManager::Instance(); s && clip) s->Play2DSound(clip, volume, 0.0f);
}

void SetActive(engine::GameObject* o, bool active) {
    if (o) o->SetActive(active);
}

}  // namespace

// A reference has to be returned, so any k outside 1..3 lands on stage 4; callers must keep k
// within 1..4 themselves.
bool& MyTimeRewards::CanGet(int k) {
    switch (k) {
        case 1: return canGetTime1Reward;
        case 2: return canGetTime2Reward;
        case 3: return canGetTime3Reward;
        default: return canGetTime4Reward;
    }
}

engine::ui::Text* MyTimeRewards::TimeText(int k) const {
    // A table of member pointers turns the 1-based stage into index k - 1; a stage out of range
    // gives null instead of reading past the table.
    static constexpr std::array kTexts = {&MyTimeRewards::time1Text, &MyTimeRewards::time2Text, &MyTimeRewards::time3Text,
                                          &MyTimeRewards::time4Text};
    return (k >= 1 && k <= 4) ? (this->*kTexts[static_cast<size_t>(k - 1)]).Get() : nullptr;
}

engine::GameObject* MyTimeRewards::HasGetTime(int k) const {
    static constexpr std::array kMarks = {&MyTimeRewards::hasGetTime1, &MyTimeRewards::hasGetTime2,
                                          &MyTimeRewards::hasGetTime3, &MyTimeRewards::hasGetTime4};
    return (k >= 1 && k <= 4) ? (this->*kMarks[static_cast<size_t>(k - 1)]).Get() : nullptr;
}

engine::GameObject* MyTimeRewards::GetTimeNow(int k) const {
    static constexpr std::array kMarks = {&MyTimeRewards::getTime1Now, &MyTimeRewards::getTime2Now,
                                          &MyTimeRewards::getTime3Now, &MyTimeRewards::getTime4Now};
    return (k >= 1 && k <= 4) ? (this->*kMarks[static_cast<size_t>(k - 1)]).Get() : nullptr;
}

int MyTimeRewards::StageSeconds(int k) const {
    switch (k) {
        case 1: return firstTimeRewardSeconds;
        case 2: return secondTimeRewardedSeconds;
        case 3: return thirdTimeRewardedSeconds;
        default: return forthTimeRewardedSeconds;
    }
}

// The leading zero is added below 600 s, where the minutes have one digit: 75 gives "01:15" and
// 605 gives "10:05". There is no hours part, so 3600 gives "60:00".
std::string MyTimeRewards::FormatCountdown(int s) {
    const int minutes = s / 60;
    const int seconds = s % 60;
    std::string text = (s < 600 ? "0" : "") + std::to_string(minutes) + ":";
    if (seconds < 10) text += "0";
    return text + std::to_string(seconds);
}

void MyTimeRewards::Start() {
    // Must be loaded before the sequence starts, because TimeCounter ends as soon as it sees 0,
    // the field's initial value.
    timeCounterSeconds = firstTimeRewardSeconds;
    StartSequence("TimeCounter", TimeCounter());
    if (engine::ui::Button* b = claimTimeRewardsBtn.Get()) {
        claimSub_ = b->onClick.Subscribe([this] { OnClickClaimTimeRewardsBtn(); });
    }
}

void MyTimeRewards::OnDestroy() {
    // The handler captures this, so it must not stay subscribed after the component is gone.
    if (engine::ui::Button* b = claimTimeRewardsBtn.Get()) b->onClick.Unsubscribe(claimSub_);
}

engine::Sequence MyTimeRewards::TimeCounter() {
    while (timeCounterSeconds > 0) {
        co_await engine::Wait(1.0f);
        const int s = --timeCounterSeconds;
        const int n = currentTimeRewardedNum;
        // Checked before CanGet, which would take an out-of-range number for stage 4.
        if (n < 1 || n > 4) co_return;
        if (engine::ui::Text* t = TimeText(n)) t->SetText(FormatCountdown(s));
        // The next length is loaded in the same step that reaches 0, so the loop condition meets 0
        // only after stage 4. With the default lengths the stages end about 120, 360, 720 and 1320
        // s after the start.
        if (s == 0) {
            CanGet(n) = true;
            if (n < 4) {
                currentTimeRewardedNum = n + 1;
                timeCounterSeconds = StageSeconds(n + 1);
            } else {
                currentTimeRewardedNum = 5;
                timeCounterSeconds = 0;
            }
        }
    }
}

void MyTimeRewards::ShowTimeRewardedUI() {
    int first = 0;
    for (int k = 1; k <= 4 && first == 0; ++k) {
        if (CanGet(k)) first = k;
    }
    if (engine::ui::Text* t = claimTimeRewardsText.Get()) {
        t->SetText(engine::Localization::Get(first != 0 ? "Home.Claim" : "Home.Close"));
    }
    if (first != 0) SetActive(GetTimeNow(first), true);
    SetActive(timeRewardedUI.Get(), true);
}

void MyTimeRewards::OnClickClaimTimeRewardsBtn() {
    for (int k = 1; k <= 4; ++k) {
        if (!CanGet(k)) continue;
        PlaySound(getMoneySound, SoundManager::soundVolume);
        SetActive(GetTimeNow(k), false);
        SetActive(HasGetTime(k), true);
        GameData::AddMoney(kPayouts[static_cast<size_t>(k - 1)]);
        CanGet(k) = false;
        // Stages finish in order and are claimed lowest first, so if k + 1 is not claimable, no
        // later one is. With stages 1 and 2 finished, the first press pays 199 and moves the mark
        // to 2, the second pays 299 and sets the close label, and the third closes the panel.
        if (k < 4 && CanGet(k + 1)) {
            SetActive(GetTimeNow(k + 1), true);
        } else if (engine::ui::Text* t = claimTimeRewardsText.Get()) {
            t->SetText(engine::Localization::Get("Home.Close"));
        }
        return;
    }
    PlaySound(btnSound, GameData::SoundVolume);
    SetActive(timeRewardedUI.Get(), false);
}

}  // namespace game
