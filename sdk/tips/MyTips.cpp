/*
 * Creates a notice from a named template, places it at its parent's origin and schedules its
 * removal at once, so no caller has to close it. The public methods differ only in the template
 * they name, except ShowCustomTips, which also writes into the object that ShowNotice returns.
 */
#include "sdk/tips/MyTips.h"

#include "engine/content/Templates.h"
#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "sdk/root/Orlo.h"

namespace OrloSDK {

ORLO_DEFINE_COMPONENT(MyTips)

engine::GameObject* MyTips::ShowNotice(const char* templateName) {
    const engine::GameObject* notice = engine::Templates::Get(templateName);
    if (!notice) {
        engine::log::Warn("the notice template '{}' is missing", templateName);
        return nullptr;
    }
    Orlo* root = Orlo::Instance();
    // Without a services root the notice goes under this component's own object.
    engine::Transform* parent = root ? &root->transform() : &transform();
    engine::GameObject* made = engine::Instantiate(*notice, nullptr, nullptr, parent, nullptr);
    if (!made) return nullptr;
    made->transform().SetLocalPosition(engine::Vec3(0.0f));
    // The delay leaves the object usable after the return, which ShowCustomTips relies on to set
    // its text.
    engine::Destroy(made, kNoticeSeconds);
    return made;
}

void MyTips::ShowVideoNotReadyTips() { ShowNotice("VideoNotReadyUI"); }
void MyTips::ShowNotEnoughCoinsTips() { ShowNotice("NotEnoughCoinsUI"); }
void MyTips::ShowNotEnoughDiamondsTips() { ShowNotice("NotEnoughDiamondsUI"); }
void MyTips::ShowCouldNotSaveTips() { ShowNotice("CouldNotSaveUI"); }

void MyTips::ShowCustomTips(std::string_view text) {
    if (engine::GameObject* made = ShowNotice("CustomTipsUI")) {
        if (engine::ui::Text* label = made->GetComponentInChildren<engine::ui::Text>(true)) label->SetText(text);
    }
}

}  // namespace OrloSDK
