#pragma once
// The character of the home backdrop: stands facing its marker for 3 s, runs to it and dances
// there. It runs once per home scene.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"

namespace engine {
class Animator;
class Transform;
}  // namespace engine

namespace game {

class HomeNPC final : public engine::Component {
    ORLO_COMPONENT(HomeNPC)
public:
    engine::Ref<engine::GameObject> NPC;     ///< The character, found by the tag "NPC".
    engine::Ref<engine::Animator> animator;  ///< The character's animator (first among its children).
    engine::Ref<engine::Transform> TargetPos;  ///< The marker object named "TargetPos".
    float Speed = 3.0f;                      ///< Running speed, world units per second. [Limit: >= 0]
    bool CanGo = false;                      ///< True while running.

    /// Seconds the character stands before it runs.
    static constexpr float kStandSeconds = 3.0f;

    static constexpr auto Fields = engine::FieldList{
        engine::Field{"Speed", &HomeNPC::Speed, engine::Min{0.0f}},
    };

    /// Waits, then lets the character run.
    engine::Sequence RunToTarget();

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    void FaceTarget();
};

}  // namespace game
