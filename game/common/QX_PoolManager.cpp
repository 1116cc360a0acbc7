#include "game/common/QX_PoolManager.h"

#include "engine/core/ComponentType.h"
#include "engine/core/World.h"
#include "framework/timers/Timers.h"

namespace game {

ORLO_REGISTER_COMPONENT(QX_PoolManager)

void QX_PoolManager::Awake() {
    if (m_Instance && m_Instance.Get() != this) {
        engine::Destroy(&gameObject());  // the first pool wins and keeps its instances
        return;
    }
    m_Instance = this;
    m_Transform = &transform();
    engine::DontDestroyOnLoad(gameObject());
}

void QX_PoolManager::Start() {
    if (m_Instance.Get() != this) return;
    for (const QX_PreloadPrefab& entry : PreloadPrefabs) {
        if (entry.Prefab && entry.Amount > 0)
            AddToPool(entry.Prefab.Get(), engine::vec3::zero, engine::QuatIdentity(), entry.Amount);
    }
}

size_t QX_PoolManager::AvailableCount(const std::string& name) const {
    auto it = m_AvailableObjects.find(name);
    return it == m_AvailableObjects.end() ? 0 : it->second.size();
}

void QX_PoolManager::AddToPool(engine::GameObject* prefab, const engine::Vec3& position,
                               const engine::Quat& rotation, int amount) {
    if (!prefab) return;
    auto& list = m_AvailableObjects[prefab->name()];
    for (int i = 0; i < amount; ++i) {
        engine::GameObject* go = engine::Instantiate(*prefab, position, rotation);
        if (!go) continue;
        go->SetActive(false);
        go->SetName(prefab->name());
        go->transform().SetParent(m_Transform, true);
        list.emplace_back(go);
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
