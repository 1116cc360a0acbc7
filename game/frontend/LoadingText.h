#pragma once
// Switches its own object on when the scene calls OnShowLoading (an animation event or a button).

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace game {

class LoadingText final : public engine::Component {
    ORLO_COMPONENT(LoadingText)
public:
    /// Shows this object.
    void OnShowLoading();

    static constexpr auto Messages = engine::MessageList{
        engine::Message{"OnShowLoading", &LoadingText::OnShowLoading},
    };
};

}  // namespace game
