#pragma once
// The keys page of the pause settings: one button per keyboard control showing its key; a
// click waits for the next key press and binds it (a control that held that key takes the old
// one), a second click gives up. Below, the controller's stick dead zone and a reset to the
// default keys. It opens from a button on the pause panel and goes back to it; changes are
// saved and in force at once. It sits on the battle UI's root (the pages start hidden).

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "framework/player/InputSource.h"

#include <array>
#include <cstdint>

namespace engine {
class GameObject;
namespace ui {
class Button;
class Slider;
class Text;
}  // namespace ui
}  // namespace engine

namespace game {

class KeyBindingsPanel final : public engine::Component {
    ORLO_COMPONENT(KeyBindingsPanel)
public:
    engine::Ref<engine::GameObject> page;      ///< The keys page; holds a button "Bind<Control>" per control.
    engine::Ref<engine::GameObject> mainPage;  ///< The pause panel it opens from.
    engine::Ref<engine::ui::Button> openBtn;   ///< On the pause panel.
    engine::Ref<engine::ui::Button> backBtn;
    engine::Ref<engine::ui::Button> resetBtn;
    engine::Ref<engine::ui::Slider> deadZoneSlider;  ///< 0 to Input::kMaxStickDeadZone.
    engine::Ref<engine::ui::Text> deadZoneValue;

    static constexpr auto Fields = engine::FieldList{
        engine::Field{"page", &KeyBindingsPanel::page},
        engine::Field{"mainPage", &KeyBindingsPanel::mainPage},
        engine::Field{"openBtn", &KeyBindingsPanel::openBtn},
        engine::Field{"backBtn", &KeyBindingsPanel::backBtn},
        engine::Field{"resetBtn", &KeyBindingsPanel::resetBtn},
        engine::Field{"deadZoneSlider", &KeyBindingsPanel::deadZoneSlider},
        engine::Field{"deadZoneValue", &KeyBindingsPanel::deadZoneValue},
    };

    /// True while a key is awaited, and in the frame it came: that key press is the panel's,
    /// not a shortcut's (the back key must not also close the pause panel).
    static bool TakingKeys();

    /// Shows the keys page instead of the pause panel (or back); leaving gives up a wait.
    void ShowPage(bool shown);
    /// True while the page is open.
    bool pageShown() const;
    /// Starts waiting for the key of a control (again for the same control: gives up).
    void Capture(framework::InputKey control);
    /// The control a key is awaited for, or Count.
    framework::InputKey capturing() const { return capturing_; }
    /// The button of a control, or null.
    engine::ui::Button* BindButton(framework::InputKey control) const;
    /// Sets every label and the slider from the settings without saving.
    void Refresh();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    static constexpr size_t kControls = static_cast<size_t>(framework::InputKey::Count);

    std::array<engine::Ref<engine::ui::Button>, kControls> buttons_{};
    std::array<engine::Ref<engine::ui::Text>, kControls> labels_{};
    framework::InputKey capturing_ = framework::InputKey::Count;
    uint64_t boundFrame_ = UINT64_MAX;
};

}  // namespace game
