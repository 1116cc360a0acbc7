#pragma once
// Privacy and terms: China builds show the in-app consent panel, world builds open the
// brand's pages in the browser. The root's start-up gate calls ShowPrivacyUI while the
// preference "showPrivacy" is 0.

#include "engine/core/Component.h"

namespace OrloSDK {

class MyPrivacy final : public engine::Component {
    ORLO_COMPONENT(MyPrivacy)
public:
    /// China variant: the consent panel; otherwise the brand's privacy page in the browser.
    void ShowPrivacyUI();
    /// China variant: the consent panel; otherwise the brand's terms page in the browser.
    void ShowTermsUI();
    /// Creates the consent panel ("PrivacyCNUI" in landscape, "PrivacyCNUI_SP" in portrait) as
    /// a child of the services root at local position zero.
    void ShowMyPrivacyUI();
};

}  // namespace OrloSDK
