#pragma once
// Collects the patrol points of its hierarchy when it is created. Zombies find it on the object
// tagged "PatrolCtrl".

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"

#include <vector>

namespace game {

class PatrolNode;

class PatrolNodeCtrl final : public engine::Component {
    ORLO_COMPONENT(PatrolNodeCtrl)
public:
    /// Every PatrolNode on the active objects of this hierarchy, in hierarchy order.
    std::vector<engine::Ref<PatrolNode>> patrolNodes;

    void Awake() override;
};

}  // namespace game
