#pragma once
// A general damage handler beside an enemy AI: keeps its own health, takes "Damage" and
// "HeadShot", reports kills and headshots to the level, and removes the body (at once, after a
// delay, or when the level is left) and may bring it back where it fell. For a zombie it also
// drives the zombie's hit and death reactions.

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <vector>

namespace game {

class Enemy;
class GameUI;
class Zombie;

class AiDamageHandler final : public engine::Component {
    ORLO_COMPONENT(AiDamageHandler)
public:
    /// The AI beside the handler.
    enum class EnemyType : std::int32_t { Enemy = 0, Zombie = 1 };
    /// What happens to the body at death.
    enum class DestroyMode : std::int32_t { DestroyNow = 0, DelayDestroy = 1, DestroyWhenGameOver = 2 };
    /// Whether the body comes back.
    enum class RespawnMode : std::int32_t { SamePosition = 0, DontRespawn = 1 };

    static constexpr const char* DustMap = "Dust";
    static constexpr const char* IceMap = "Ice";
    static constexpr const char* BuildingMap = "Building";
    static constexpr const char* AwpMap = "Awp";
    static constexpr const char* HomeMap = "Home";

    EnemyType enemyType = EnemyType::Enemy;
    int maxHealth = 100;                 ///< Health on activation, whole points. [Limit: >= 1]
    DestroyMode myDestroyMode = DestroyMode::DelayDestroy;
    float minDestroyDelay = 4.0f;        ///< Seconds. [Limit: >= 0]
    float maxDestroyDelay = 6.0f;        ///< Seconds. [Limit: >= 0]
    std::vector<engine::TemplateRef> deathSpawnObjects;  ///< Spawned where the body is removed (empty entries skipped).
    RespawnMode myRespawnMode = RespawnMode::DontRespawn;
    float minRespawnTime = 5.0f;         ///< Seconds. [Limit: >= 0]
    float maxRespawnTime = 10.0f;        ///< Seconds. [Limit: >= 0]
    std::vector<engine::AudioClipPtr> deathAudios;
    std::vector<engine::AudioClipPtr> damageAudios;
    std::vector<engine::AudioClipPtr> headShotAudios;
    engine::AudioClipPtr headShotVoice;
    engine::AudioClipPtr enemyDownAudio;

    static constexpr auto Fields = engine::FieldList{
        engine::Field{"enemyType", &AiDamageHandler::enemyType},
        engine::Field{"maxHealth", &AiDamageHandler::maxHealth, engine::Min{1}},
        engine::Field{"myDestroyMode", &AiDamageHandler::myDestroyMode},
        engine::Field{"minDestroyDelay", &AiDamageHandler::minDestroyDelay, engine::Min{0.0f}},
        engine::Field{"maxDestroyDelay", &AiDamageHandler::maxDestroyDelay, engine::Min{0.0f}},
        engine::Field{"deathSpawnObjects", &AiDamageHandler::deathSpawnObjects},
        engine::Field{"myRespawnMode", &AiDamageHandler::myRespawnMode},
        engine::Field{"minRespawnTime", &AiDamageHandler::minRespawnTime, engine::Min{0.0f}},
        engine::Field{"maxRespawnTime", &AiDamageHandler::maxRespawnTime, engine::Min{0.0f}},
        engine::Field{"deathAudios", &AiDamageHandler::deathAudios},
        engine::Field{"damageAudios", &AiDamageHandler::damageAudios},
        engine::Field{"headShotAudios", &AiDamageHandler::headShotAudios},
        engine::Field{"headShotVoice", &AiDamageHandler::headShotVoice},
        engine::Field{"enemyDownAudio", &AiDamageHandler::enemyDownAudio},
    };

    int currentHealth = 100;
    engine::Ref<Enemy> enemy;    ///< The soldier beside the handler (kind Enemy), found on activation.
    engine::Ref<Zombie> zombie;  ///< The zombie beside the handler (kind Zombie), found on activation.
    bool hasFirstBlood = false;  ///< Cleared on activation; not read.

    /// A body hit: loses the amount give or take 5 points. Ignored while disabled, inactive or dead.
    void Damage(float damage);
    /// A head hit: loses exactly the amount; a kill counts as a headshot.
    void HeadShot(float damage);
    /// Death: reports the kill, tells the AI, and schedules removal and respawn.
    void Die();
    /// Spawns the death objects, then returns the body to the pool (or hides it for a respawn).
    void DestroyObj();
    /// Brings the body back where it is, with full health.
    void Respawn();
    /// Returns every bullet hole on the object (direct children on the decal layer) to the pool.
    void RemoveBulletHoles();
    /// The level controller's quit-level event: removes the body.
    void QuitLevelEvent();
    /// The handler's own transform.
    engine::Transform& myTransfrom();

    static constexpr auto Messages = engine::MessageList{
        engine::Message{"Damage", &AiDamageHandler::Damage},
        engine::Message{"HeadShot", &AiDamageHandler::HeadShot},
    };

    void OnEnable() override;
    void OnDisable() override;

private:
    bool InHomeScene() const;
    bool ZombieIsDead() const;

    engine::Transform* m_Transform = nullptr;
    engine::Ref<GameUI> joinedUi_;
    engine::Subscription quitSubscription_;
    bool activated_ = false;
};

}  // namespace game

template <>
struct engine::EnumNames<game::AiDamageHandler::EnemyType> {
    static constexpr bool known = true;
    static constexpr std::pair<const char*, int> values[] = {{"Enemy", 0}, {"Zombie", 1}};
};

template <>
struct engine::EnumNames<game::AiDamageHandler::DestroyMode> {
    static constexpr bool known = true;
    static constexpr std::pair<const char*, int> values[] = {
        {"DestroyNow", 0}, {"DelayDestroy", 1}, {"DestroyWhenGameOver", 2}};
};

template <>
struct engine::EnumNames<game::AiDamageHandler::RespawnMode> {
    static constexpr bool known = true;
    static constexpr std::pair<const char*, int> values[] = {{"SamePosition", 0}, {"DontRespawn", 1}};
};
