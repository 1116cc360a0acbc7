#pragma once
// What the two consent panels (PrivacyCN in landscape, PrivacyEN in portrait) share: accept
// records "showPrivacy" = 1, lets the game run again (time scale 1), shows the banner unless
// the loading screen is still up and removes the panel; reject opens the quit view, whose quit
// button ends the app with nothing sent and whose back button returns to the panel. The text
// block of the app's publisher brand is the one shown.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"

namespace OrloSDK {

class PrivacyPanel : public engine::Component {
public:
    engine::Ref<engine::ui::Button> acceptBtn;
    engine::Ref<engine::ui::Button> rejectBtn;
    /// The quit-confirmation view.
    engine::Ref<engine::GameObject> quitGameUI;
    engine::Ref<engine::ui::Button> quitGameBtn;
    engine::Ref<engine::ui::Button> backGameBtn;
    /// Text of the Orlo brand, and of the publisher's other brand.
    engine::Ref<engine::GameObject> orloGamesTextContent;
    engine::Ref<engine::GameObject> tevraStudioTextContent;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    void OnAccept();
    void OnReject();
    void OnQuit();
    void OnBack();

private:
    engine::Subscription acceptSub_, rejectSub_, quitSub_, backSub_;

protected:
    template <typename T>
    static constexpr auto PanelFields() {
        return engine::FieldList{
            engine::Field{"acceptBtn", &T::acceptBtn},
            engine::Field{"rejectBtn", &T::rejectBtn},
            engine::Field{"quitGameUI", &T::quitGameUI},
            engine::Field{"quitGameBtn", &T::quitGameBtn},
            engine::Field{"backGameBtn", &T::backGameBtn},
            engine::Field{"orloGamesTextContent", &T::orloGamesTextContent},
            engine::Field{"tevraStudioTextContent", &T::tevraStudioTextContent},
        };
    }
};

}  // namespace OrloSDK
