#pragma once
// Brings its object back some time after it died: when the object's death is reported
// (OnDie, also as the message "OnDie"), a framework timer activates it again where it is after
// a random delay between MinRespawnTime and MaxRespawnTime.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace game {

enum class RespawnMode { SamePosition = 0, DontRespawn = 1 };

}  // namespace game

template <>
struct engine::EnumNames<game::RespawnMode> {
    static constexpr bool known = true;
    static constexpr std::pair<const char*, int> values[] = {{"SamePosition", 0}, {"DontRespawn", 1}};
};

namespace game {

class QX_Respawner final : public engine::Component {
    ORLO_COMPONENT(QX_Respawner)
public:
    RespawnMode respawnMode = RespawnMode::SamePosition;
    float MinRespawnTime = 5.0f;   ///< Shortest delay, seconds of game time. [Limit: >= 0]
    float MaxRespawnTime = 10.0f;  ///< Longest delay, seconds of game time. [Limit: >= 0]

    static constexpr auto Fields = engine::FieldList{
        engine::Field{"respawnMode", &QX_Respawner::respawnMode},
        engine::Field{"MinRespawnTime", &QX_Respawner::MinRespawnTime, engine::Min{0.0f}},
        engine::Field{"MaxRespawnTime", &QX_Respawner::MaxRespawnTime, engine::Min{0.0f}},
    };

    /// The object died: schedules its return (SamePosition) or does nothing (DontRespawn).
    void OnDie();
    /// Activates the object again where it is.
    void Respawn();

    static constexpr auto Messages = engine::MessageList{
        engine::Message{"OnDie", &QX_Respawner::OnDie},
    };
};

}  // namespace game
