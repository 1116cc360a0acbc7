/*
 * Keeps inactive instances in lists keyed by template name and hands them out from the front.
 * Awake has to run before anything is added, since it stores the transform that new instances are
 * parented to. AddToPool fills a list and SpawnObj takes from it, calling AddToPool for one more
 * when the list runs dry. A spawned instance leaves its list, and nothing here puts it back.
 */
#include "game/enemies/EnemyManager.h"

#include "engine/core/ComponentType.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/common/QX_Utility.h"

namespace game {

ORLO_DEFINE_COMPONENT(EnemyManager)

void EnemyManager::Awake() {
    m_Instance = this;  // a later manager replaces an earlier one
    m_Transform = &transform();
}

void EnemyManager::Start() {
    OnCreatePool();
    EnemyRespawnPoints.clear();
    std::vector<engine::GameObject*> points;
    engine::GameObject::FindGameObjectsWithTag("EnemyRespawnPoint", points);
    for (engine::GameObject* point : points) EnemyRespawnPoints.emplace_back(point);
    if (EnemyCount <= 0 || EnemyRespawnPoints.empty()) return;
    const int count = static_cast<int>(EnemyRespawnPoints.size());
    // With five points the index runs from 0 to 3; the draws are independent, so the same point
    // can come up twice.
    for (int i = 0; i < EnemyCount; ++i) {
        // The last point is never drawn, as the draw has always been.
        const int idx = engine::Random::Range(0, count - 1);
        engine::log::Debug("idx:{}", idx);
        engine::log::Debug("i:{}", i);
        if (const engine::GameObject* point = EnemyRespawnPoints[static_cast<size_t>(idx)].Get()) {
            const engine::Vec3 p = point->transform().position();
            engine::log::Debug("enemyRTr:({}, {}, {})", p.x, p.y, p.z);
        }
    }
}

void EnemyManager::OnCreatePool() {
    for (const QX_PoolManager& entry : m_PoolManager) {
        if (entry.Perfab && entry.Amount > 0)
            AddToPool(entry.Perfab.Get(), engine::vec3::zero, engine::QuatIdentity(), entry.Amount);
    }
}

size_t EnemyManager::AvailableCount(const std::string& name) const {
    auto it = m_AvailableObjects.find(name);
    return it == m_AvailableObjects.end() ? 0 : it->second.size();
}

void EnemyManager::AddToPool(engine::GameObject* prefab, const engine::Vec3& position, const engine::Quat& rotation,
                             int amount) {
    if (!prefab) return;
    // The first use of a name creates its list. Templates that share a name share one list, so a
    // spawn may return an instance of either.
    auto& list = m_AvailableObjects[prefab->name()];
    for (int i = 0; i < amount; ++i) {
        engine::GameObject* go = engine::Instantiate(*prefab, position, rotation);
        if (!go) continue;
        go->transform().SetParent(m_Transform, true);
        go->SetName(prefab->name());
        QX_Utility::Activate(go, false);
        list.emplace_back(go);
    }
}

engine::GameObject* EnemyManager::SpawnObj(engine::GameObject* prefab, const engine::Vec3& position,
                                           const engine::Quat& rotation) {
    if (!prefab) return nullptr;
    // With one destroyed entry waiting, the first pass discards it and adds a new instance, and
    // the second pass returns that one.
    for (;;) {
        auto& list = m_AvailableObjects[prefab->name()];
        while (!list.empty()) {
            engine::GameObject* go = list.front().Get();
            // Removed before the null check, so a destroyed entry is dropped and the loop can move
            // on.
            list.erase(list.begin());
            if (!go) {
                engine::log::Warn("EnemyManager: a pooled '{}' was destroyed while it waited; taking the next",
                                  prefab->name());
                continue;
            }
            go->transform().SetPosition(position);
            go->transform().SetRotation(rotation);
            QX_Utility::Activate(go, true);
            return go;
        }
        AddToPool(prefab, position, rotation, 1);
    }
}

}  // namespace game
