/*
 * Finds the ad overlay by its object name and copies its state into a snapshot; the result is
 * empty both when no such object exists and when it carries no AdOverlay.
 */
#include "sdk/ads/FullScreenAd.h"

#include "engine/core/GameObject.h"
#include "sdk/backends/AdOverlay.h"

namespace OrloSDK {

std::optional<FullScreenAdView> FindFullScreenAd() {
    engine::GameObject* overlay = engine::GameObject::Find(AdOverlay::kObjectName);
    const AdOverlay* ad = overlay ? overlay->GetComponent<AdOverlay>() : nullptr;
    if (!ad) return std::nullopt;
    FullScreenAdView view;
    view.rewarded = ad->settings().rewarded;
    view.finished = ad->finished();
    view.closable = ad->closable();
    view.closeButtonPath = std::string(AdOverlay::kObjectName) + "/CloseBtn";
    return view;
}

}  // namespace OrloSDK
