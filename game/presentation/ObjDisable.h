#pragma once
// Switches its own object off when an animation event or a button calls DisableObj.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace game {

class ObjDisable final : public engine::Component {
    ORLO_COMPONENT(ObjDisable)
public:
    /// Deactivates this object.
    void DisableObj();

    static constexpr auto Messages = engine::MessageList{
        engine::Message{"DisableObj", &ObjDisable::DisableObj},
    };
};

}  // namespace game
