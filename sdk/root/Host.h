#pragma once
// What the SDK needs to know about the app that hosts it. The SDK serves several apps and
// includes none of their code; the app registers one Host at start-up, and the services read
// the few game values they need through it.

#include <string>
#include <string_view>

namespace OrloSDK {

class Host {
public:
    virtual ~Host() = default;

    /// The name of the rewarded-video placement the game asked for last ("MenuGetCoins"), as
    /// analytics sends it.
    virtual std::string RwdPlacementName() const = 0;
    /// Makes the named placement the one the game asked for last (a screen of the SDK that
    /// offers a rewarded video of its own, "home_remove_ads"). An unknown name changes nothing.
    virtual void SetRwdPlacementName(std::string_view name) const = 0;
    /// True when the player has removed ads for good.
    virtual bool HasAdsRemoved() const = 0;

    /// The registered host; without one a neutral host (placement "", ads not removed).
    static const Host& Current();
    /// Registers the app's host (null goes back to the neutral one). The host must live as
    /// long as it stays registered.
    static void Register(const Host* host);
};

}  // namespace OrloSDK
