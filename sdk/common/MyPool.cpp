/*
 * Recycles game objects by name: returned instances wait inactive in lists and a later spawn takes
 * them out again. The static calls find the live pool and pass the work to SpawnInternal and
 * DespawnInternal, except the despawn that takes a parent, which files the object itself. A spawn
 * with nothing to reuse instantiates a copy and registers the template's name, and only objects
 * carrying a registered name are kept on return; others are destroyed. An instance must therefore
 * keep its name while in use.
 */
#include "sdk/common/MyPool.h"

#include "engine/core/ComponentType.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "sdk/common/DelayToInvoke.h"

namespace OrloSDK {

ORLO_DEFINE_COMPONENT(MyPool)

void MyPool::Awake() {
    if (instance_ && instance_.Get() != this) {
        engine::Destroy(&gameObject());  // the first pool wins
        return;
    }
    instance_ = this;
    myTransform = &transform();
    // Returned objects are parented under this one, so the parked instances have to outlive scene
    // changes together with it.
    engine::DontDestroyOnLoad(gameObject());
}

bool MyPool::IsIgnored(const engine::GameObject* obj) const {
    auto it = ignoredPrefabsDic.find(obj);
    // An entry mapped to false counts as not ignored. The key is the object's address, so an entry
    // for a template does not cover its instances.
    return it != ignoredPrefabsDic.end() && it->second;
}

size_t MyPool::AvailableCount(const std::string& name) const {
    // Looks up with find because operator[] would add the key, and a key's mere presence is what
    // makes DespawnInternal keep objects of that name.
    auto it = objectsInPoolDic.find(name);
    return it == objectsInPoolDic.end() ? 0 : it->second.size();
}

engine::GameObject* MyPool::Spawn(engine::GameObject* prefab) {
    return Spawn(prefab, engine::vec3::zero, engine::QuatIdentity(), nullptr);
}
engine::GameObject* MyPool::Spawn(engine::GameObject* prefab, const engine::Vec3& position) {
    return Spawn(prefab, position, engine::QuatIdentity(), nullptr);
}
engine::GameObject* MyPool::Spawn(engine::GameObject* prefab, const engine::Vec3& position,
                                  const engine::Quat& rotation) {
    return Spawn(prefab, position, rotation, nullptr);
}
engine::GameObject* MyPool::Spawn(engine::GameObject* prefab, const engine::Vec3& position,
                                  const engine::Quat& rotation, engine::Transform* parent) {
    MyPool* pool = Instance();
    // Without a live pool nothing is instantiated, so callers must expect null.
    if (!pool) return nullptr;
    return pool->SpawnInternal(prefab, position, rotation, parent);
}

engine::GameObject* MyPool::SpawnInternal(engine::GameObject* prefab, const engine::Vec3& position,
                                          const engine::Quat& rotation, engine::Transform* parent) {
    if (!prefab) return nullptr;
    const bool ignored = IsIgnored(prefab);
    if (!ignored) {
        // The name is the key, so two templates with the same name share one list.
        if (auto it = objectsInPoolDic.find(prefab->name()); it != objectsInPoolDic.end()) {
            auto& list = it->second;
            while (!list.empty()) {
                // The oldest return goes out first. The entry is removed before the null check, so
                // dead references are dropped on the way: a list of dead, A, B yields A and leaves
                // B.
                engine::GameObject* go = list.front().Get();
                list.erase(list.begin());
                if (!go) continue;  // destroyed while pooled
                go->Reissue();
                // This pool activates first, then places.
                go->SetActive(true);
                go->transform().SetParent(parent, true);
                if (!parent) {
                    auto& scenes = engine::World::Current().scenes();
                    scenes.MoveGameObjectToScene(*go, scenes.activeScene());
                }
                // Placement comes after the parent change, so the final position and rotation are
                // the requested ones whatever parent the object had before.
                go->transform().SetPosition(position);
                go->transform().SetRotation(rotation);
                return go;
            }
        }
    }
    engine::GameObject* go = engine::Instantiate(*prefab, position, rotation);
    if (!go) return nullptr;
    if (parent) go->transform().SetParent(parent, true);
    // The return path looks up the instance's own name, so the copy must carry exactly the
    // template's name to be found there.
    go->SetName(prefab->name());
    // The bare operator[] creates an empty list, which registers the name. Ignored templates are
    // not registered here.
    if (!ignored && !objectsInPoolDic.contains(prefab->name())) objectsInPoolDic[prefab->name()];
    return go;
}

void MyPool::DespawnInternal(engine::GameObject* obj) {
    if (!obj) return;
    auto it = objectsInPoolDic.find(obj->name());
    // No list for the name means no spawn registered it, so the object has nowhere to wait and is
    // destroyed.
    if (IsIgnored(obj) || it == objectsInPoolDic.end()) {
        engine::Destroy(obj);
        return;
    }
    obj->SetActive(false);
    obj->transform().SetParent(myTransform, true);
    it->second.emplace_back(obj);
}

void MyPool::Despawn(engine::GameObject* obj) {
    if (MyPool* pool = Instance()) {
        pool->DespawnInternal(obj);
    } else if (obj) {
        engine::Destroy(obj);
    }
}

void MyPool::Despawn(engine::GameObject* obj, const engine::Vec3& position) {
    Despawn(obj);
    // The return may have destroyed the object instead of pooling it, hence the second check
    // before it is moved.
    if (obj && !obj->IsDestroying()) obj->transform().SetPosition(position);
}

void MyPool::Despawn(engine::GameObject* obj, float delay) {
    MyPool* pool = Instance();
    if (!pool || !obj) return;
    // The object may be destroyed during the wait. The reference then yields null, which
    // DespawnInternal ignores, and the pool too is looked up again when the delay ends.
    engine::Ref<engine::GameObject> target(obj);
    pool->StartSequence("Despawn", DelayToInvoke::DelayToInvokeDo(
                                       [target] {
                                           if (MyPool* p = Instance()) p->DespawnInternal(target.Get());
                                       },
                                       delay));
}

void MyPool::Despawn(engine::GameObject* obj, const engine::Vec3& position, engine::Transform* parent) {
    MyPool* pool = Instance();
    if (!obj) return;
    if (!pool) {
        engine::Destroy(obj);
        return;
    }
    auto it = pool->objectsInPoolDic.find(obj->name());
    if (pool->IsIgnored(obj) || it == pool->objectsInPoolDic.end()) {
        engine::Destroy(obj);
        return;
    }
    // The position is set before the parent change, which keeps world placement. The object waits
    // under the caller's parent instead of the pool's; a spawn still finds it because it searches
    // the list, not the hierarchy.
    obj->transform().SetPosition(position);
    obj->transform().SetParent(parent, true);
    obj->SetActive(false);
    it->second.emplace_back(obj);
}

}  // namespace OrloSDK
