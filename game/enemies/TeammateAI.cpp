/*
 * Looks up the companion's agent and animator on waking and offers a wait-only routine that ends
 * once either flag is set.
 */
#include "game/enemies/TeammateAI.h"

#include "engine/animation/Animator.h"
#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Sequence.h"
#include "engine/navigation/NavMeshAgent.h"

namespace game {

ORLO_DEFINE_COMPONENT(TeammateAI)

void TeammateAI::Awake() {
    myAgent = GetComponent<engine::NavMeshAgent>();
    // Passing true includes inactive children in the search.
    myAnimator = gameObject().GetComponentInChildren<engine::Animator>(true);
}

engine::Sequence TeammateAI::FindEnemy() {
    while (!isGameOver_b && !isDie_b) co_await engine::Wait(0.2f);
}

}  // namespace game
