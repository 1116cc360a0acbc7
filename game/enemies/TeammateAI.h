#pragma once
// The frame of a friendly companion: its navigation agent, its animator and two paces, and a
// search routine that so far only waits. Nothing starts the routine yet.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace engine {
class Animator;
class NavMeshAgent;
}  // namespace engine

namespace game {

class TeammateAI final : public engine::Component {
    ORLO_COMPONENT(TeammateAI)
public:
    float walkSpeed = 1.5f;  ///< m/s. [Limit: >= 0]
    float runSpeed = 3.0f;   ///< m/s. [Limit: >= 0]
    bool isGameOver_b = false;
    bool isDie_b = false;

    static constexpr auto Fields = engine::FieldList{
        engine::Field{"walkSpeed", &TeammateAI::walkSpeed, engine::Min{0.0f}},
        engine::Field{"runSpeed", &TeammateAI::runSpeed, engine::Min{0.0f}},
    };

    engine::NavMeshAgent* myAgent = nullptr;   ///< On the same object, found when created.
    engine::Animator* myAnimator = nullptr;    ///< Below the object, found when created.

    /// The search routine: waits 0.2 s at a time until the battle is over or the companion dead.
    engine::Sequence FindEnemy();

    void Awake() override;
};

}  // namespace game
