/*
 * Answers the consent question from one stored integer and routes both the privacy and the terms
 * request: to one shared panel in the China variant, to two separate pages elsewhere. The panel
 * writes that integer itself on acceptance, so HasConsent changes without a call back to this
 * component.
 */
#include "sdk/privacy/MyPrivacy.h"

#include "engine/content/Templates.h"
#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Browser.h"
#include "engine/platform/Stores.h"
#include "sdk/root/MyGameConfig.h"
#include "sdk/root/Orlo.h"

namespace OrloSDK {

ORLO_DEFINE_COMPONENT(MyPrivacy)

bool MyPrivacy::HasConsent() {
    // A key never written reads as 0, which means no consent yet.
    return !Orlo::IsChinaVersion() || engine::platform::Stores::Prefs().GetInt(SHOW_PRIVACY, 0) != 0;
}

void MyPrivacy::ShowPrivacyUI() {
    if (Orlo::IsChinaVersion()) {
        ShowMyPrivacyUI();
    } else {
        engine::Browser::OpenURL(MyGameConfig::PrivacyURL());
    }
}

void MyPrivacy::ShowTermsUI() {
    if (Orlo::IsChinaVersion()) {
        ShowMyPrivacyUI();
    } else {
        engine::Browser::OpenURL(MyGameConfig::TermsURL());
    }
}

void MyPrivacy::ShowMyPrivacyUI() {
    const char* name = MyGameConfig::IsHorizontalScreen() ? "PrivacyCNUI" : "PrivacyCNUI_SP";
    const engine::GameObject* panel = engine::Templates::Get(name);
    if (!panel) {
        engine::log::Error("the privacy panel '{}' is missing from the templates", name);
        return;
    }
    Orlo* root = Orlo::Instance();
    // Without a live root the panel hangs under this component's own object.
    engine::Transform* parent = root ? &root->transform() : &transform();
    engine::GameObject* made = engine::Instantiate(*panel, nullptr, nullptr, parent, nullptr);
    if (made) made->transform().SetLocalPosition(engine::Vec3(0.0f));
}

}  // namespace OrloSDK
