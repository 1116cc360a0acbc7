#pragma once
// A banner that shows itself briefly (the headshot banner): Show() pops it in with a scale
// tween, and it hides itself after `visibleSeconds`; a Show() while it is up starts the
// presentation again. It hides through the CanvasGroup on its object (alpha 0, no pointer hits)
// and stays active, so showing, restarting and hiding it never change the shape of its
// canvas's tree: the HUD is not laid out again at every headshot. Activated some other way
// (by content, or with a parent that is switched on) it presents itself, unless it had been
// hidden when it went inactive.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"

namespace engine::ui {
class CanvasGroup;
}

namespace game {

class UiAutoHide final : public engine::Component {
    ORLO_COMPONENT(UiAutoHide)
public:
    float visibleSeconds = 1.2f;  ///< Seconds of game time the banner stays up. [Limit: >= 0]
    float popSeconds = 0.15f;     ///< Seconds of the pop-in scale tween (0: none). [Limit: >= 0]
    float popScale = 1.4f;        ///< Scale the banner pops in from. [Limit: >= 0]

    static constexpr auto Fields = engine::FieldList{
        engine::Field{"visibleSeconds", &UiAutoHide::visibleSeconds, engine::Min{0.0f}},
        engine::Field{"popSeconds", &UiAutoHide::popSeconds, engine::Min{0.0f}},
        engine::Field{"popScale", &UiAutoHide::popScale, engine::Min{0.0f}},
    };

    /// Shows the banner, or starts its presentation again from the pop when it is up.
    void Show();
    /// Puts the banner in its canvas's tree, hidden, so that no Show changes the tree.
    void PrepareHidden();
    /// True while the banner is up: active, and not hidden by its presentation.
    bool shown() const;

    void Awake() override;
    void OnEnable() override;

private:
    void Present();
    void SetVisible(bool visible);
    engine::Sequence HideLater();

    engine::Ref<engine::ui::CanvasGroup> group_;
    float shownAlpha_ = 1.0f;
    bool shownBlocksRaycasts_ = true;
    bool hidden_ = false;
};

}  // namespace game
