#pragma once
// A component that finds or creates the one instance of T:
//
//     class MyAds final : public OrloSDK::Singleton<MyAds> { ... };
//     MyAds* ads = MyAds::Instance();
//
// Once any instance has been destroyed (the app is shutting down), Instance() returns null
// instead of creating a new object, until a new world starts.

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <mutex>
#include <string>

namespace OrloSDK {

template <typename T>
class Singleton : public engine::Component {
public:
    /// The live instance: an existing one in the loaded scenes, or a new scene-surviving object
    /// named "(singleton) <type>". Null while the app shuts down.
    static T* Instance() {
        if (IsQuitting()) return nullptr;
        std::lock_guard<std::mutex> guard(_lock);
        if (T* existing = _instance.Get()) return existing;
        if (T* found = engine::FindObjectOfType<T>()) {
            _instance = found;
            return found;
        }
        auto& go = engine::GameObject::Create("(singleton) " + T::StaticType().fullName);
        T& made = go.template AddComponent<T>();
        engine::DontDestroyOnLoad(go);
        _instance = &made;
        return &made;
    }

    void OnDestroy() override {
        applicationIsQuitting = true;
        quittingWorld_ = engine::World::HasCurrent() ? engine::World::Current().serial() : 0;
    }

private:
    static bool IsQuitting() {
        // The flag belongs to the world it was set in; a new world starts afresh.
        return applicationIsQuitting && engine::World::HasCurrent() &&
               engine::World::Current().serial() == quittingWorld_;
    }

    static inline engine::Ref<T> _instance;
    static inline std::mutex _lock;
    static inline bool applicationIsQuitting = false;
    static inline uint64_t quittingWorld_ = 0;
};

}  // namespace OrloSDK
