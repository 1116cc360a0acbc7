#pragma once
// The consent panel of China builds. Accepting records "showPrivacy" = 1, lets the game run
// again (time scale 1), shows the banner unless the loading screen is still up, and removes
// the panel. This first version offers the accept button only.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"

namespace OrloSDK {

class PrivacyCN final : public engine::Component {
    ORLO_COMPONENT(PrivacyCN)
public:

    /// The accept button (set in the template).
    engine::Ref<engine::ui::Button> acceptBtn;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    /// What the accept button does.
    void OnAccept();

private:
    engine::Subscription acceptSub_;

public:
    static constexpr auto Fields = engine::FieldList{
        engine::Field{"acceptBtn", &PrivacyCN::acceptBtn},
    };
};

}  // namespace OrloSDK
