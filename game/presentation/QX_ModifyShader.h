#pragma once
// A shading switch bound to a button: each press turns the materials of the object's mesh
// renderer from lit to unlit or back (the first press to unlit).

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

#include <cstdint>

namespace game {

class QX_ModifyShader final : public engine::Component {
    ORLO_COMPONENT(QX_ModifyShader)
public:
    std::int32_t x = 0;  ///< Presses so far.

    /// Switches the mesh renderer's materials to the other shader.
    void ModifyShader();

    static constexpr auto Messages = engine::MessageList{
        engine::Message{"ModifyShader", &QX_ModifyShader::ModifyShader},
    };
};

}  // namespace game
