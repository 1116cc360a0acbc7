#include "game/common/QX_PoolManager.h"

#include "engine/core/ComponentType.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "framework/timers/Timers.h"

#include <algorithm>

namespace game {

ORLO_DEFINE_COMPONENT(QX_PoolManager)

void QX_PoolManager::Awake() {
    if (m_Instance && m_Instance.Get() != this) {
        // The first pool wins and keeps its instances; this scene's list still says what the
        // scene wants ready.
        m_Instance->Preload(PreloadPrefabs);
        engine::Destroy(&gameObject());
        return;
    }
    m_Instance = this;
    m_Transform = &transform();
    engine::DontDestroyOnLoad(gameObject());
}

void QX_PoolManager::Start() {
    if (m_Instance.Get() != this) return;
    Preload(PreloadPrefabs);
}

void QX_PoolManager::Preload(const std::vector<QX_PreloadPrefab>& entries) {
    // Every instance is made before any is put away: while they are all active at once, the
    // engine's own lists (sequence frames, drawables, sound voices) grow to what a busy battle
    // needs, here rather than at its busiest moment.
    std::vector<std::pair<engine::GameObject*, engine::GameObject*>> made;  // instance, template
    for (const QX_PreloadPrefab& entry : entries) {
        engine::GameObject* prefab = entry.Prefab.Get();
        if (!prefab || entry.Amount <= 0) continue;
        int idle = 0;
        if (auto it = m_AvailableObjects.find(prefab->name()); it != m_AvailableObjects.end()) {
            std::erase_if(it->second, [](const engine::Ref<engine::GameObject>& r) { return !r; });
            idle = static_cast<int>(it->second.size());
        }
        MakeRoom(*prefab, entry.Amount - idle);
        for (int i = idle; i < entry.Amount; ++i) {
            if (engine::GameObject* go = engine::Instantiate(*prefab, engine::vec3::zero, engine::QuatIdentity()))
                made.emplace_back(go, prefab);
        }
    }
    for (const auto& [go, prefab] : made) PutAway(*go, *prefab);
}

size_t QX_PoolManager::AvailableCount(const std::string& name) const {
    auto it = m_AvailableObjects.find(name);
    return it == m_AvailableObjects.end() ? 0 : it->second.size();
}

void QX_PoolManager::MakeRoom(const engine::GameObject& prefab, int amount) {
    if (amount <= 0) return;
    size_t& made = m_MadeCounts[prefab.name()];
    made += static_cast<size_t>(amount);
    m_AvailableObjects[prefab.name()].reserve(made);
}

void QX_PoolManager::PutAway(engine::GameObject& go, const engine::GameObject& prefab) {
    go.SetActive(false);
    go.SetName(prefab.name());
    go.transform().SetParent(m_Transform, true);
    m_AvailableObjects[prefab.name()].emplace_back(&go);
}

void QX_PoolManager::AddToPool(engine::GameObject* prefab, const engine::Vec3& position,
                               const engine::Quat& rotation, int amount) {
    if (!prefab) return;
    m_AvailableObjects.try_emplace(prefab->name());
    MakeRoom(*prefab, amount);
    for (int i = 0; i < amount; ++i) {
        engine::GameObject* go = engine::Instantiate(*prefab, position, rotation);
        if (go) PutAway(*go, *prefab);
    }
}

engine::GameObject* QX_PoolManager::SpawnInternal(engine::GameObject* prefab, const engine::Vec3& position,
                                                  const engine::Quat& rotation,
                                                  engine::Transform* parentTransform) {
    if (!prefab) return nullptr;
    for (;;) {
        auto it = m_AvailableObjects.find(prefab->name());
        if (it != m_AvailableObjects.end()) {
            auto& list = it->second;
            while (!list.empty()) {
                engine::GameObject* go = list.front().Get();
                list.erase(list.begin());
                if (!go) continue;  // destroyed while it waited in the pool
                // New identity for the new owner: handles to its last life read null.
                go->Reissue();
                go->transform().SetPosition(position);
                go->transform().SetRotation(rotation);
                go->transform().SetParent(parentTransform, true);
                if (!parentTransform) {
                    auto& scenes = engine::World::Current().scenes();
                    scenes.MoveGameObjectToScene(*go, scenes.activeScene());
                }
                // Activated last, so that its OnEnable already sees its final place.
                go->SetActive(true);
                return go;
            }
        }
        AddToPool(prefab, position, rotation, 1);
        engine::log::Debug("pool: no idle '{}' left; made one more ({} in all)", prefab->name(),
                          m_MadeCounts[prefab->name()]);
    }
}

void QX_PoolManager::DespawnInternal(engine::GameObject* obj) {
    if (!obj) return;
    if (!obj->transform().parent()) obj->transform().SetParent(m_Transform, true);
    auto it = m_AvailableObjects.find(obj->name());
    if (it == m_AvailableObjects.end()) {
        engine::Destroy(obj);
        return;
    }
    // A second return of an object already waiting in the pool would list it twice and hand
    // the same instance to two owners.
    for (const engine::Ref<engine::GameObject>& waiting : it->second) {
        if (waiting.Get() == obj) return;
    }
    obj->SetActive(false);
    obj->transform().SetParent(m_Transform, true);
    it->second.emplace_back(obj);
}

engine::GameObject* QX_PoolManager::Spawn(engine::GameObject* prefab, const engine::Vec3& position,
                                          const engine::Quat& rotation, engine::Transform* parentTransform) {
    QX_PoolManager* pool = Instance();
    return pool ? pool->SpawnInternal(prefab, position, rotation, parentTransform) : nullptr;
}

void QX_PoolManager::Despawn(engine::GameObject* obj) {
    if (QX_PoolManager* pool = Instance()) pool->DespawnInternal(obj);
}

void QX_PoolManager::Despawn(engine::GameObject* obj, float delay) {
    QX_PoolManager* pool = Instance();
    if (!pool) return;
    if (delay <= 0.0f) {
        pool->DespawnInternal(obj);
        return;
    }
    engine::Ref<engine::GameObject> target(obj);
    framework::Timers::Schedule(delay, [target] {
        if (QX_PoolManager* p = Instance()) p->DespawnInternal(target.Get());
    });
}

}  // namespace game
