#pragma once
// The ad-unit identifiers of both ad networks for the running app and channel. The first
// network's nine ids come in three price tiers (High, Mid, All) per format; the second
// network has a game id and one placement per full-screen format. Every query yields "" for
// an app that is not in the table or a channel without values.

#include <string>

namespace OrloSDK {

class MyAdIds {
public:
    /// First network: banner unit of the High tier.
    static std::string BannerAdId_High();
    /// First network: banner unit of the Mid tier.
    static std::string BannerAdId_Mid();
    /// First network: banner unit that takes any price.
    static std::string BannerAdId_All();
    /// First network: interstitial unit of the High tier.
    static std::string InterstitialAdId_High();
    /// First network: interstitial unit of the Mid tier.
    static std::string InterstitialAdId_Mid();
    /// First network: interstitial unit that takes any price.
    static std::string InterstitialAdId_All();
    /// First network: rewarded unit of the High tier.
    static std::string RewardAdId_High();
    /// First network: rewarded unit of the Mid tier.
    static std::string RewardAdId_Mid();
    /// First network: rewarded unit that takes any price.
    static std::string RewardAdId_All();
    /// Second network: the game id of this app and channel.
    static std::string UnityGameId();
    /// Second network: the interstitial placement.
    static std::string UnityInterstitialAdId();
    /// Second network: the rewarded placement.
    static std::string UnityRewardAdId();
};

}  // namespace OrloSDK
