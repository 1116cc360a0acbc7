#pragma once
// The portrait consent panel ("PrivacyCNUI_SP").

#include "sdk/privacy/PrivacyPanel.h"

namespace OrloSDK {

class PrivacyEN final : public PrivacyPanel {
    ORLO_COMPONENT(PrivacyEN)
public:
    static constexpr auto Fields = PanelFields<PrivacyEN>();
};

}  // namespace OrloSDK
