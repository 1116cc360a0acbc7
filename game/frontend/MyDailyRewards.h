#pragma once
// The daily-login calendar of the home scene: seven days that pay coins once per reward day,
// day 1 to day 7, then day 1 again; a missed day starts the streak over. A reward day lasts 20
// hours, measured on the time a web server's Date header gives (network time), so that moving
// the device clock unlocks nothing. Claiming needs a reachable network.
//
// Saved: "LastRewardTime" (the claim time, round-trip form) and "LastRewardDay" (0..7) in the
// preference store.

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace game {

class MyDailyRewards final : public engine::Component {
    ORLO_COMPONENT(MyDailyRewards)
public:
    using TimePoint = std::chrono::system_clock::time_point;

    static constexpr const char* LAST_REWARD_TIME = "LastRewardTime";
    static constexpr const char* LAST_REWARD_DAY = "LastRewardDay";
    /// The round-trip date-time form the claim time is saved in.
    static constexpr const char* FMT = "O";
    /// Length of one reward day.
    static constexpr std::chrono::hours kRewardPeriod{20};
    /// Coins of days 1 to 7.
    static constexpr std::array<int, 7> kPayouts = {499, 1499, 2499, 3499, 4499, 5499, 6499};

    /// Take the time from the web server; false takes the device clock.
    bool useNetTime = true;
    /// Extra attempts after a failed time request, per component lifetime. [Limit: 0..10]
    int maxRetries = 3;
    /// Length of the calendar in days. [Limit: 1..7]
    int maxRewardCount = 7;

    /// Attempts used so far; never reset while the component lives.
    int connectrionRetries = 0;
    /// True once `now` has been set by a time request.
    bool isInitialized = false;
    /// The current time every rule uses, as the last time request gave it.
    TimePoint now{};
    /// The saved claim time, when there is one.
    TimePoint lastRewardTime{};
    /// Day that may be claimed now (1..7), 0 for none.
    int availableRewardDay = 0;
    /// Last day claimed in the current streak (0..7).
    int lastRewardDay = 0;

    engine::Ref<engine::ui::Text> rewardsLeftTimeText;  ///< Cleared at creation.
    engine::Ref<engine::GameObject> dailyUI;            ///< The panel.
    engine::Ref<engine::GameObject> hasGet1, hasGet2, hasGet3, hasGet4, hasGet5, hasGet6, hasGet7;
    engine::Ref<engine::GameObject> get1Now, get2Now, get3Now, get4Now, get5Now, get6Now, get7Now;
    engine::Ref<engine::ui::Button> claimDailyRewardBtn;
    engine::Ref<engine::ui::Text> claimBtnText;
    /// The scene's button that opens the calendar (through TryShowDailyUI); may be empty.
    engine::Ref<engine::ui::Button> openBtn;
    std::vector<engine::Ref<engine::ui::Image>> tipsImages;  ///< Network indicator; the first blinks offline.
    engine::Ref<engine::ui::Text> tipsText;
    engine::AudioClipPtr getMoneySound;
    engine::AudioClipPtr buttonSound;

    /// Raised after each paid claim.
    engine::Event<> OnClaimDailyRewards;

    void Awake() override;
    void OnDestroy() override;

    /// Starts a time request (or takes the device clock), then CheckRewards.
    void InitializeDate();
    /// Starts the time-request sequence with the configured server.
    void GetServerTime();
    /// Recomputes availableRewardDay from the saved claim and `now`.
    void CheckRewards();
    /// CheckRewards, then whether a day can be claimed.
    bool HasNewRewardsCanClaim();
    /// The claim button's label: "Internet Required", "Home.Claim" or "Home.Close".
    void UpdateDailyRewardTextShow();
    /// A fresh time request, then the panel as soon as a time is known (within 5 s).
    engine::Sequence TryShowDailyUI();
    /// Opens the panel with the marks of the streak.
    void ShowDailyRewardUI();
    /// The claim button's handler.
    void OnClickClaimDailyReward();
    /// Pays and marks day `day` (1..7), then closes the panel half a second later.
    void GetReward(int day);

    /// The claimed mark of day k (1..7), or null.
    engine::GameObject* HasGet(int k) const;
    /// The claim-now mark of day k (1..7), or null.
    engine::GameObject* GetNow(int k) const;
    /// True while a time request is on its way to the server (not while it waits for consent).
    bool timeRequestOut() const { return requestsOut_ > 0; }

private:
    engine::Sequence IServerTime(std::string url);
    engine::Sequence ShowRedPointAni();
    /// `now` aged by the real time elapsed since the request that set it.
    TimePoint CurrentTime() const;
    void ColourTips(const engine::Color& colour);

    double nowRealtime_ = 0.0;
    int requestsOut_ = 0;
    engine::Subscription claimSub_;
    engine::Subscription openSub_;

public:
    static constexpr auto Fields = engine::FieldList{
        engine::Field{"useNetTime", &MyDailyRewards::useNetTime},
        engine::Field{"maxRetries", &MyDailyRewards::maxRetries, engine::Min{0}, engine::Max{10}},
        engine::Field{"maxRewardCount", &MyDailyRewards::maxRewardCount, engine::Min{1}, engine::Max{7}},
        engine::Field{"rewardsLeftTimeText", &MyDailyRewards::rewardsLeftTimeText},
        engine::Field{"dailyUI", &MyDailyRewards::dailyUI},
        engine::Field{"hasGet1", &MyDailyRewards::hasGet1},
        engine::Field{"hasGet2", &MyDailyRewards::hasGet2},
        engine::Field{"hasGet3", &MyDailyRewards::hasGet3},
        engine::Field{"hasGet4", &MyDailyRewards::hasGet4},
        engine::Field{"hasGet5", &MyDailyRewards::hasGet5},
        engine::Field{"hasGet6", &MyDailyRewards::hasGet6},
        engine::Field{"hasGet7", &MyDailyRewards::hasGet7},
        engine::Field{"get1Now", &MyDailyRewards::get1Now},
        engine::Field{"get2Now", &MyDailyRewards::get2Now},
        engine::Field{"get3Now", &MyDailyRewards::get3Now},
        engine::Field{"get4Now", &MyDailyRewards::get4Now},
        engine::Field{"get5Now", &MyDailyRewards::get5Now},
        engine::Field{"get6Now", &MyDailyRewards::get6Now},
        engine::Field{"get7Now", &MyDailyRewards::get7Now},
        engine::Field{"claimDailyRewardBtn", &MyDailyRewards::claimDailyRewardBtn},
        engine::Field{"claimBtnText", &MyDailyRewards::claimBtnText},
        engine::Field{"openBtn", &MyDailyRewards::openBtn},
        engine::Field{"tipsImages", &MyDailyRewards::tipsImages},
        engine::Field{"tipsText", &MyDailyRewards::tipsText},
        engine::Field{"getMoneySound", &MyDailyRewards::getMoneySound},
        engine::Field{"buttonSound", &MyDailyRewards::buttonSound},
    };
};

}  // namespace game
