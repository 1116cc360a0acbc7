/*
 * Keeps the aim page's controls and the stored AimSettings in step. Awake subscribes the handlers;
 * each handler stores its new value and calls Apply, which reads the settings back into the
 * controls and passes them on to a running battle. The read-back sets the sliders silently, so it
 * does not come round again as another change.
 */
#include "game/battle/AimSettingsPanel.h"

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/battle/GameUI.h"
#include "game/state/AimSettings.h"

#include <cmath>
#include <fmt/format.h>

namespace game {

ORLO_DEFINE_COMPONENT(AimSettingsPanel)

namespace {
void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}

void Write(const engine::Ref<engine::ui::Text>& label, const std::string& text) {
    if (engine::ui::Text* t = label.Get()) t->SetText(text);
}
}  // namespace

void AimSettingsPanel::Awake() {
    // The subscriptions hold this Ref instead of a bare this, so a click that arrives after the
    // panel is gone finds null and does nothing.
    const engine::Ref<AimSettingsPanel> self(this);
    const auto click = [&self](const engine::Ref<engine::ui::Button>& button, void (AimSettingsPanel::*handler)()) {
        if (engine::ui::Button* b = button.Get()) b->onClick.Subscribe([self, handler] {
            if (AimSettingsPanel* p = self.Get()) (p->*handler)();
        });
    };
    const auto slide = [&self](const engine::Ref<engine::ui::Slider>& slider, void (AimSettingsPanel::*handler)(float)) {
        if (engine::ui::Slider* s = slider.Get()) s->onValueChanged.Subscribe([self, handler](float v) {
            if (AimSettingsPanel* p = self.Get()) (p->*handler)(v);
        });
    };
    if (engine::ui::Button* b = openBtn.Get()) b->onClick.Subscribe([self] {
        if (AimSettingsPanel* p = self.Get()) p->ShowPage(true);
    });
    if (engine::ui::Button* b = backBtn.Get()) b->onClick.Subscribe([self] {
        if (AimSettingsPanel* p = self.Get()) p->ShowPage(false);
    });
    click(invertBtn, &AimSettingsPanel::ToggleInvert);
    click(assistBtn, &AimSettingsPanel::ToggleAssist);
    slide(zoomLookSlider, &AimSettingsPanel::OnZoomLook);
    slide(fovSlider, &AimSettingsPanel::OnFieldOfView);
    Refresh();
}

bool AimSettingsPanel::pageShown() const {
    const engine::GameObject* p = page.Get();
    return p && p->activeSelf();
}

void AimSettingsPanel::ShowPage(bool shown) {
    // Filled in before the page is switched on, so it opens with current values.
    Refresh();
    Show(page, shown);
    Show(mainPage, !shown);
}

void AimSettingsPanel::Refresh() {
    const AimSettings& aim = AimSettings::Current();
    if (engine::ui::Slider* s = zoomLookSlider.Get()) s->SetValueWithoutNotify(aim.ZoomLookScale);
    if (engine::ui::Slider* s = fovSlider.Get()) s->SetValueWithoutNotify(aim.FieldOfView);
    Write(zoomLookValue, fmt::format("x{:.2f}", aim.ZoomLookScale));
    Write(fovValue, fmt::format("{:.0f}", aim.FieldOfView));
    Show(invertOnObj, aim.InvertLook != 0);
    Show(assistOnObj, aim.AimAssist != 0);
}

// A slider at 1.23 gives 24.6, rounds to 25 and is stored as 1.25.
void AimSettingsPanel::OnZoomLook(float value) {
    // Steps of 0.05 keep the saved value and its label the same number.
    AimSettings::SetZoomLookScale(std::round(value * 20.0f) / 20.0f);
    Apply();
}

void AimSettingsPanel::OnFieldOfView(float value) {
    AimSettings::SetFieldOfView(std::round(value));
    Apply();
}

void AimSettingsPanel::ToggleInvert() {
    // The setting is a number: 0 becomes true, and any other value becomes false.
    AimSettings::SetInvertLook(AimSettings::Current().InvertLook == 0);
    Apply();
}

void AimSettingsPanel::ToggleAssist() {
    AimSettings::SetAimAssist(AimSettings::Current().AimAssist == 0);
    Apply();
}

// Call this after storing, since both steps work from what AimSettings holds, not from the
// slider's raw value. Without a GameUI the change is still stored.
void AimSettingsPanel::Apply() {
    Refresh();
    if (GameUI* ui = GameUI::Instance()) ui->ApplyAimSettings();
}

}  // namespace game
