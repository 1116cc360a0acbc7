#pragma once
// The game's analytics vocabulary: its own events and parameter names. Enumeration parameters
// go out as the member's name, booleans as "True"/"False", integers as decimal text.

#include <cstdint>
#include <string_view>

namespace OrloSDK {

class MyEvents {
public:
    enum class CurrencySource : std::int32_t {
        time_rewards = 0,
        daily_rewards = 1,
        home_video_rewards = 2,
        home_offline_rewards = 3,
        home_offline_video_rewards = 4,
        pass_level_video_rewards = 5,
        game_over_video_rewards = 6,
        game_rewards = 7,
        money_buy = 8,
    };
    enum class CurrencyName : std::int32_t { coin = 0, diamond = 1 };
    /// Which ad network served a video: the first (admob) or the second (unity).
    enum class AdSource : std::int32_t { admob = 0, unity = 1 };

    /// Member names as they go on the wire ("" outside the enumerations).
    static std::string_view Name(CurrencySource source);
    static std::string_view Name(CurrencyName name);
    static std::string_view Name(AdSource source);

    /// The predefined level-start event with "my_level_name".
    static void LogLevelStartEvent(std::string_view levelName);
    /// The predefined level-end event with "my_level_name" and "my_pass_level".
    static void LogLevelEndEvent(std::string_view levelName, bool isPassLevel);
    /// The predefined earn event with "my_currency_name" and "my_source" (the count is not sent).
    static void LogEarnVirtualCurrencyEvent(CurrencyName currencyName, std::string_view currencySource, int count);
    /// The predefined spend event with "my_currency_name", "my_use_for" and "my_count".
    static void LogSpendVirtualCurrencyEvent(CurrencyName currencyName, std::string_view currencyUseFor, int count);
    /// "my_ad_reward" with "my_ad_source" and the current rewarded placement "my_ad_placement".
    static void LogRewardVideoCompleteEvent(AdSource adSource);
    /// "my_ad_impression" with "my_is_reward" and "my_ad_source".
    static void LogAdImpressionEvent(bool isRewardAd, AdSource adSource);
    /// "my_house_ad_impression" with "my_ad_kind" ("icon" or "video") and "my_ad_name".
    static void LogHouseAdImpressionEvent(std::string_view kind, std::string_view name);
};

}  // namespace OrloSDK
