/*
 * Runs the life of scene objects and their components: creation, activation, messages, lookup,
 * moves between scenes and destruction. A scene owns its objects, and an object owns its
 * components. RefreshActive works out whether an object is active, walks down the tree, and has
 * Activate or Deactivate run the component callbacks. Those callbacks may change the very object
 * they run on, so loops go by index and state flags are set before each call. Destroy only queues
 * work with the World, while DestroyImmediate acts at once.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Assert.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace engine {

// The transform is set up by hand rather than through Attach, which would also register it with
// the World. It is therefore always the first component, and transform_ is a plain pointer into
// components_.
GameObject::GameObject(std::string_view name) : name_(name) {
    auto t = std::make_unique<Transform>();
    transform_ = t.get();
    t->owner_ = this;
    components_.push_back(std::move(t));
}

GameObject::~GameObject() = default;

GameObject& GameObject::Create(std::string_view name, Scene* scene) {
    Scene& target = scene ? *scene : World::Current().scenes().activeScene();
    auto owned = std::unique_ptr<GameObject>(new GameObject(name));
    GameObject& go = *owned;
    target.Adopt(std::move(owned));
    // Must follow the hand-over to the scene, since an object without a loaded scene counts as
    // inactive.
    go.RefreshActive();
    return go;
}

void GameObject::SetLayer(int layer) {
    if (!QX_ASSERT(layer >= 0 && layer < 32, "layers are 0 to 31")) return;
    layer_ = layer;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActive();
}

// Recomputes the effective state from the object's own flag, its scene and its parent's cached
// state. An unchanged result ends the walk there, because the children depend on nothing else
// above them. With an inactive parent, a child whose activeSelf_ is true stays inactive; switching
// the parent on later reaches the child through the loop below.
void GameObject::RefreshActive() {
    const Transform* p = transform_->parent();
    const bool should = activeSelf_ && !destroying_ && scene_ && scene_->isLoaded() &&
                        (!p || p->gameObject().activeInHierarchy_);
    if (should == activeInHierarchy_) return;
    // Stored before callbacks and children run: children read this flag through their parent, and
    // a nested call from a callback then sees the new state and returns early.
    activeInHierarchy_ = should;
    transform_->NoteTreeChange();
    // Callbacks may reshape the hierarchy; children are walked by index and re-checked.
    if (should) {
        Activate();
        for (size_t i = 0; i < transform_->children_.size(); ++i)
            transform_->children_[i]->gameObject().RefreshActive();
    } else {
        Deactivate();
        for (size_t i = 0; i < transform_->children_.size(); ++i)
            transform_->children_[i]->gameObject().RefreshActive();
    }
}

void GameObject::Activate() {
    World& world = World::Current();
    // The flag is tested on every pass because a callback may deactivate the object, and the
    // remaining components must then not be woken.
    for (size_t i = 0; i < components_.size() && activeInHierarchy_; ++i) {
        Component& c = *components_[i];
        if (c.destroyed_) continue;
        // Awake runs once per component, even for a disabled one; OnEnable runs at each
        // activation, but only for enabled components.
        if (!c.awoken_) {
            c.awoken_ = true;
            c.Awake();
        }
        if (activeInHierarchy_ && c.enabled_ && !c.live_ && !c.destroyed_) {
            // Set before OnEnable, so that a nested activation does not enable the component a
            // second time.
            c.live_ = true;
            world.QueueStart(c);
            c.OnEnable();
        }
    }
}

void GameObject::Deactivate() {
    SequenceScheduler& seq = World::Current().sequences();
    for (size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (c.live_) {
            c.live_ = false;
            c.OnDisable();
        }
        // Applies to every component, not just live ones, so sequences of a disabled component
        // stop too.
        seq.StopAll(c);
    }
}

// Takes ownership and, on an active object, wakes the component before returning. On an inactive
// object the callbacks wait until Activate. The owner and the list entry are set first, so Awake
// can already use GetComponent.
void GameObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.owner_ = this;
    components_.push_back(std::move(component));
    World::Current().RegisterComponent(c);
    if (activeInHierarchy_) {
        c.awoken_ = true;
        c.Awake();
        // Checked again because Awake may have deactivated the object, or disabled or destroyed
        // this component.
        if (activeInHierarchy_ && c.enabled_ && !c.live_ && !c.destroyed_) {
            c.live_ = true;
            World::Current().QueueStart(c);
            c.OnEnable();
        }
    }
}

Component& GameObject::AddComponent(const ComponentType& type) {
    QX_ASSERT(type.create != nullptr, "this component type cannot be created by name");
    Attach(type.create());
    return *components_.back();
}

void GameObject::SendMessage(std::string_view message, MessageArg arg) {
    SendMessage(InternName(message), arg);
}

void GameObject::SendMessage(NameId message, MessageArg arg) {
    // The size is read again on each pass, so a component added by a handler also receives the
    // message. A wrong argument only skips that handler; the others are still called.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (c.destroyed_) continue;
        if (const MessageHandler* h = c.Type().FindMessage(message)) {
            if (!h->call(c, arg)) {
                log::Warn("message '{}' to '{}' ({}) carried the wrong kind of argument; ignored",
                          NameText(message), name_, c.Type().name);
            }
        }
    }
}

namespace {
// Visits the active scene first, then the objects kept across loads. When `fn` returns true the
// whole walk ends, not just the current scene, so Find prefers a match in the active scene.
template <typename Fn>
void ForEachLoadedObject(Fn&& fn) {
    SceneManager& sm = World::Current().scenes();
    Scene* const scenes[] = {&sm.activeScene(), &sm.dontDestroyScene()};
    for (Scene* s : scenes) {
        for (const auto& go : s->objects()) {
            if (go->activeInHierarchy() && !go->IsDestroying()) {
                if (fn(*go)) return;
            }
        }
    }
}
}  // namespace

void detail::ForEachActiveObject(const std::function<bool(GameObject&)>& fn) {
    ForEachLoadedObject([&](GameObject& go) { return fn(go); });
}

GameObject* GameObject::Find(std::string_view name) {
    GameObject* found = nullptr;
    ForEachLoadedObject([&](GameObject& go) { return go.name() == name ? (found = &go, true) : false; });
    return found;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    GameObject* found = nullptr;
    ForEachLoadedObject([&](GameObject& go) { return go.CompareTag(tag) ? (found = &go, true) : false; });
    return found;
}

void GameObject::FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) {
    ForEachLoadedObject([&](GameObject& go) {
        if (go.CompareTag(tag)) out.push_back(&go);
        // False keeps the walk going, so every match is collected; `out` is appended to, not
        // cleared.
        return false;
    });
}

// Adds parents before their children, starting with this object.
void GameObject::CollectTree(std::vector<GameObject*>& out) {
    out.push_back(this);
    for (Transform* child : transform_->children()) child->gameObject().CollectTree(out);
}

void GameObject::MoveTreeToScene(Scene& scene) {
    // Pooled objects change scene at every spawn and return: the buffer is kept.
    thread_local std::vector<GameObject*> tree;
    tree.clear();
    CollectTree(tree);
    for (GameObject* go : tree) {
        if (go->scene_ == &scene) continue;
        // Scenes own objects one by one, so each member of the tree moves separately. Release
        // passes ownership straight to Adopt, and the object stays alive throughout.
        scene.Adopt(go->scene_->Release(*go));
    }
}

void GameObject::Reissue() {
    // The object and the components on it take new handles, so that a handle kept by its last
    // owner reads null. Its children and its transform keep theirs: parts of the object are
    // still the same parts, and components may cache them. References in fields anywhere in the
    // tree are re-pointed to the new handles. The buffers are kept so that reuse allocates
    // nothing once warm.
    thread_local std::vector<GameObject*> tree;
    thread_local RefRemap remap;
    tree.clear();
    remap.Clear();
    CollectTree(tree);
    // The old handle has to be read before ReissueHandle replaces it, or the table would have no
    // key for existing references.
    const Handle old = GetHandle();
    ReissueHandle();
    remap.Add(old, GetHandle());
    for (auto& c : components_) {
        if (c.get() == transform_) continue;
        const Handle oldC = c->GetHandle();
        ReissueComponentHandle(*c);
        remap.Add(oldC, c->GetHandle());
    }
    // Runs after all new handles are in the table, since a field may point to any of these
    // components. It also means the table is sorted once, at the first lookup. Handles not in the
    // table pass through unchanged.
    for (GameObject* go : tree) {
        for (auto& c : go->components_) c->Type().remap(*c, remap);
    }
}

void GameObject::ReissueComponentHandle(Component& c) { c.ReissueHandle(); }

// ---------------------------------------------------------------------------------------

void Destroy(GameObject* object, float delay) {
    if (!object) return;
    World& w = World::Current();
    if (delay > 0.0f) {
        // Stores a reference rather than a pointer, so the entry reads null if the object goes
        // earlier. At game time 10 with a delay of 2.5, it falls due at 12.5.
        w.delayedDestroys_.push_back({Ref<GameObject>(object), Time::time() + delay});
        return;
    }
    w.QueueDestroy(*object);
}

void Destroy(Component* component) {
    if (!component) return;
    // Other code dereferences transform_ without a check, so an object must keep its transform for
    // its whole life.
    if (!QX_ASSERT(dynamic_cast<Transform*>(component) == nullptr,
                   "a transform cannot be removed; destroy its object instead"))
        return;
    World::Current().QueueDestroy(*component);
}

void DestroyImmediate(GameObject* object) {
    if (!object) return;
    World::Current().DestroyNow(*object);
}

void DontDestroyOnLoad(GameObject& object) {
    Transform& root = object.transform().root();
    // A child is refused and stays where it is, as its ancestors would not move with it.
    if (&root != &object.transform()) {
        log::Warn("DontDestroyOnLoad only works for root objects; '{}' has a parent", object.name());
        return;
    }
    World::Current().scenes().MoveGameObjectToScene(object, World::Current().scenes().dontDestroyScene());
}

}  // namespace engine
