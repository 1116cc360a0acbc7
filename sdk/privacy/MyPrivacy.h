#pragma once
// Privacy and terms: China builds show the in-app consent panel, world builds open the
// brand's pages in the browser. The root's start-up gate calls ShowPrivacyUI while the
// preference "showPrivacy" is 0.

#include "engine/core/Component.h"

namespace OrloSDK {

class MyPrivacy final : public engine::Component {
    ORLO_COMPONENT(MyPrivacy)
public:
    /// The preference that records consent (1 once the player accepted the panel).
    static constexpr const char* SHOW_PRIVACY = "showPrivacy";

    /// True when outside services may be used: always in a world build; in a China build only
    /// once the player accepted the consent panel. Ad networks, analytics, remote configuration,
    /// network time and house ads wait for it.
    static bool HasConsent();

    /// China variant: the consent panel; otherwise the brand's privacy page in the browser.
    void ShowPrivacyUI();
    /// China variant: the consent panel; otherwise the brand's terms page in the browser.
    void ShowTermsUI();
    /// Creates the consent panel ("PrivacyCNUI" in landscape, "PrivacyCNUI_SP" in portrait) as
    /// a child of the services root at local position zero.
    void ShowMyPrivacyUI();
};

}  // namespace OrloSDK
