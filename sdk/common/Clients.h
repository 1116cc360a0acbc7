#pragma once
// The platform clients the SDK's services talk to: both ad networks, analytics and remote
// configuration. Services installs the real backends at start-up (tests install their own
// configured backends); a service finds its client here. Main thread.

#include <memory>

namespace OrloSDK {

class MobileAdsClient;
class PlacementAdsClient;
class AnalyticsClient;
class RemoteConfigClient;

struct ClientSet {
    std::shared_ptr<MobileAdsClient> mobileAds;
    std::shared_ptr<PlacementAdsClient> placementAds;
    std::shared_ptr<AnalyticsClient> analytics;
    std::shared_ptr<RemoteConfigClient> remoteConfig;
};

class Clients {
public:
    /// The first ad network, or null.
    static MobileAdsClient* MobileAds() { return Set().mobileAds.get(); }
    /// The second ad network, or null.
    static PlacementAdsClient* PlacementAds() { return Set().placementAds.get(); }
    /// Analytics, shared (it may be handed to background work), or null.
    static const std::shared_ptr<AnalyticsClient>& Analytics() { return Set().analytics; }
    /// Remote configuration, shared, or null.
    static const std::shared_ptr<RemoteConfigClient>& RemoteConfig() { return Set().remoteConfig; }

    /// Installs a set of clients (an empty set removes them).
    static void Install(ClientSet clients) { Set() = std::move(clients); }

private:
    static ClientSet& Set() {
        static ClientSet clients;
        return clients;
    }
};

}  // namespace OrloSDK
