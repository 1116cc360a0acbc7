/*
 * Resolves each ad-unit id by two keys, the running app's row and the current channel. The public
 * queries differ only in the member pointer they pass to First or Second, which do the lookup and
 * return a copy. Nothing is cached, so a newly installed configuration or a changed channel shows
 * in the next call.
 */
#include "sdk/root/MyAdIds.h"

#include "sdk/root/BuildConfig.h"
#include "sdk/root/MyGameConfig.h"

namespace OrloSDK {

namespace {

// Null when the app id is empty or has no row; both helpers turn that into an empty text.
const AppRow* Row() {
    const BuildConfig& config = BuildConfig::Current();
    return config.FindApp(config.appId);
}

bool ChannelHasValues(int channel) { return channel >= 0 && channel < kChannelsWithValues; }

std::string First(std::string FirstNetworkUnits::*member) {
    const AppRow* row = Row();
    const int channel = CurrentChannelIndex();
    // Keeps the index inside the three-slot array: HYKB is channel 4 and gets an empty text.
    if (!row || !ChannelHasValues(channel)) return {};
    return row->firstNetwork[static_cast<size_t>(channel)].*member;
}

// Here the member pointer picks a whole per-channel column of the row, which is then indexed by
// channel.
std::string Second(std::array<std::string, kChannelsWithValues> AppRow::*column) {
    const AppRow* row = Row();
    const int channel = CurrentChannelIndex();
    if (!row || !ChannelHasValues(channel)) return {};
    return (row->*column)[static_cast<size_t>(channel)];
}

}  // namespace

std::string MyAdIds::BannerAdId_High() { return First(&FirstNetworkUnits::bannerHigh); }
std::string MyAdIds::BannerAdId_Mid() { return First(&FirstNetworkUnits::bannerMid); }
std::string MyAdIds::BannerAdId_All() { return First(&FirstNetworkUnits::bannerAll); }
std::string MyAdIds::InterstitialAdId_High() { return First(&FirstNetworkUnits::interstitialHigh); }
std::string MyAdIds::InterstitialAdId_Mid() { return First(&FirstNetworkUnits::interstitialMid); }
std::string MyAdIds::InterstitialAdId_All() { return First(&FirstNetworkUnits::interstitialAll); }
std::string MyAdIds::RewardAdId_High() { return First(&FirstNetworkUnits::rewardedHigh); }
std::string MyAdIds::RewardAdId_Mid() { return First(&FirstNetworkUnits::rewardedMid); }
std::string MyAdIds::RewardAdId_All() { return First(&FirstNetworkUnits::rewardedAll); }
std::string MyAdIds::UnityGameId() { return Second(&AppRow::unityGameId); }
std::string MyAdIds::UnityInterstitialAdId() { return Second(&AppRow::unityInterstitial); }
std::string MyAdIds::UnityRewardAdId() { return Second(&AppRow::unityRewarded); }

}  // namespace OrloSDK
