#pragma once
// What the end panels call for three services that live outside the battle: the house-ad icon,
// the store's review prompt and the platform's share sheet. Each is a small interface with one
// installed implementation: by default the publisher SDK's (MyIconAD in the panel's slot, the
// root's MyReview, the SDK's share sheet); a test may install its own.

#include <memory>
#include <string>
#include <string_view>

namespace engine {
class GameObject;
}

namespace game {

/// The house-ad icon shown on the game-over and level-passed panels.
class IconAdService {
public:
    virtual ~IconAdService() = default;
    /// Shows the icon ad in its slot of the panel (`slot` may be null).
    virtual void ShowMyIconAd(engine::GameObject* slot) = 0;
};

/// The store's in-app review prompt.
class ReviewService {
public:
    virtual ~ReviewService() = default;
    /// Asks the review service to show its rating dialog (it limits how often itself).
    virtual void ShowReviewsUI() = 0;
};

/// The platform's share sheet.
class ShareService {
public:
    virtual ~ShareService() = default;
    /// Opens the share sheet with a text.
    virtual void ShareText(std::string_view text) = 0;
};

class BattleServices {
public:
    /// The installed house-ad icon.
    static IconAdService& IconAd();
    /// The installed review prompt.
    static ReviewService& Review();
    /// The installed share sheet.
    static ShareService& Share();

    /// Installs an implementation for the rest of the run; null puts the placeholder back.
    static void InstallIconAd(std::unique_ptr<IconAdService> service);
    static void InstallReview(std::unique_ptr<ReviewService> service);
    static void InstallShare(std::unique_ptr<ShareService> service);
};

/// The house-ad icon of the SDK: the MyIconAD in the slot starts its rotation.
class HouseIconAd final : public IconAdService {
public:
    void ShowMyIconAd(engine::GameObject* slot) override;
};

/// The root's review service.
class SdkReviewPrompt final : public ReviewService {
public:
    void ShowReviewsUI() override;
};

/// The SDK's share sheet, text only.
class SdkShareSheet final : public ShareService {
public:
    void ShareText(std::string_view text) override;
};

}  // namespace game
