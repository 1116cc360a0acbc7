#pragma once
// The services SDK's object pool, keyed by template name. It fills itself only from returns:
// a spawn that finds no pooled instance makes a free one and registers its name, so that the
// instance is pooled when it comes back.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace OrloSDK {

class MyPool final : public engine::Component {
    ORLO_COMPONENT(MyPool)
public:
    struct MyPreloadPrefab {
        engine::TemplateRef Prefab;
        int Amount = 5;  ///< Instances to preload. [Limit: >= 0]
        int delay = 0;
        static constexpr auto Fields = engine::FieldList{
            engine::Field{"Prefab", &MyPreloadPrefab::Prefab},
            engine::Field{"Amount", &MyPreloadPrefab::Amount, engine::Min{0}},
            engine::Field{"delay", &MyPreloadPrefab::delay},
        };
    };

    /// Declared for preloading; nothing reads it.
    std::vector<MyPreloadPrefab> PreloadPrefabsList;
    /// Declared; nothing reads it.
    std::vector<engine::TemplateRef> IgnoredPrefabsList;

    static constexpr auto Fields = engine::FieldList{
        engine::Field{"PreloadPrefabsList", &MyPool::PreloadPrefabsList},
        engine::Field{"IgnoredPrefabsList", &MyPool::IgnoredPrefabsList},
    };

    /// The live pool, or null.
    static MyPool* Instance() { return instance_.Get(); }

    static engine::GameObject* Spawn(engine::GameObject* prefab);
    static engine::GameObject* Spawn(engine::GameObject* prefab, const engine::Vec3& position);
    static engine::GameObject* Spawn(engine::GameObject* prefab, const engine::Vec3& position,
                                     const engine::Quat& rotation);
    /// An active instance of the template at the place, under `parent` (world placement kept).
    static engine::GameObject* Spawn(engine::GameObject* prefab, const engine::Vec3& position,
                                     const engine::Quat& rotation, engine::Transform* parent);
    /// Returns the object at once.
    static void Despawn(engine::GameObject* obj);
    /// Returns the object, then moves it to `position`.
    static void Despawn(engine::GameObject* obj, const engine::Vec3& position);
    /// Returns the object after `delay` seconds of game time (always at least one frame).
    static void Despawn(engine::GameObject* obj, float delay);
    /// Moves the object to `position` under `parent`, then deactivates and lists it.
    static void Despawn(engine::GameObject* obj, const engine::Vec3& position, engine::Transform* parent);

    /// Inactive instances ready for reuse under a template name.
    size_t AvailableCount(const std::string& name) const;

    void Awake() override;

private:
    engine::GameObject* SpawnInternal(engine::GameObject* prefab, const engine::Vec3& position,
                                      const engine::Quat& rotation, engine::Transform* parent);
    void DespawnInternal(engine::GameObject* obj);
    bool IsIgnored(const engine::GameObject* obj) const;

    std::unordered_map<std::string, std::vector<engine::Ref<engine::GameObject>>> objectsInPoolDic;
    /// Templates and instances never to pool; nothing fills it.
    std::unordered_map<const engine::GameObject*, bool> ignoredPrefabsDic;
    engine::Transform* myTransform = nullptr;

    static inline engine::Ref<MyPool> instance_;
};

}  // namespace OrloSDK
