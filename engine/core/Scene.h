#pragma once
// A scene owns its objects. Only loaded scenes run their objects' callbacks; templates live
// in a scene that is never loaded.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

class Scene {
public:
    explicit Scene(std::string_view name, bool loaded);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    /// True when its objects take part in the frame.
    bool isLoaded() const { return loaded_; }
    /// Every object of the scene (roots and children alike).
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    /// The root objects, appended to `out`.
    void GetRootGameObjects(std::vector<GameObject*>& out) const;
    /// A root object by name, or null.
    GameObject* FindRoot(std::string_view name) const;
    /// Number of objects.
    size_t objectCount() const { return objects_.size(); }

    /// Marks the scene loaded and activates its active objects (Awake, OnEnable).
    void SetLoaded();
    /// Destroys every object now (OnDisable, OnDestroy).
    void DestroyAll();

private:
    friend class GameObject;
    friend class SceneManager;
    friend class World;

    void Adopt(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> Release(GameObject& object);

    std::string name_;
    bool loaded_;
    std::vector<std::unique_ptr<GameObject>> objects_;
};

}  // namespace engine
