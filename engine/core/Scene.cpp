/*
 * Owns a scene's objects in one flat, unordered vector; roots are found by their lack of a parent.
 * Each object remembers its slot in that vector, which Adopt sets and Release uses to take it out
 * without a search. Activation and destruction run callbacks that may change the vector, so both
 * work from a list of handles taken beforehand.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

Scene::Scene(std::string_view name, bool loaded) : name_(name), loaded_(loaded) {
    objects_.reserve(256);
}

Scene::~Scene() {
    // Normally emptied by DestroyAll; objects left here are deleted without callbacks.
    while (!objects_.empty()) objects_.pop_back();
}

void Scene::GetRootGameObjects(std::vector<GameObject*>& out) const {
    for (const auto& go : objects_) {
        if (!go->transform().parent()) out.push_back(go.get());
    }
}

GameObject* Scene::FindRoot(std::string_view name) const {
    for (const auto& go : objects_) {
        if (!go->transform().parent() && go->name() == name) return go.get();
    }
    return nullptr;
}

void Scene::SetLoaded() {
    if (loaded_) return;
    loaded_ = true;
    std::vector<GameObject*> roots;
    GetRootGameObjects(roots);
    // A callback of one root may destroy another; its Ref then reads null and is skipped, where a
    // raw pointer would dangle.
    std::vector<Ref<GameObject>> refs(roots.begin(), roots.end());
    for (const Ref<GameObject>& r : refs) {
        if (GameObject* go = r.Get()) go->RefreshActive();
    }
}

void Scene::DestroyAll() {
    std::vector<GameObject*> roots;
    GetRootGameObjects(roots);
    std::vector<Ref<GameObject>> refs(roots.begin(), roots.end());
    World& world = World::Current();
    for (const Ref<GameObject>& r : refs) {
        if (GameObject* go = r.Get()) world.DestroyNow(*go);
    }
    // Objects created by OnDestroy callbacks into this scene go too.
    while (!objects_.empty()) {
        // The last object may be a child, so destruction starts from the root of its tree.
        GameObject* go = objects_.back().get();
        world.DestroyNow(go->transform().root().gameObject());
    }
}

void Scene::Adopt(std::unique_ptr<GameObject> object) {
    object->scene_ = this;
    object->sceneSlot_ = objects_.size();
    objects_.push_back(std::move(object));
}

std::unique_ptr<GameObject> Scene::Release(GameObject& object) {
    const size_t slot = object.sceneSlot_;
    // An object this scene does not hold at that slot yields null and changes nothing.
    if (slot >= objects_.size() || objects_[slot].get() != &object) return nullptr;
    std::unique_ptr<GameObject> owned = std::move(objects_[slot]);
    // The last object fills the gap and takes over its slot: releasing slot 1 of 4 moves the
    // object from slot 3 to 1. This keeps removal constant-time but changes the order of objects_.
    if (slot + 1 != objects_.size()) {
        objects_[slot] = std::move(objects_.back());
        objects_[slot]->sceneSlot_ = slot;
    }
    objects_.pop_back();
    owned->scene_ = nullptr;
    return owned;
}

}  // namespace engine
