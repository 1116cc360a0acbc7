#pragma once
// A scene object: name, tag, layer, active flag, a transform and its components.

#include "engine/core/Component.h"
#include "engine/core/Message.h"
#include "engine/core/Transform.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Scene;
struct ComponentType;

class GameObject final : public Object {
public:
    /// Creates an active object in the active scene (or `scene`). The scene owns it.
    static GameObject& Create(std::string_view name, Scene* scene = nullptr);

    const std::string& name() const { return name_; }
    void SetName(std::string_view name) { name_ = name; }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string_view tag) { tag_ = tag; }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    /// Layer 0-31 (names in content/config/layers.json).
    int layer() const { return layer_; }
    void SetLayer(int layer);
    /// Marked as static map geometry (navigation bakes from it).
    bool isStatic() const { return isStatic_; }
    void SetStatic(bool s) { isStatic_ = s; }

    /// The object's own active flag.
    bool activeSelf() const { return activeSelf_; }
    /// Active itself, all its parents active, and in a loaded scene.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Activates or deactivates the object; runs OnEnable/OnDisable down the hierarchy.
    void SetActive(bool active);

    Transform& transform() { return *transform_; }
    const Transform& transform() const { return *transform_; }
    /// The scene that owns this object.
    Scene* scene() const { return scene_; }
    /// True once Destroy was called on it or an ancestor (it goes at the end of the frame).
    bool IsDestroying() const { return destroying_; }

    /// Adds a component of type T; Awake and OnEnable run at once when the object is active.
    template <typename T>
    T& AddComponent() {
        auto c = std::make_unique<T>();
        T& ref = *c;
        Attach(std::move(c));
        return ref;
    }
    /// Adds a component of a registered type.
    Component& AddComponent(const ComponentType& type);
    /// The first component of type T (or derived), or null.
    template <typename T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get())) {
                if (!c->destroyed_) return t;
            }
        }
        return nullptr;
    }
    /// Every component of type T on this object, appended to `out`.
    template <typename T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
        }
    }
    /// The first T on this object or a descendant (depth first); inactive ones only if asked.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    /// Every T on this object and its descendants.
    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    /// The first T on this object or an ancestor.
    template <typename T>
    T* GetComponentInParent() const;
    /// Components in the order they were added (the transform first).
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    /// Calls the handler named `message` on every component of the object that has one,
    /// enabled or not. Nobody handling it is fine.
    void SendMessage(std::string_view message, MessageArg arg = {});
    /// As SendMessage with an interned name (for hot paths).
    void SendMessage(NameId message, MessageArg arg = {});

    /// First active object with this name in the loaded scenes, or null.
    static GameObject* Find(std::string_view name);
    /// First active object with this tag, or null.
    static GameObject* FindWithTag(std::string_view tag);
    /// Every active object with this tag, appended to `out`.
    static void FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out);

    ~GameObject() override;

    /// Gives the object and its components new handles so that references to its old identity
    /// read null (children and the transform keep theirs); field references inside its tree are
    /// re-pointed. Pools call it on reuse.
    void Reissue();

private:
    friend class Scene;
    friend class SceneManager;
    friend class Transform;
    friend class World;
    friend class Component;
    friend GameObject* Instantiate(const GameObject&, const Vec3*, const Quat*, Transform*, Scene*);

    explicit GameObject(std::string_view name);
    void Attach(std::unique_ptr<Component> component);
    void RefreshActive();
    void Activate();
    void Deactivate();
    void MoveTreeToScene(Scene& scene);
    void CollectTree(std::vector<GameObject*>& out);
    static void ReissueComponentHandle(Component& c);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool isStatic_ = false;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroying_ = false;
    Scene* scene_ = nullptr;
    size_t sceneSlot_ = 0;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
};

template <typename T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* c = GetComponent<T>()) return c;
    for (Transform* child : transform_->children()) {
        if (T* c = child->gameObject().GetComponentInChildren<T>(includeInactive)) return c;
    }
    return nullptr;
}

template <typename T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    GetComponents<T>(out);
    for (Transform* child : transform_->children())
        child->gameObject().GetComponentsInChildren<T>(out, includeInactive);
}

template <typename T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = transform_; t; t = t->parent()) {
        if (T* c = t->gameObject().GetComponent<T>()) return c;
    }
    return nullptr;
}

/// The first component of type T on an active object of the loaded scenes, or null.
template <typename T>
T* FindObjectOfType();
/// Every component of type T on active objects of the loaded scenes.
template <typename T>
void FindObjectsOfType(std::vector<T*>& out);

namespace detail {
/// Calls fn(object) for every active object of the loaded scenes until fn returns true.
void ForEachActiveObject(const std::function<bool(GameObject&)>& fn);
}

template <typename T>
T* FindObjectOfType() {
    T* found = nullptr;
    detail::ForEachActiveObject([&](GameObject& go) {
        if (T* c = go.GetComponent<T>(); c && c->enabled()) found = c;
        return found != nullptr;
    });
    return found;
}

template <typename T>
void FindObjectsOfType(std::vector<T*>& out) {
    detail::ForEachActiveObject([&](GameObject& go) {
        go.GetComponents<T>(out);
        return false;
    });
}

/// Destroys the object (and its children) at the end of the frame, or after `delay` seconds
/// of game time.
void Destroy(GameObject* object, float delay = 0.0f);
/// Removes a component at the end of the frame.
void Destroy(Component* component);
/// Destroys the object now. Not for use while its own callbacks run; prefer Destroy.
void DestroyImmediate(GameObject* object);
/// Keeps a root object (and its tree) alive across scene loads.
void DontDestroyOnLoad(GameObject& object);
/// A fresh copy of `original` and its tree; references inside the tree point into the copy.
/// With a position/rotation the copy is placed there; with a parent it is parented
/// (world placement kept). The copy goes into `scene`, the parent's scene or the active scene.
GameObject* Instantiate(const GameObject& original, const Vec3* position = nullptr,
                        const Quat* rotation = nullptr, Transform* parent = nullptr,
                        Scene* scene = nullptr);
/// Copy placed at a position and rotation, optionally under a parent.
inline GameObject* Instantiate(const GameObject& original, const Vec3& position,
                               const Quat& rotation, Transform* parent = nullptr) {
    return Instantiate(original, &position, &rotation, parent, nullptr);
}

}  // namespace engine
