#pragma once
// Put on a menu item that exists only in the China variant: the item's object is active exactly
// when the build is the China variant.

#include "engine/core/Component.h"

namespace OrloSDK {

class ChinaVersionShow final : public engine::Component {
    ORLO_COMPONENT(ChinaVersionShow)
public:
    void Awake() override;
};

}  // namespace OrloSDK
