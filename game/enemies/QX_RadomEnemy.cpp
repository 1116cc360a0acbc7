/*
 * Shows one of three models per enable; drawing an unset slot leaves the other models hidden.
 */
#include "game/enemies/QX_RadomEnemy.h"

#include "engine/core/ComponentType.h"
#include "engine/core/Random.h"

namespace game {

ORLO_DEFINE_COMPONENT(QX_RadomEnemy)

void QX_RadomEnemy::OnEnable() {
    const int pick = engine::Random::Range(0, 3);
    engine::GameObject* models[3] = {guerilla.Get(), arctic.Get(), terror.Get()};
    for (int i = 0; i < 3; ++i) {
        if (models[i]) models[i]->SetActive(i == pick);
    }
}

}  // namespace game
