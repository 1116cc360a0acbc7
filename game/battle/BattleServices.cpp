/*
 * Holds one replaceable implementation for each of the three services and hands it out by
 * reference. The SDK-backed defaults do nothing when the SDK object they need is absent.
 */
#include "game/battle/BattleServices.h"

#include "engine/core/GameObject.h"
#include "sdk/houseads/MyIconAD.h"
#include "sdk/root/Orlo.h"
#include "sdk/social/MyReview.h"
#include "sdk/social/ShareClient.h"

namespace game {

namespace {
struct Installed {
    std::unique_ptr<IconAdService> iconAd = std::make_unique<HouseIconAd>();
    std::unique_ptr<ReviewService> review = std::make_unique<SdkReviewPrompt>();
    std::unique_ptr<ShareService> share = std::make_unique<SdkShareSheet>();
};

// Built on first use, so the accessors work before anything has been installed.
Installed& Services() {
    static Installed installed;
    return installed;
}
}  // namespace

IconAdService& BattleServices::IconAd() { return *Services().iconAd; }
ReviewService& BattleServices::Review() { return *Services().review; }
ShareService& BattleServices::Share() { return *Services().share; }

void BattleServices::InstallIconAd(std::unique_ptr<IconAdService> service) {
    // The old service is destroyed by this assignment, so a reference obtained earlier from
    // IconAd() must not be kept across an install. The pointer is never left null, which the
    // accessors rely on when they dereference it.
    Services().iconAd = service ? std::move(service) : std::make_unique<HouseIconAd>();
}

void BattleServices::InstallReview(std::unique_ptr<ReviewService> service) {
    Services().review = service ? std::move(service) : std::make_unique<SdkReviewPrompt>();
}

void BattleServices::InstallShare(std::unique_ptr<ShareService> service) {
    Services().share = service ? std::move(service) : std::make_unique<SdkShareSheet>();
}

void HouseIconAd::ShowMyIconAd(engine::GameObject* slot) {
    if (!slot) return;
    slot->SetActive(true);
    if (OrloSDK::MyIconAD* icon = slot->GetComponentInChildren<OrloSDK::MyIconAD>(true)) icon->ShowMyIconAd();
}

void SdkReviewPrompt::ShowReviewsUI() {
    OrloSDK::Orlo* root = OrloSDK::Orlo::Instance();
    // Both the root and its review object may be missing.
    if (OrloSDK::MyReview* review = root ? root->myReview() : nullptr) review->ShowReviewsUI();
}

void SdkShareSheet::ShareText(std::string_view text) { OrloSDK::ShareClient::Current().Share("", std::string(text), {}); }

}  // namespace game
