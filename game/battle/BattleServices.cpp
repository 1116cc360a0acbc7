#include "game/battle/BattleServices.h"

#include "engine/core/Log.h"

namespace game {

namespace {
struct Installed {
    std::unique_ptr<IconAdService> iconAd = std::make_unique<NoIconAdYet>();
    std::unique_ptr<ReviewService> review = std::make_unique<NoReviewPromptYet>();
    std::unique_ptr<ShareService> share = std::make_unique<NoShareSheetYet>();
};

Installed& Services() {
    static Installed installed;
    return installed;
}
}  // namespace

IconAdService& BattleServices::IconAd() { return *Services().iconAd; }
ReviewService& BattleServices::Review() { return *Services().review; }
ShareService& BattleServices::Share() { return *Services().share; }

void BattleServices::InstallIconAd(std::unique_ptr<IconAdService> service) {
    Services().iconAd = service ? std::move(service) : std::make_unique<NoIconAdYet>();
}

void BattleServices::InstallReview(std::unique_ptr<ReviewService> service) {
    Services().review = service ? std::move(service) : std::make_unique<NoReviewPromptYet>();
}

void BattleServices::InstallShare(std::unique_ptr<ShareService> service) {
    Services().share = service ? std::move(service) : std::make_unique<NoShareSheetYet>();
}

void NoIconAdYet::ShowMyIconAd(engine::GameObject*) { engine::log::Debug("house-ad icon: none in this build yet"); }

void NoReviewPromptYet::ShowReviewsUI() { engine::log::Debug("review prompt: none in this build yet"); }

void NoShareSheetYet::ShareText(std::string_view text) {
    engine::log::Info("share sheet: none in this build yet (text '{}')", text);
}

}  // namespace game
