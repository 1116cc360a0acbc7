/*
 * Rebinds keyboard controls and sets the stick dead zone through widgets wired up in Awake. A
 * click on a control's button stores that control in capturing_; Update then polls for the next
 * key down, hands both to InputSettings and ends the wait, with InputKey::Count meaning that
 * nothing is awaited. Writes go to InputSettings, while Refresh reads back from KeyBindings and
 * Input, so the page shows what is in force. A static reference to one live panel lets TakingKeys
 * answer callers that hold no panel.
 */
#include "game/battle/KeyBindingsPanel.h"

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "framework/player/KeyBindings.h"
#include "game/state/InputSettings.h"

#include <cctype>
#include <cmath>
#include <fmt/format.h>
#include <string>

namespace game {

ORLO_DEFINE_COMPONENT(KeyBindingsPanel)

namespace {
using framework::InputKey;
using framework::KeyBindings;

engine::Ref<KeyBindingsPanel>& Live() {
    static engine::Ref<KeyBindingsPanel> live;
    return live;
}

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}

// "left shift" -> "LEFT SHIFT": key caps are written in capitals.
std::string KeyCap(engine::KeyCode key) {
    std::string name(engine::Input::KeyName(key));
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char may hold.
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}
}  // namespace

bool KeyBindingsPanel::TakingKeys() {
    const KeyBindingsPanel* p = Live().Get();
    // The frame test covers the rest of the frame in which Update has already ended the wait. A
    // key bound in frame 500 keeps this true until frame 501. The starting value UINT64_MAX
    // matches no real frame.
    return p && (p->capturing_ != InputKey::Count || p->boundFrame_ == engine::Time::frameCount());
}

void KeyBindingsPanel::Awake() {
    // A second panel does not displace the one already registered.
    if (!Live()) Live() = this;
    const engine::Ref<KeyBindingsPanel> self(this);
    const auto click = [&self](const engine::Ref<engine::ui::Button>& button, auto handler) {
        // The handler copies self, because the local is gone by the time a click comes, and looks
        // the panel up again before using it.
        if (engine::ui::Button* b = button.Get()) b->onClick.Subscribe([self, handler] {
            if (KeyBindingsPanel* p = self.Get()) handler(*p);
        });
    };
    click(openBtn, [](KeyBindingsPanel& p) { p.ShowPage(true); });
    click(backBtn, [](KeyBindingsPanel& p) { p.ShowPage(false); });
    click(resetBtn, [](KeyBindingsPanel& p) {
        // Ends a pending wait first, or the next key press would be bound over the fresh defaults.
        p.capturing_ = InputKey::Count;
        InputSettings::ResetKeys();
        p.Refresh();
    });
    if (engine::ui::Slider* s = deadZoneSlider.Get()) s->onValueChanged.Subscribe([self](float v) {
        // Steps of 0.01 keep the saved value and its label the same number.
        InputSettings::SetDeadZone(std::round(v * 100.0f) / 100.0f);
        if (KeyBindingsPanel* p = self.Get()) p->Refresh();
    });
    engine::GameObject* root = page.Get();
    for (size_t i = 0; i < kControls; ++i) {
        const auto control = static_cast<InputKey>(i);
        const std::string name = fmt::format("Bind{}", KeyBindings::ControlName(control));
        engine::Transform* t = root ? root->transform().Find(name) : nullptr;
        if (!t) {
            engine::log::Warn("KeyBindingsPanel on '{}': the keys page has no button '{}'", gameObject().name(), name);
            continue;
        }
        buttons_[i] = t->gameObject().GetComponent<engine::ui::Button>();
        labels_[i] = t->gameObject().GetComponentInChildren<engine::ui::Text>(true);
        click(buttons_[i], [control](KeyBindingsPanel& p) { p.Capture(control); });
    }
    Refresh();
}

void KeyBindingsPanel::OnDestroy() {
    // Only the registered panel clears the reference, so destroying another one leaves TakingKeys
    // working.
    if (Live().Get() == this) Live() = nullptr;
}

engine::ui::Button* KeyBindingsPanel::BindButton(InputKey control) const {
    const size_t i = static_cast<size_t>(control);
    return i < kControls ? buttons_[i].Get() : nullptr;
}

bool KeyBindingsPanel::pageShown() const {
    const engine::GameObject* p = page.Get();
    return p && p->activeSelf();
}

void KeyBindingsPanel::ShowPage(bool shown) {
    capturing_ = InputKey::Count;
    Refresh();
    Show(page, shown);
    Show(mainPage, !shown);
}

void KeyBindingsPanel::Capture(InputKey control) {
    // Clicking another control during a wait moves the wait there, and Refresh gives the first
    // label its key back.
    capturing_ = capturing_ == control ? InputKey::Count : control;
    Refresh();
}

void KeyBindingsPanel::Update() {
    if (capturing_ == InputKey::Count) return;
    // Starts at 1, so the key code of value 0 is never bound. When two keys go down in one frame,
    // the lower code wins.
    for (int k = 1; k < static_cast<int>(engine::KeyCode::Count); ++k) {
        const auto key = static_cast<engine::KeyCode>(k);
        if (!engine::Input::GetKeyDown(key)) continue;
        InputSettings::Bind(capturing_, key);
        capturing_ = InputKey::Count;
        boundFrame_ = engine::Time::frameCount();
        Refresh();
        return;
    }
}

void KeyBindingsPanel::Refresh() {
    const KeyBindings& keys = KeyBindings::Main();
    for (size_t i = 0; i < kControls; ++i) {
        engine::ui::Text* label = labels_[i].Get();
        if (!label) continue;
        const auto control = static_cast<InputKey>(i);
        label->SetText(control == capturing_ ? std::string("...") : KeyCap(keys.Get(control)));
    }
    const float dz = engine::Input::stickDeadZone();
    // Setting the value with notification would run the slider's handler, which saves and calls
    // Refresh again.
    if (engine::ui::Slider* s = deadZoneSlider.Get()) s->SetValueWithoutNotify(dz);
    if (engine::ui::Text* t = deadZoneValue.Get()) t->SetText(fmt::format("{:.2f}", dz));
}

}  // namespace game
