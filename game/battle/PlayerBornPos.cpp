#include "game/battle/PlayerBornPos.h"

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace game {

ORLO_DEFINE_COMPONENT(PlayerBornPos)

void PlayerBornPos::Awake() { Collect(); }

void PlayerBornPos::Collect() {
    PlayerRandomBornTransforms.clear();
    engine::GameObject* root = engine::GameObject::FindWithTag("PlayerBornPosRoot");
    if (!root) return;
    std::vector<engine::Transform*> all;
    root->GetComponentsInChildren<engine::Transform>(all);
    for (engine::Transform* t : all) PlayerRandomBornTransforms.emplace_back(t);
}

void PlayerBornPos::Start() {
    // The scene may have made the spawn root after this object woke.
    if (PlayerRandomBornTransforms.empty()) Collect();
    const int count = static_cast<int>(PlayerRandomBornTransforms.size());
    if (count < 2) {
        // With no point below the root the player keeps the place the scene gave it.
        engine::log::Warn("PlayerBornPos: {} under the spawn root; the player stays where it is",
                          count == 0 ? "no spawn root tagged PlayerBornPosRoot" : "no spawn point");
        return;
    }
    randomX = engine::Random::Range(1, count);
    const engine::Transform* point = PlayerRandomBornTransforms[static_cast<size_t>(randomX)].Get();
    if (!point) return;
    transform().SetPosition(point->position());
    transform().SetRotation(point->rotation());
}

}  // namespace game
