#pragma once
// The game's object pool, keyed by template name. QX_Utility::Instantiate and Destroy go
// through it while it exists and is enabled. It preloads instances when the first scene
// starts; a later scene's pool hands its preload list over before it removes itself, and the
// live pool tops each entry up to its amount of idle instances (those out in the last scene went
// with it). A spawn that finds no pooled instance adds one to the pool, says so in the log, and
// spawns that.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace game {

class QX_PoolManager final : public engine::Component {
    ORLO_COMPONENT(QX_PoolManager)
public:
    struct QX_PreloadPrefab {
        engine::TemplateRef Prefab;
        int Amount = 5;  ///< Idle instances ready when the scene starts. [Limit: >= 0]
        static constexpr auto Fields = engine::FieldList{
            engine::Field{"Prefab", &QX_PreloadPrefab::Prefab},
            engine::Field{"Amount", &QX_PreloadPrefab::Amount, engine::Min{0}},
        };
    };

    /// What to create when the scene starts.
    std::vector<QX_PreloadPrefab> PreloadPrefabs;

    static constexpr auto Fields = engine::FieldList{
        engine::Field{"PreloadPrefabs", &QX_PoolManager::PreloadPrefabs},
    };

    /// The live pool, or null.
    static QX_PoolManager* Instance() { return m_Instance.Get(); }

    /// An active instance of the template at the place under `parentTransform`; null without a pool.
    static engine::GameObject* Spawn(engine::GameObject* prefab, const engine::Vec3& position,
                                     const engine::Quat& rotation, engine::Transform* parentTransform);
    /// Returns the object to the pool at once.
    static void Despawn(engine::GameObject* obj);
    /// Returns the object after `delay` seconds (at once when 0 or less); nothing without a pool.
    static void Despawn(engine::GameObject* obj, float delay);

    /// Creates `amount` inactive instances of the template in the pool.
    void AddToPool(engine::GameObject* prefab, const engine::Vec3& position, const engine::Quat& rotation,
                   int amount);
    /// Tops each entry's template up to its amount of idle instances.
    void Preload(const std::vector<QX_PreloadPrefab>& entries);
    engine::GameObject* SpawnInternal(engine::GameObject* prefab, const engine::Vec3& position,
                                      const engine::Quat& rotation, engine::Transform* parentTransform);
    void DespawnInternal(engine::GameObject* obj);

    /// Inactive instances ready for reuse under a template name.
    size_t AvailableCount(const std::string& name) const;

    void Awake() override;
    void Start() override;

private:
    // Gives the template's list room for `amount` more instances.
    void MakeRoom(const engine::GameObject& prefab, int amount);
    // Deactivates a new instance, names it after its template and lists it.
    void PutAway(engine::GameObject& go, const engine::GameObject& prefab);

    engine::Transform* m_Transform = nullptr;
    std::unordered_map<std::string, std::vector<engine::Ref<engine::GameObject>>> m_AvailableObjects;
    // Instances made per template name: each list has room for all of them, so that returns
    // never grow a list in the middle of a battle.
    std::unordered_map<std::string, size_t> m_MadeCounts;
    static inline engine::Ref<QX_PoolManager> m_Instance;
};

}  // namespace game
