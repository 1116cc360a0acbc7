#pragma once
// Ad removal earned by watching a video: interstitials and the banner stay away for the time
// of level A, B or C (5, 10, 15 minutes unless remote configuration says otherwise), one level
// further for each video watched after the previous removal ran out, back to A after level C
// or when 24 hours passed since the last start. The start is stamped with network time, and
// the elapsed time is measured on it, so that moving the device clock neither stretches nor
// restarts a removal. State lives in the tamper-resistant store.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"

#include <chrono>
#include <string>
#include <string_view>

namespace OrloSDK {

class RemoveAdsUI;

class MyRemoveAds final : public engine::Component {
    ORLO_COMPONENT(MyRemoveAds)
public:
    using TimePoint = std::chrono::system_clock::time_point;
    using TimeSpan = std::chrono::system_clock::duration;

    static constexpr const char* C_VideoRemovedAds = "VideoRemovedAds";
    static constexpr const char* C_RemoveAdsStartTime = "RemoveAdsStartTime";
    static constexpr const char* C_RemoveAdsLevel = "RemoveAdsLevel";
    static constexpr const char* C_FirstLogin = "FirstLogin";
    static constexpr const char* C_DateTimeOffset = "DateTimeOffset";
    static constexpr const char* C_FMT = "O";
    static constexpr const char* kHasShowRemoveAdsUI = "hasShowRemoveAdsUI";
    /// The rewarded placement of the removal's video.
    static constexpr std::string_view kPlacement = "home_remove_ads";

    /// Retries of the network-time request made so far in this process.
    int connectrionRetries = 0;
    /// Limit of those retries. [Limit: 0..10]
    int maxRetries = 3;
    TimePoint firstLoginNetDateTime{};
    TimePoint firstLoginLocalDateTime{};
    TimePoint realLocalDateTime{};
    /// Network time minus local time at the first successful fetch ever (saved).
    TimeSpan firstLoginOffsetTimeSpan{};
    /// The corrected "now" of the last computation.
    TimePoint curNetDateTime{};
    TimeSpan modifyTimeSpan{};
    /// Start of the current or last removal.
    TimePoint removeAdsStartDateTime{};
    /// Level of the next or current removal: 1 = A, 2 = B, 3 = C.
    int curRemoveAdsLevel = 1;
    /// The panel has been shown at least once on this device.
    bool hasShowRemoveAdsUI = false;
    /// Remaining seconds handed to the panel's countdown.
    int removeAdsLeftTimeSeconds = 0;
    /// The open panel, if any.
    engine::Ref<RemoveAdsUI> _removeAdsUI;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    /// True while ads are removed by video (the sealed store's "VideoRemovedAds").
    bool HasVideoRemovedAds() const;
    /// Stores the flag; ending a removal makes the interstitial request the coordinator owes.
    void SetVideoRemovedAds(bool removed);
    /// Opens the panel in the view the stored removal calls for (the remove-ads button).
    void StartShowRemoveAdsUI();
    /// Opens the panel only when it was never shown on this device.
    void AutoShowRemoveAdsUI();
    /// Creates the panel "RemoveAdsUI" under this object.
    void ShowRemoveAdsUI();
    void SaveRemoveAdsLevel(int level);
    /// The stored level, 1 when missing or outside 1..3.
    int GetRemoveAdsLevel() const;
    /// Minutes of the current level, from the ad coordinator.
    int GetCurNoAdsTime() const;
    /// Reads a Date header value; the minimum time point when it is no date.
    static TimePoint GMT2Local(std::string_view text);
    /// Listener on the coordinator's rewarded-video completion.
    void OnRewardVideoCompleted();

    /// The network-corrected now: the last server time plus the real time elapsed since, or
    /// the device clock when no server answered in this run.
    static TimePoint CorrectedNow();

    /// Fetches network time (bounded retries); runs at creation and inside every granted removal.
    engine::Sequence IEStartGetNetDateTime();

private:
    engine::Sequence IEStartRemoveAds();

    engine::Subscription rewardSub_;
    bool subscribed_ = false;

public:
    static constexpr auto Fields = engine::FieldList{
        engine::Field{"maxRetries", &MyRemoveAds::maxRetries, engine::Min{0}, engine::Max{10}},
    };
};

}  // namespace OrloSDK
