#pragma once
// Places the player at a random spawn point when the battle starts. On the player's object:
// the spawn points are the object tagged "PlayerBornPosRoot" and every object below it, the
// root first; the root itself is never chosen.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

#include <vector>

namespace game {

class PlayerBornPos final : public engine::Component {
    ORLO_COMPONENT(PlayerBornPos)
public:
    /// The spawn root and its descendants, the root first (collected when the object is created).
    std::vector<engine::Ref<engine::Transform>> PlayerRandomBornTransforms;
    /// Index of the chosen point; -1 until one was chosen.
    int randomX = -1;

    void Awake() override;
    void Start() override;

private:
    void Collect();
};

}  // namespace game
