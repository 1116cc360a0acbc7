#pragma once
// The aim page of the pause settings: zoomed look speed, field of view, vertical inversion and
// the touch aim assist. It opens from a button on the pause panel and goes back to it; every
// change is saved and applied to the running battle at once. It sits on the battle UI's root
// (the pages it shows start hidden).

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
namespace ui {
class Button;
class Slider;
class Text;
}  // namespace ui
}  // namespace engine

namespace game {

class AimSettingsPanel final : public engine::Component {
    ORLO_COMPONENT(AimSettingsPanel)
public:
    engine::Ref<engine::GameObject> page;         ///< The aim page.
    engine::Ref<engine::GameObject> mainPage;     ///< The pause panel it opens from.
    engine::Ref<engine::ui::Button> openBtn;      ///< On the pause panel.
    engine::Ref<engine::ui::Button> backBtn;      ///< On the aim page.
    engine::Ref<engine::ui::Slider> zoomLookSlider;  ///< Zoomed look scale, 0.25 to 2.
    engine::Ref<engine::ui::Text> zoomLookValue;
    engine::Ref<engine::ui::Slider> fovSlider;    ///< Field of view, 60 to 100 degrees.
    engine::Ref<engine::ui::Text> fovValue;
    engine::Ref<engine::ui::Button> invertBtn;
    engine::Ref<engine::GameObject> invertOnObj;  ///< On-mark of the inversion toggle.
    engine::Ref<engine::ui::Button> assistBtn;
    engine::Ref<engine::GameObject> assistOnObj;  ///< On-mark of the aim assist toggle.

    static constexpr auto Fields = engine::FieldList{
        engine::Field{"page", &AimSettingsPanel::page},
        engine::Field{"mainPage", &AimSettingsPanel::mainPage},
        engine::Field{"openBtn", &AimSettingsPanel::openBtn},
        engine::Field{"backBtn", &AimSettingsPanel::backBtn},
        engine::Field{"zoomLookSlider", &AimSettingsPanel::zoomLookSlider},
        engine::Field{"zoomLookValue", &AimSettingsPanel::zoomLookValue},
        engine::Field{"fovSlider", &AimSettingsPanel::fovSlider},
        engine::Field{"fovValue", &AimSettingsPanel::fovValue},
        engine::Field{"invertBtn", &AimSettingsPanel::invertBtn},
        engine::Field{"invertOnObj", &AimSettingsPanel::invertOnObj},
        engine::Field{"assistBtn", &AimSettingsPanel::assistBtn},
        engine::Field{"assistOnObj", &AimSettingsPanel::assistOnObj},
    };

    /// Shows the aim page instead of the pause panel (or back).
    void ShowPage(bool shown);
    /// True while the page is open.
    bool pageShown() const;
    /// Sets every control from the saved settings without saving again.
    void Refresh();

    void Awake() override;

private:
    void OnZoomLook(float value);
    void OnFieldOfView(float value);
    void ToggleInvert();
    void ToggleAssist();
    void Apply();
};

}  // namespace game
