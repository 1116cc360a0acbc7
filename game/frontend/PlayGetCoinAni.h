#pragma once
// Plays the short coin clip "Button" on a user-interface element when the scene asks for it
// (an event binding calls OnPlayGetCoinAni).

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Animation;
}

namespace game {

class PlayGetCoinAni final : public engine::Component {
    ORLO_COMPONENT(PlayGetCoinAni)
public:
    engine::Ref<engine::Animation> myAnimation;  ///< The clip-list animation of this object.

    /// Plays the clip "Button" from its start.
    void OnPlayGetCoinAni();

    void Start() override;
};

}  // namespace game
