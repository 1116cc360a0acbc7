#pragma once
// The house-ad icon of a screen (the end panels, the home menu): it pops in with the next
// cached icon and its app's name, stays four seconds, and gives way to the next; a tap opens
// the advertised app's store page.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace OrloSDK {

class MyIconAD final : public engine::Component {
    ORLO_COMPONENT(MyIconAD)
public:
    /// The interface sprite the icons are painted over.
    static constexpr const char* kIconSprite = "house_icon";
    /// Seconds an icon stays before the next pops in (game time).
    static constexpr float kShowSeconds = 4.0f;

    engine::Ref<engine::ui::Button> myIconAdBtn;
    engine::Ref<engine::ui::Text> myIconAdName;
    engine::Ref<engine::ui::Image> myIconAdImage;
    /// The rotation is running.
    bool showIconAd = false;

    void Awake() override;
    void OnDestroy() override;

    /// Starts the rotation when icon house ads are on and one is cached.
    void ShowMyIconAd();
    /// Hides the icon and stops the rotation.
    void HideMyIconAd();
    /// Opens the store page of the icon shown, then hides it.
    void OnClickMyIconBtn();

private:
    engine::Sequence StartShowIconAD();
    engine::Subscription clickSub_;

public:
    static constexpr auto Fields = engine::FieldList{
        engine::Field{"myIconAdBtn", &MyIconAD::myIconAdBtn},
        engine::Field{"myIconAdName", &MyIconAD::myIconAdName},
        engine::Field{"myIconAdImage", &MyIconAD::myIconAdImage},
    };
};

}  // namespace OrloSDK
