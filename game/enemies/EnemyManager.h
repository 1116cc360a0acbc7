#pragma once
// A per-scene pool of enemy templates with its own preload list. When the scene starts it
// preloads its entries as inactive children, collects the scene's respawn points (objects
// tagged "EnemyRespawnPoint") and draws EnemyCount of them, which it reports in the log; it
// spawns nothing by itself.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <map>
#include <string>
#include <vector>

namespace game {

class EnemyManager : public engine::Component {
    ORLO_COMPONENT(EnemyManager)
public:
    /// One preload entry.
    struct QX_PoolManager {
        engine::TemplateRef Perfab;
        int Amount = 1;  ///< Instances made at start. [Limit: >= 0]
        static constexpr auto Fields = engine::FieldList{
            engine::Field{"Perfab", &QX_PoolManager::Perfab},
            engine::Field{"Amount", &QX_PoolManager::Amount, engine::Min{0}},
        };
    };

    std::vector<QX_PoolManager> m_PoolManager;  ///< Preload entries.
    int EnemyCount = 3;                         ///< Respawn points drawn at scene start. [Limit: >= 0]
    engine::TemplateRef enemyPrefab;            ///< Not read.

    static constexpr auto Fields = engine::FieldList{
        engine::Field{"m_PoolManager", &EnemyManager::m_PoolManager},
        engine::Field{"EnemyCount", &EnemyManager::EnemyCount, engine::Min{0}},
        engine::Field{"enemyPrefab", &EnemyManager::enemyPrefab},
    };

    /// Inactive instances per template name.
    std::map<std::string, std::vector<engine::Ref<engine::GameObject>>> m_AvailableObjects;
    /// Every object tagged "EnemyRespawnPoint", collected at scene start.
    std::vector<engine::Ref<engine::GameObject>> EnemyRespawnPoints;

    /// The live manager (the last one created), or null.
    static EnemyManager* Instance() { return m_Instance.Get(); }

    /// Runs the preload list.
    void OnCreatePool();
    /// Creates `amount` inactive instances of the template under the manager.
    virtual void AddToPool(engine::GameObject* prefab, const engine::Vec3& position, const engine::Quat& rotation,
                           int amount);
    /// An active instance of the template at the place (a new one when none is waiting); null for a null template.
    virtual engine::GameObject* SpawnObj(engine::GameObject* prefab, const engine::Vec3& position,
                                         const engine::Quat& rotation);

    /// Inactive instances waiting under a template name.
    size_t AvailableCount(const std::string& name) const;

    void Awake() override;
    void Start() override;

private:
    engine::Transform* m_Transform = nullptr;
    static inline engine::Ref<EnemyManager> instance;  // not written
    static inline engine::Ref<EnemyManager> m_Instance;
};

}  // namespace game
