#pragma once
// The touch layout page of the pause settings: every battle control is shown where the HUD puts
// it, at the current UI scale, and can be dragged (move) or pulled by its corner grip (resize).
// A drop is checked by TouchLayout: the control is cut into the safe area and raised to its
// minimum size, and a drop that would overlap another control or the fixed HUD is refused -
// the control snaps back and flashes. Three presets (default, claw, left-handed), a reset to
// the default layout at 100 %, and the UI scale slider; every change is saved at once and the
// HUD follows it.
// Keyboard: Tab picks a control, the arrow keys move it (with Shift they resize it), - and =
// change the UI scale, 1 / 2 / 3 pick the presets, Backspace resets; the back key leaves the
// page (GameUI). It sits on the battle UI's root beside HudLayout.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Rect.h"
#include "game/state/TouchLayout.h"

#include <array>

namespace engine {
class GameObject;
namespace ui {
class Button;
class Image;
class RectTransform;
class Slider;
class Text;
}  // namespace ui
}  // namespace engine

namespace game {

class HudLayout;

class LayoutEditor final : public engine::Component {
    ORLO_COMPONENT(LayoutEditor)
public:
    engine::Ref<engine::GameObject> page;            ///< The layout page (full screen).
    engine::Ref<engine::GameObject> mainPage;        ///< The pause panel it opens from.
    engine::Ref<engine::ui::Button> openBtn;         ///< On the pause panel.
    engine::Ref<engine::ui::Button> backBtn;
    engine::Ref<engine::ui::Button> defaultBtn;
    engine::Ref<engine::ui::Button> clawBtn;
    engine::Ref<engine::ui::Button> leftHandedBtn;
    engine::Ref<engine::ui::Button> resetBtn;
    engine::Ref<engine::ui::Slider> scaleSlider;     ///< UI scale, 80 to 130 %.
    engine::Ref<engine::ui::Text> scaleValue;
    engine::Ref<engine::GameObject> handles;         ///< Full-screen parent the handles are made under.

    static constexpr auto Fields = engine::FieldList{
        engine::Field{"page", &LayoutEditor::page},
        engine::Field{"mainPage", &LayoutEditor::mainPage},
        engine::Field{"openBtn", &LayoutEditor::openBtn},
        engine::Field{"backBtn", &LayoutEditor::backBtn},
        engine::Field{"defaultBtn", &LayoutEditor::defaultBtn},
        engine::Field{"clawBtn", &LayoutEditor::clawBtn},
        engine::Field{"leftHandedBtn", &LayoutEditor::leftHandedBtn},
        engine::Field{"resetBtn", &LayoutEditor::resetBtn},
        engine::Field{"scaleSlider", &LayoutEditor::scaleSlider},
        engine::Field{"scaleValue", &LayoutEditor::scaleValue},
        engine::Field{"handles", &LayoutEditor::handles},
    };

    /// Shows the layout page instead of the pause panel (or back).
    void ShowPage(bool shown);
    /// True while the page is open.
    bool pageShown() const;
    /// Puts a preset in force and saves it.
    void UsePreset(LayoutPreset preset);
    /// The default layout at 100 %, saved.
    void Reset();
    /// Sets and saves the UI scale, percent.
    void SetUiScale(int percent);
    /// Tries to put a control on a rectangle of the canvas (as shown now); saves it when the
    /// rules allow, else leaves the layout as it was. Either way the handles show the result.
    LayoutFault Drop(HudControl control, engine::ui::Rect wanted);
    /// The handle of a control (its body), or null before the page was built.
    engine::GameObject* Handle(HudControl control) const;
    /// The control Tab has picked for the keyboard.
    HudControl selected() const { return selected_; }

    // Finger on a handle (LayoutHandle).
    void BeginDrag(HudControl control, bool grip, engine::Vec2 screen);
    void DragTo(engine::Vec2 screen);
    void EndDrag(engine::Vec2 screen, bool cancelled);

    void Awake() override;
    void Update() override;

private:
    struct HandleView {
        engine::Ref<engine::ui::RectTransform> rect;
        engine::Ref<engine::ui::Image> body;
    };
    void Build();
    void Refresh();
    void ShowHandle(HudControl control, const engine::ui::Rect& where);
    void ReadKeys();
    float Scale() const;
    engine::Vec2 Canvas() const;
    engine::Vec2 ToCanvas(engine::Vec2 screen) const;

    std::array<HandleView, kHudControlCount> views_{};
    bool built_ = false;
    HudControl selected_ = HudControl::Fire;
    // The drag under way.
    bool dragging_ = false;
    bool dragGrip_ = false;
    HudControl dragControl_ = HudControl::Fire;
    engine::Vec2 dragStart_{0.0f};          // canvas units
    engine::ui::Rect dragFrom_{};            // the control's rectangle when the drag began
    engine::ui::Rect dragRect_{};            // where the finger has it now
    double flashUntil_ = 0.0;                // real time the refused control stays red
    HudControl flashed_ = HudControl::Fire;
    engine::Vec2 shownCanvas_{0.0f};         // the canvas the handles were placed on
};

}  // namespace game
