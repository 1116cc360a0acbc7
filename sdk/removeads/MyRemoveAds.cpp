/*
 * Runs the timed ad removal that a rewarded video pays for. The secure store holds the flag, the
 * level and the start time; opening the panel compares that start with the corrected time, ends a
 * removal that has run out and picks the level on offer. A completed video for this placement sets
 * the flag and saves the level at once, then fetches network time and stamps the start. Time
 * requests wait for consent and share one retry budget.
 */
#include "sdk/removeads/MyRemoveAds.h"

#include "engine/content/Templates.h"
#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Stores.h"
#include "sdk/ads/Ads.h"
#include "sdk/common/NetTime.h"
#include "sdk/privacy/MyPrivacy.h"
#include "sdk/removeads/RemoveAdsUI.h"
#include "sdk/root/BuildConfig.h"
#include "sdk/root/Host.h"
#include "sdk/root/Orlo.h"

#include <cmath>

namespace OrloSDK {

ORLO_DEFINE_COMPONENT(MyRemoveAds)

namespace {

using namespace std::chrono;
using Outcome = ServerTimeReply::Outcome;

constexpr const char* kPanelTemplate = "RemoveAdsUI";
constexpr auto kLevelFallBack = hours(24);

// Null when there is no root, so callers check the result before using it.
Ads* TheAds() {
    Orlo* root = Orlo::Instance();
    return root ? root->ads() : nullptr;
}

// The completion event does not say which placement paid, so the host's current placement name is
// compared; videos watched for another placement must not grant a removal.
bool PlacementIsOurs() { return Host::Current().RwdPlacementName() == MyRemoveAds::kPlacement; }

}  // namespace

void MyRemoveAds::Awake() { StartSequence("IEStartGetNetDateTime", IEStartGetNetDateTime()); }

void MyRemoveAds::OnEnable() {
    // The flag keeps a repeated enable from subscribing twice, which would start two grant
    // sequences for one video.
    if (Ads* ads = gameObject().GetComponent<Ads>(); ads && !subscribed_) {
        rewardSub_ = ads->OnRewardVideoCompletedEvent.Subscribe([this] { OnRewardVideoCompleted(); });
        subscribed_ = true;
    }
}

void MyRemoveAds::OnDisable() {
    if (Ads* ads = gameObject().GetComponent<Ads>(); ads && subscribed_) ads->OnRewardVideoCompletedEvent.Unsubscribe(rewardSub_);
    subscribed_ = false;
}

bool MyRemoveAds::HasVideoRemovedAds() const {
    return engine::platform::Stores::Secure().GetBool(C_VideoRemovedAds, false);
}

// The flag is stored before the interstitial request, so the request already runs with the removal
// ended. The owed mark is cleared first, so one debt leads to one request; without a coordinator
// the mark stays as it is.
void MyRemoveAds::SetVideoRemovedAds(bool removed) {
    engine::platform::Stores::Secure().SetBool(C_VideoRemovedAds, removed);
    if (removed) return;
    if (Ads* ads = TheAds(); ads && ads->interstitialAdNeedRequest) {
        ads->interstitialAdNeedRequest = false;
        ads->RequestInterstitialAd();
    }
}

void MyRemoveAds::SaveRemoveAdsLevel(int level) { engine::platform::Stores::Secure().SetInt(C_RemoveAdsLevel, level); }

int MyRemoveAds::GetRemoveAdsLevel() const {
    const int level = engine::platform::Stores::Secure().GetInt(C_RemoveAdsLevel, 1);
    if (level < 1 || level > 3) {
        engine::log::Warn("\"{}\" = {} is no removal level; level 1 used", C_RemoveAdsLevel, level);
        return 1;
    }
    return level;
}

int MyRemoveAds::GetCurNoAdsTime() const {
    const Ads* ads = TheAds();
    if (!ads) ads = gameObject().GetComponent<Ads>();
    // A length of 0 makes any elapsed time count as run out in StartShowRemoveAdsUI.
    if (!ads) return 0;
    switch (curRemoveAdsLevel) {
        case 1: return ads->noAdsTimeA;
        case 2: return ads->noAdsTimeB;
        case 3: return ads->noAdsTimeC;
        default: return 0;
    }
}

MyRemoveAds::TimePoint MyRemoveAds::GMT2Local(std::string_view text) {
    return ParseServerDate(text).value_or(TimePoint::min());
}

MyRemoveAds::TimePoint MyRemoveAds::CorrectedNow() { return NetClock::Now(); }

engine::Sequence MyRemoveAds::IEStartGetNetDateTime() {
    // No request leaves the device before the player agreed where consent is asked for.
    if (!MyPrivacy::HasConsent()) co_await engine::WaitUntil([] { return MyPrivacy::HasConsent(); });
    ServerTimeReply reply;
    // The retry counter is a member and is not reset here, so the budget covers the whole run of
    // the component. With maxRetries 3 and nothing used yet, one call makes up to four requests;
    // once the budget is spent, a later call makes a single one.
    for (;;) {
        co_await RequestServerTime(BuildConfig::Current().timeServerURL, reply);
        if (reply.outcome != Outcome::Failed) break;
        if (connectrionRetries < maxRetries) {
            ++connectrionRetries;
            continue;
        }
        engine::log::Info("network time unavailable ({}); the last known time goes on", reply.error);
        curNetDateTime = CorrectedNow();
        co_return;
    }
    if (reply.outcome != Outcome::Time) co_return;  // no usable Date header: nothing changes

    curNetDateTime = reply.time;
    // From here on CorrectedNow counts from this server time, which the start stamp in
    // IEStartRemoveAds relies on.
    NetClock::Anchor(reply.time);
    const TimePoint localNow = engine::platform::CurrentClock().Now();
    auto& save = engine::platform::Stores::Save();
    // The offset is taken once and then reused, so a later change of the device clock shows up as
    // a difference from it.
    if (save.KeyExists(C_FirstLogin)) {
        firstLoginOffsetTimeSpan = duration_cast<TimeSpan>(save.LoadTimeSpan(C_DateTimeOffset));
    } else {
        firstLoginNetDateTime = curNetDateTime;
        firstLoginLocalDateTime = localNow;
        firstLoginOffsetTimeSpan = curNetDateTime - localNow;
        save.SaveTimeSpan(C_DateTimeOffset, duration_cast<nanoseconds>(firstLoginOffsetTimeSpan));
        save.SaveBool(C_FirstLogin, true);
    }
    // Example: the first fetch saw network 10:00 and device 12:00, so the offset is -2 h. At
    // network 10:30 the device should read 12:30; if it reads 13:30, modifyTimeSpan is -1 h. On
    // the first fetch itself it is 0.
    realLocalDateTime = curNetDateTime - firstLoginOffsetTimeSpan;
    modifyTimeSpan = realLocalDateTime - localNow;
}

void MyRemoveAds::StartShowRemoveAdsUI() {
    auto& secure = engine::platform::Stores::Secure();
    const std::string stored = secure.GetString(C_RemoveAdsStartTime, "");
    const auto start = stored.empty() ? std::nullopt : ParseRoundTrip(stored);
    if (!stored.empty() && !start) {
        engine::log::Warn("\"{}\" = '{}' is not a date-time; the removal starts over at level A", C_RemoveAdsStartTime, stored);
    }
    // A missing start and an unreadable one are treated alike. The flag is cleared before the
    // panel opens because ShowRemoveAdsUI picks its view from it.
    if (!start) {
        curRemoveAdsLevel = 1;
        SetVideoRemovedAds(false);
        ShowRemoveAdsUI();
        SaveRemoveAdsLevel(1);
        if (RemoveAdsUI* ui = _removeAdsUI.Get()) ui->UpdateRemoveAdsLevelShow(GetRemoveAdsLevel());
        return;
    }
    curRemoveAdsLevel = GetRemoveAdsLevel();
    removeAdsStartDateTime = *start;
    curNetDateTime = CorrectedNow();
    // A clock that reads before the start counts the same distance as after it: a device clock
    // moved back cannot stretch the removal.
    const auto elapsed = Distance(curNetDateTime, removeAdsStartDateTime);
    // The day limit is tested first, since 25 hours also exceed the level's minutes and would
    // otherwise move the level up instead of back to 1.
    if (elapsed >= kLevelFallBack) {
        SetVideoRemovedAds(false);
        curRemoveAdsLevel = 1;
    } else if (duration<double, std::ratio<60>>(elapsed).count() >= GetCurNoAdsTime()) {
        SetVideoRemovedAds(false);
        // The new level stays in memory until a video is paid. With level 1 stored, 5 minutes
        // allowed and 6 elapsed, level 2 is offered; opening the panel again reads 1 from the
        // store and arrives at 2 once more, not 3.
        curRemoveAdsLevel = curRemoveAdsLevel == 3 ? 1 : curRemoveAdsLevel + 1;
    }
    if (HasVideoRemovedAds()) {
        const auto elapsedSeconds = static_cast<int>(std::lround(duration<double>(elapsed).count()));
        // At level 1 with 5 minutes and 200 seconds elapsed, 300 - 200 leaves 100 seconds.
        // Rounding can bring this to 0 just before the end: 299.6 seconds count as 300.
        removeAdsLeftTimeSeconds = GetCurNoAdsTime() * 60 - elapsedSeconds;
        ShowRemoveAdsUI();
        if (RemoveAdsUI* ui = _removeAdsUI.Get()) ui->UpdateRemovedAdsLeftTimeShow(removeAdsLeftTimeSeconds);
    } else {
        ShowRemoveAdsUI();
        if (RemoveAdsUI* ui = _removeAdsUI.Get()) ui->UpdateRemoveAdsLevelShow(curRemoveAdsLevel);
    }
}

void MyRemoveAds::AutoShowRemoveAdsUI() {
    if (!hasShowRemoveAdsUI) StartShowRemoveAdsUI();
}

void MyRemoveAds::ShowRemoveAdsUI() {
    // An open panel is removed first, so that reopening does not stack a second one on top.
    if (RemoveAdsUI* open = _removeAdsUI.Get()) engine::Destroy(&open->gameObject());
    const engine::GameObject* panel = engine::Templates::Get(kPanelTemplate);
    if (!panel) {
        engine::log::Error("the removal panel '{}' is missing from the templates", kPanelTemplate);
        return;
    }
    engine::GameObject* made = engine::Instantiate(*panel, nullptr, nullptr, &transform(), nullptr);
    if (!made) return;
    made->transform().SetLocalPosition(engine::Vec3(0.0f));
    _removeAdsUI = made->GetComponent<RemoveAdsUI>();
    if (RemoveAdsUI* ui = _removeAdsUI.Get()) {
        if (engine::ui::Text* t = ui->removeAdsTimeAText.Get()) {
            if (const Ads* ads = TheAds()) t->SetText(std::to_string(ads->noAdsTimeA));
        }
        // Reads the stored flag, so callers must settle SetVideoRemovedAds before opening the
        // panel.
        ui->ShowRunningView(HasVideoRemovedAds());
    }
    hasShowRemoveAdsUI = true;
    auto& save = engine::platform::Stores::Save();
    if (!save.KeyExists(kHasShowRemoveAdsUI)) save.SaveBool(kHasShowRemoveAdsUI, true);
}

void MyRemoveAds::OnRewardVideoCompleted() {
    if (!PlacementIsOurs()) return;
    StartSequence("IEStartRemoveAds", IEStartRemoveAds());
}

engine::Sequence MyRemoveAds::IEStartRemoveAds() {
    // Taken before any wait, so the time spent below can be subtracted from the start stamp.
    const double grantedAt = engine::Time::realtimeSinceStartup();
    // Flag and level are stored before the first wait, so the removal counts at once and does not
    // depend on the time request succeeding.
    SetVideoRemovedAds(true);
    SaveRemoveAdsLevel(curRemoveAdsLevel);
    removeAdsLeftTimeSeconds = GetCurNoAdsTime() * 60;
    if (RemoveAdsUI* ui = _removeAdsUI.Get()) ui->UpdateRemovedAdsLeftTimeShow(removeAdsLeftTimeSeconds);

    co_await engine::Wait(0.5f);
    // Checked again because the host's placement can change during the half second.
    if (PlacementIsOurs()) {
        if (RemoveAdsUI* ui = _removeAdsUI.Get()) ui->ShowRunningView(true);
    }

    co_await IEStartGetNetDateTime();
    // The removal began when the video paid, not when the time request ended.
    const double waited = engine::Time::realtimeSinceStartup() - grantedAt;
    // If the wait and the request took 2.5 seconds together, the start is set 2.5 seconds before
    // the corrected now, which is the moment of the grant.
    removeAdsStartDateTime = CorrectedNow() - duration_cast<TimeSpan>(duration<double>(waited));
    engine::platform::Stores::Secure().SetString(C_RemoveAdsStartTime, FormatRoundTrip(removeAdsStartDateTime));
    if (Ads* ads = TheAds()) ads->HideBannerAd();
}

}  // namespace OrloSDK
