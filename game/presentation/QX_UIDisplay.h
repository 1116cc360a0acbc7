#pragma once
// Swaps screens on demand (a button): hides one set of objects, shows another, and lets the
// game run again.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

#include <vector>

namespace game {

class QX_UIDisplay final : public engine::Component {
    ORLO_COMPONENT(QX_UIDisplay)
public:
    std::vector<engine::Ref<engine::GameObject>> hide;  ///< Switched off.
    std::vector<engine::Ref<engine::GameObject>> show;  ///< Then switched on.

    static constexpr auto Fields = engine::FieldList{
        engine::Field{"hide", &QX_UIDisplay::hide},
        engine::Field{"show", &QX_UIDisplay::show},
    };

    /// Hides `hide`, shows `show`, then un-pauses the game.
    void UIHideAndShow();

    static constexpr auto Messages = engine::MessageList{
        engine::Message{"UIHideAndShow", &QX_UIDisplay::UIHideAndShow},
    };
};

}  // namespace game
