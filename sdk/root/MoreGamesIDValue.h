#pragma once
// Numbers an entry of the list of the publisher's other games: the text label on the same
// object reads "NO." and the on-screen position of the entry (its parent's sibling index + 1).

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine::ui {
class Text;
}

namespace OrloSDK {

class MoreGamesIDValue final : public engine::Component {
    ORLO_COMPONENT(MoreGamesIDValue)
public:
    /// The text label on the same object, found when the component is created.
    engine::Ref<engine::ui::Text> idText;

    void Awake() override;
};

}  // namespace OrloSDK
