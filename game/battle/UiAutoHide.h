#pragma once
// A banner that shows itself briefly (the headshot banner): each time its object is activated
// it pops in with a scale tween and deactivates itself after `visibleSeconds`.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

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

    void OnEnable() override;

private:
    engine::Sequence HideLater();
};

}  // namespace game
