/*
 * Runs a seven-day reward calendar: it obtains a time, works out which day can be claimed, shows
 * the panel and pays out. InitializeDate takes the time from the device clock or a server and sets
 * isInitialized; until then CheckRewards only refreshes the label. CheckRewards combines that time
 * with the saved day and claim time into availableRewardDay, where 0 means nothing to claim, and
 * the panel, label and claim handler all read it. A claim saves both values and runs CheckRewards
 * again.
 */
#include "game/frontend/MyDailyRewards.h"

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Localization.h"
#include "engine/platform/Stores.h"
#include "engine/platform/WebRequest.h"
#include "game/frontend/SoundManager.h"
#include "game/state/GameData.h"
#include "game/state/QX_Data.h"
#include "sdk/ads/Ads.h"
#include "sdk/common/NetTime.h"
#include "sdk/privacy/MyPrivacy.h"
#include "sdk/root/BuildConfig.h"
#include "sdk/root/Orlo.h"

#include <cstdlib>

namespace game {

ORLO_DEFINE_COMPONENT(MyDailyRewards)

namespace {

using Outcome = OrloSDK::ServerTimeReply::Outcome;

constexpr engine::Color kGreen{0.0f, 1.0f, 0.0f, 1.0f};
constexpr engine::Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr float kShowBudgetSeconds = 5.0f;
constexpr float kShowPollSeconds = 0.2f;
constexpr float kBlinkSeconds = 0.5f;
constexpr float kCloseDelaySeconds = 0.5f;

void PlaySound(const engine::AudioClipPtr& clip, float volume) {
    if (SoundManager* s = SoundManager::Instance(); s && clip) s->Play2DSound(clip, volume, 0.0f);
}

void SetActive(engine::GameObject* o, bool active) {
    if (o) o->SetActive(active);
}

OrloSDK::Ads* TheAds() {
    OrloSDK::Orlo* root = OrloSDK::Orlo::Instance();
    return root ? root->ads() : nullptr;
}

}  // namespace

void MyDailyRewards::Awake() {
    InitializeDate();
    if (engine::ui::Text* t = rewardsLeftTimeText.Get()) t->SetText("");
    if (engine::ui::Button* b = claimDailyRewardBtn.Get()) {
        // The handlers capture this directly, so their subscriptions are kept for OnDestroy to
        // remove.
        claimSub_ = b->onClick.Subscribe([this] { OnClickClaimDailyReward(); });
    }
    if (engine::ui::Button* b = openBtn.Get()) {
        openSub_ = b->onClick.Subscribe([this] {
            PlaySound(buttonSound, SoundManager::soundVolume);
            StartSequence("TryShowDailyUI", TryShowDailyUI());
        });
    }
}

void MyDailyRewards::OnDestroy() {
    // The buttons may outlive this component; a handler left behind would call into a destroyed
    // object.
    if (engine::ui::Button* b = claimDailyRewardBtn.Get()) b->onClick.Unsubscribe(claimSub_);
    if (engine::ui::Button* b = openBtn.Get()) b->onClick.Unsubscribe(openSub_);
}

// Days count from 1, so day 3 reads entry 2. Outside 1 to 7, or where the field is empty, the
// result is null, which the SetActive helper accepts.
engine::GameObject* MyDailyRewards::HasGet(int k) const {
    static constexpr std::array kMarks = {&MyDailyRewards::hasGet1, &MyDailyRewards::hasGet2, &MyDailyRewards::hasGet3,
                                          &MyDailyRewards::hasGet4, &MyDailyRewards::hasGet5, &MyDailyRewards::hasGet6,
                                          &MyDailyRewards::hasGet7};
    return (k >= 1 && k <= 7) ? (this->*kMarks[static_cast<size_t>(k - 1)]).Get() : nullptr;
}

engine::GameObject* MyDailyRewards::GetNow(int k) const {
    static constexpr std::array kMarks = {&MyDailyRewards::get1Now, &MyDailyRewards::get2Now, &MyDailyRewards::get3Now,
                                          &MyDailyRewards::get4Now, &MyDailyRewards::get5Now, &MyDailyRewards::get6Now,
                                          &MyDailyRewards::get7Now};
    return (k >= 1 && k <= 7) ? (this->*kMarks[static_cast<size_t>(k - 1)]).Get() : nullptr;
}

// With the device clock the time is ready on return. With the server it arrives later, so callers
// must test isInitialized; a time obtained earlier stays in use until a new reply replaces it.
void MyDailyRewards::InitializeDate() {
    if (!useNetTime) {
        now = engine::platform::CurrentClock().Now();
        nowRealtime_ = engine::Time::realtimeSinceStartup();
        isInitialized = true;
        CheckRewards();
        return;
    }
    GetServerTime();
}

void MyDailyRewards::GetServerTime() { StartSequence("IServerTime", IServerTime(OrloSDK::BuildConfig::Current().timeServerURL)); }

engine::Sequence MyDailyRewards::IServerTime(std::string url) {
    // Nothing is asked of a server before the player agreed where consent is asked for.
    if (!OrloSDK::MyPrivacy::HasConsent()) co_await engine::WaitUntil([] { return OrloSDK::MyPrivacy::HasConsent(); });
    OrloSDK::ServerTimeReply reply;
    for (;;) {
        {
            // Counted down by the destructor, so a request whose sequence is stopped does not
            // stay "out" for ever.
            struct Out {
                int& n;
                explicit Out(int& count) : n(count) { ++n; }
                ~Out() { --n; }
                Out(const Out&) = delete;
                Out& operator=(const Out&) = delete;
            } out(requestsOut_);
            // The enclosing block ends as soon as the reply is in, so the count is down again
            // before a retry raises it.
            co_await OrloSDK::RequestServerTime(url, reply);
        }
        if (reply.outcome != Outcome::Failed) break;
        engine::log::Info("{}", reply.error);
        // Only failed requests are repeated; a reply without a usable date ends the sequence
        // below. Starting from a count of 0 with a limit of 3, at most four requests go out.
        if (connectrionRetries < maxRetries) {
            ++connectrionRetries;
            engine::log::Info("Error Loading World Clock. Retrying connection {}", connectrionRetries);
            continue;
        }
        engine::log::Warn("Error Loading World Clock: {}", reply.error);
        co_return;
    }
    if (reply.outcome == Outcome::NoDate) {
        engine::log::Warn("DATE is null");
        co_return;
    }
    if (reply.outcome == Outcome::BadDate) {
        // A header that is no date tells no time: the calendar waits for a later request rather
        // than judging the streak against an unknown moment.
        engine::log::Warn("DATE '{}' is not a date; the daily reward waits for a usable time", reply.header);
        co_return;
    }
    now = reply.time;
    // Taken together with now: CurrentTime measures the time elapsed since this reading, so the
    // two must be updated as a pair.
    nowRealtime_ = engine::Time::realtimeSinceStartup();
    OrloSDK::NetClock::Anchor(reply.time);
    engine::log::Info("DATE {} -> {}", reply.header, OrloSDK::FormatRoundTrip(now));
    // Set after the time is stored and before CheckRewards, which would otherwise return without
    // judging the streak.
    isInitialized = true;
    CheckRewards();
}

// Ages the stored time by the real time elapsed since it was taken, with negative spans counted as
// zero. A time of 10:00:00 taken at second 30 reads 10:01:00 at second 90.
MyDailyRewards::TimePoint MyDailyRewards::CurrentTime() const {
    const double elapsed = engine::Time::realtimeSinceStartup() - nowRealtime_;
    return now + std::chrono::duration_cast<TimePoint::duration>(std::chrono::duration<double>(elapsed > 0.0 ? elapsed : 0.0));
}

// Derives availableRewardDay from the number of whole 20-hour periods since the last claim. With
// day 3 claimed last, 10 hours give 0 periods and nothing to claim, 25 hours give 1 and day 4, and
// 45 hours give 2 and day 1 again.
void MyDailyRewards::CheckRewards() {
    if (!isInitialized) {
        // Without a time the streak cannot be judged; judging it against no time would break it.
        UpdateDailyRewardTextShow();
        return;
    }
    auto& prefs = engine::platform::Stores::Prefs();
    const std::string saved = prefs.GetString(LAST_REWARD_TIME, "");
    lastRewardDay = prefs.GetInt(LAST_REWARD_DAY, 0);
    // No saved time means no claim is on record; like an unreadable one, it offers day 1.
    const auto parsed = saved.empty() ? std::nullopt : OrloSDK::ParseRoundTrip(saved);
    if (!saved.empty() && !parsed) {
        engine::log::Warn("\"{}\" = '{}' is not a date-time; the calendar starts at day 1", LAST_REWARD_TIME, saved);
    }
    if (!parsed) {
        availableRewardDay = 1;
    } else {
        lastRewardTime = *parsed;
        const auto periods = OrloSDK::Distance(CurrentTime(), lastRewardTime) / kRewardPeriod;
        if (periods == 0) {
            availableRewardDay = 0;
        } else if (periods == 1 && lastRewardDay != maxRewardCount) {
            availableRewardDay = lastRewardDay + 1;
        } else {
            // Day 7 was the last claim (the calendar starts over), or 40 hours or more passed
            // (the streak is broken).
            availableRewardDay = 1;
            lastRewardDay = 0;
            // Saved as well, because ShowDailyRewardUI reads the day back from the store to draw
            // the collected marks.
            prefs.SetInt(LAST_REWARD_DAY, 0);
        }
    }
    UpdateDailyRewardTextShow();
}

// Not a plain query: the check refreshes the label and may reset a broken streak in the store.
bool MyDailyRewards::HasNewRewardsCanClaim() {
    CheckRewards();
    return availableRewardDay != 0;
}

void MyDailyRewards::UpdateDailyRewardTextShow() {
    engine::ui::Text* label = claimBtnText.Get();
    if (!label) return;
    // A missing connection takes precedence over the claim state, matching the claim handler,
    // which only closes the panel when offline.
    if (!engine::WebRequest::InternetReachable()) {
        label->SetText("Internet Required");
    } else {
        label->SetText(engine::Localization::Get(availableRewardDay != 0 ? "Home.Claim" : "Home.Close"));
    }
}

// Opens the panel at once if a time is known, otherwise polls every 0.2 seconds for about 5
// seconds, some 25 polls. If no time arrives by then the panel stays closed, while the server
// request runs on independently.
engine::Sequence MyDailyRewards::TryShowDailyUI() {
    InitializeDate();
    float budget = kShowBudgetSeconds;
    if (isInitialized) {
        ShowDailyRewardUI();
        co_return;
    }
    while (budget > 0.0f) {
        co_await engine::Wait(kShowPollSeconds);
        budget -= kShowPollSeconds;
        if (isInitialized) {
            ShowDailyRewardUI();
            co_return;
        }
    }
}

void MyDailyRewards::ColourTips(const engine::Color& colour) {
    for (const auto& image : tipsImages) {
        if (engine::ui::Image* i = image.Get()) i->color = colour;
    }
}

void MyDailyRewards::ShowDailyRewardUI() {
    if (engine::WebRequest::InternetReachable()) {
        ColourTips(kGreen);
        if (engine::ui::Text* t = tipsText.Get()) t->SetText("");
        if (!tipsImages.empty() && tipsImages[0]) tipsImages[0]->gameObject().SetActive(true);
    } else {
        ColourTips(kRed);
        StartSequence("ShowRedPointAni", ShowRedPointAni());
    }
    lastRewardDay = engine::platform::Stores::Prefs().GetInt(LAST_REWARD_DAY, 0);
    if (lastRewardDay >= 0 && lastRewardDay <= 7) {
        // With 3 saved and day 4 available, days 1 to 3 are marked as collected and the next loop
        // highlights day 4 alone. An available day of 0 highlights none.
        for (int k = 1; k <= 7; ++k) SetActive(HasGet(k), k <= lastRewardDay);
    }
    if (availableRewardDay >= 0 && availableRewardDay <= 7) {
        for (int k = 1; k <= 7; ++k) SetActive(GetNow(k), k == availableRewardDay);
    }
    UpdateDailyRewardTextShow();
    // GetReward hides this button after a claim, so each opening has to bring it back.
    if (claimDailyRewardBtn) claimDailyRewardBtn->gameObject().SetActive(true);
    SetActive(dailyUI.Get(), true);
    if (OrloSDK::Ads* ads = TheAds()) ads->HideBannerAd();
}

// Blinks the first tip image, half a second on and half a second off, until the connection is
// back. Reachability is tested once per one-second cycle, and the sequence ends with the image on
// and the tips green.
engine::Sequence MyDailyRewards::ShowRedPointAni() {
    for (;;) {
        engine::GameObject* first = (!tipsImages.empty() && tipsImages[0]) ? &tipsImages[0]->gameObject() : nullptr;
        if (engine::WebRequest::InternetReachable()) {
            ColourTips(kGreen);
            if (engine::ui::Text* t = tipsText.Get()) t->SetText("");
            SetActive(first, true);
            co_return;
        }
        co_await engine::Wait(kBlinkSeconds);
        SetActive(first, false);
        co_await engine::Wait(kBlinkSeconds);
        SetActive(first, true);
    }
}

// Offline, or with nothing to claim, the click just closes the panel; otherwise it pays and saves
// the day.
void MyDailyRewards::OnClickClaimDailyReward() {
    PlaySound(buttonSound, SoundManager::soundVolume);
    if (!engine::WebRequest::InternetReachable()) {
        SetActive(dailyUI.Get(), false);
    } else if (availableRewardDay > 0) {
        // Day `availableRewardDay` was worked out against `now`: claim against the same moment,
        // aged by the time the panel stayed open, so that the next reward is 20 hours away.
        CheckRewards();
        // Tested again because the check above may have changed the day: a panel opened 39 hours
        // after the last claim offers the next day, but past 40 hours the streak is broken and day
        // 1 is paid.
        if (availableRewardDay > 0) {
            const int day = availableRewardDay;
            GetReward(day);
            // Day 7 is stored as 0, so one period later 0 + 1 offers day 1 and the calendar starts
            // over.
            lastRewardDay = day == 7 ? 0 : lastRewardDay + 1;
            auto& prefs = engine::platform::Stores::Prefs();
            prefs.SetInt(LAST_REWARD_DAY, lastRewardDay);
            const TimePoint at = CurrentTime();
            // Subtracts the whole seconds within the minute: 12:34:56.7 is saved as 12:34:00.7.
            // The next reward therefore opens up to 59 seconds sooner than 20 hours after the
            // click.
            const TimePoint claimed = at - (std::chrono::floor<std::chrono::seconds>(at) - std::chrono::floor<std::chrono::minutes>(at));
            prefs.SetString(LAST_REWARD_TIME, OrloSDK::FormatRoundTrip(claimed));
        }
        // The claim just saved lies less than one period back, so this sets availableRewardDay to
        // 0 and the label changes to the closing text.
        CheckRewards();
    } else {
        SetActive(dailyUI.Get(), false);
        CheckRewards();
    }
    if (OrloSDK::Ads* ads = TheAds()) ads->ShowBannerAd();
}

// Shows the marks and pays the day's amount, but saves nothing; the claim handler stores the day
// and time afterwards. A day outside 1 to 7 pays nothing, yet the event is still raised and the
// panel still closes.
void MyDailyRewards::GetReward(int day) {
    if (day >= 1 && day <= 7) {
        if (day >= 2) SetActive(GetNow(day - 1), false);
        SetActive(HasGet(day), true);
        SetActive(GetNow(day), true);
        GameData::AddMoney(kPayouts[static_cast<size_t>(day - 1)]);
        PlaySound(getMoneySound, day <= 4 ? SoundManager::soundVolume : QX_Data::SoundVolume);
    }
    OnClaimDailyRewards.Raise();
    // Hidden at once, so the button cannot be pressed again during the half second before the
    // panel closes.
    if (claimDailyRewardBtn) claimDailyRewardBtn->gameObject().SetActive(false);
    Invoke(
        "CloseDailyUI",
        [this] {
            SetActive(dailyUI.Get(), false);
            if (OrloSDK::Ads* ads = TheAds()) ads->ShowBannerAd();
        },
        kCloseDelaySeconds);
}

}  // namespace game
