/*
 * Turns typed calls from the game into analytics events whose parameters are all text. Each
 * logging method builds its own name and value pairs and passes them to Log, the single place that
 * reaches the analytics client. Enumeration values become wire names through fixed tables, and
 * nothing is stored between calls.
 */
#include "sdk/analytics/MyEvents.h"

#include "sdk/analytics/AnalyticsClient.h"
#include "sdk/common/Clients.h"
#include "sdk/root/Host.h"

#include <string>
#include <vector>

namespace OrloSDK {

namespace {

// Indexed by the enumerator's number, so the order must follow CurrencySource exactly:
// pass_level_video_rewards is 5 and picks the sixth entry. A name inserted in the middle would
// relabel every source after it.
constexpr std::string_view kCurrencySources[] = {
    "time_rewards",           "daily_rewards",            "home_video_rewards",
    "home_offline_rewards",   "home_offline_video_rewards", "pass_level_video_rewards",
    "game_over_video_rewards", "game_rewards",            "money_buy"};
constexpr std::string_view kCurrencyNames[] = {"coin", "diamond"};
constexpr std::string_view kAdSources[] = {"admob", "unity"};

// N comes from the table itself, so the range check follows when a name is added. With the two ad
// sources, 1 gives "unity" while 2 or -1 gives an empty view. The views point at string literals
// and stay valid after the call.
template <size_t N>
std::string_view NameOf(const std::string_view (&names)[N], int value) {
    return value >= 0 && value < static_cast<int>(N) ? names[value] : std::string_view();
}

std::string Text(bool b) { return b ? "True" : "False"; }

void Log(std::string_view name, std::vector<AnalyticsParameter> parameters) {
    // Without a client the event is dropped; it is not queued for later.
    if (const auto& client = Clients::Analytics()) client->LogEvent(name, parameters);
}

}  // namespace

std::string_view MyEvents::Name(CurrencySource source) { return NameOf(kCurrencySources, static_cast<int>(source)); }
std::string_view MyEvents::Name(CurrencyName name) { return NameOf(kCurrencyNames, static_cast<int>(name)); }
std::string_view MyEvents::Name(AdSource source) { return NameOf(kAdSources, static_cast<int>(source)); }

void MyEvents::LogLevelStartEvent(std::string_view levelName) {
    Log(AnalyticsNames::EventLevelStart, {{"my_level_name", std::string(levelName)}});
}

void MyEvents::LogLevelEndEvent(std::string_view levelName, bool isPassLevel) {
    Log(AnalyticsNames::EventLevelEnd, {{"my_level_name", std::string(levelName)}, {"my_pass_level", Text(isPassLevel)}});
}

// The source is free text here and is not checked against the CurrencySource names.
void MyEvents::LogEarnVirtualCurrencyEvent(CurrencyName currencyName, std::string_view currencySource, int count) {
    Log(AnalyticsNames::EventEarnVirtualCurrency,
        {{"my_currency_name", std::string(Name(currencyName))}, {"my_source", std::string(currencySource)}});
}

void MyEvents::LogSpendVirtualCurrencyEvent(CurrencyName currencyName, std::string_view currencyUseFor, int count) {
    Log(AnalyticsNames::EventSpendVirtualCurrency,
        {{"my_currency_name", std::string(Name(currencyName))},
         {"my_use_for", std::string(currencyUseFor)},
         {"my_count", std::to_string(count)}});
}

// The placement name is read from the host at the moment of logging, so this must be called before
// the host moves on to another placement.
void MyEvents::LogRewardVideoCompleteEvent(AdSource adSource) {
    Log("my_ad_reward", {{"my_ad_source", std::string(Name(adSource))},
                         {"my_ad_placement", Host::Current().RwdPlacementName()}});
}

void MyEvents::LogAdImpressionEvent(bool isRewardAd, AdSource adSource) {
    Log("my_ad_impression", {{"my_is_reward", Text(isRewardAd)}, {"my_ad_source", std::string(Name(adSource))}});
}

void MyEvents::LogHouseAdImpressionEvent(std::string_view kind, std::string_view name) {
    Log("my_house_ad_impression", {{"my_ad_kind", std::string(kind)}, {"my_ad_name", std::string(name)}});
}

}  // namespace OrloSDK
