#pragma once
// Put on a menu item that exists only in the world variant: the item's object is active exactly
// when the build is the world variant.

#include "engine/core/Component.h"

namespace OrloSDK {

class WorldVersionShow final : public engine::Component {
    ORLO_COMPONENT(WorldVersionShow)
public:
    void Awake() override;
};

}  // namespace OrloSDK
