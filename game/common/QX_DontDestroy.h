#pragma once
// Keeps one scene object alive across scene loads; a later copy destroys itself.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace game {

class QX_DontDestroy final : public engine::Component {
    ORLO_COMPONENT(QX_DontDestroy)
public:
    void Awake() override;
    /// Destroys this component's own object (wired to a control or an animation).
    void OnDestroyGameObjet();

    static constexpr auto Messages = engine::MessageList{
        engine::Message{"OnDestroyGameObjet", &QX_DontDestroy::OnDestroyGameObjet},
    };

private:
    static inline engine::Ref<QX_DontDestroy> instance;
};

}  // namespace game
