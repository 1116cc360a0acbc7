#pragma once
// The landscape consent panel ("PrivacyCNUI").

#include "sdk/privacy/PrivacyPanel.h"

namespace OrloSDK {

class PrivacyCN final : public PrivacyPanel {
    ORLO_COMPONENT(PrivacyCN)
public:
    static constexpr auto Fields = PanelFields<PrivacyCN>();
};

}  // namespace OrloSDK
