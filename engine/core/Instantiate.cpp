/*
 * Copies an object with its whole child tree in passes. CloneObject recursively builds the objects
 * and components while CloneJob records old-to-new handles; Instantiate then re-points references,
 * calls OnFieldsLoaded, and places and activates the root. The order matters, since a reference
 * may lead to an object that is copied later in the walk.
 */
#include "engine/core/Assert.h"
#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace engine {

namespace {

struct CloneJob {
    RefRemap remap;
    std::vector<Component*> made;
};

GameObject& CloneObject(const GameObject& src, Scene& scene, Transform* parent, CloneJob& job,
                        bool isRoot) {
    GameObject& dst = GameObject::Create(src.name(), &scene);
    // The root stays inactive until the whole tree is built, fields copied and references
    // re-pointed, so that Awake sees a finished copy.
    if (isRoot) dst.SetActive(false);
    dst.SetTag(src.tag());
    dst.SetLayer(src.layer());
    dst.SetStatic(src.isStatic());
    if (!isRoot) dst.SetActive(src.activeSelf());
    // Parented before any component is added, so components join an object already under the
    // inactive root.
    if (parent) dst.transform().SetParent(parent, false);
    const Transform& st = src.transform();
    dst.transform().SetLocalPosition(st.localPosition());
    dst.transform().SetLocalRotation(st.localRotation());
    dst.transform().SetLocalScale(st.localScale());
    job.remap.Add(src.GetHandle(), dst.GetHandle());
    job.remap.Add(st.GetHandle(), dst.transform().GetHandle());

    for (const auto& sc : src.components()) {
        if (sc.get() == &st) continue;
        const ComponentType& type = sc->Type();
        if (!type.create) {
            log::Warn("'{}' has a component of type {} that cannot be copied; skipped", src.name(),
                      type.name);
            continue;
        }
        Component& dc = dst.AddComponent(type);
        type.copy(dc, *sc);
        dc.SetEnabled(sc->enabled());
        job.remap.Add(sc->GetHandle(), dc.GetHandle());
        job.made.push_back(&dc);
    }
    for (Transform* child : st.children()) {
        CloneObject(child->gameObject(), scene, &dst.transform(), job, false);
    }
    return dst;
}

}  // namespace

GameObject* Instantiate(const GameObject& original, const Vec3* position, const Quat* rotation,
                        Transform* parent, Scene* scene) {
    World& world = World::Current();
    Scene& target = scene ? *scene
                    : parent ? *parent->gameObject().scene()
                             : world.scenes().activeScene();
    CloneJob job;
    // The parent is passed as null and attached later, so a parent inside the original's own tree
    // does not gain the copy while that tree is being walked.
    GameObject& root = CloneObject(original, target, nullptr, job, true);
    root.SetName(original.name() + "(Clone)");
    // All copies are remapped before the first OnFieldsLoaded, so no such call meets a copied
    // component that is not yet remapped.
    for (Component* c : job.made) c->Type().remap(*c, job.remap);
    for (Component* c : job.made) c->OnFieldsLoaded();

    if (parent) root.transform().SetParent(parent, false);
    // Applied after parenting, so an override acts on the root under its final parent.
    if (position) root.transform().SetPosition(*position);
    if (rotation) root.transform().SetRotation(*rotation);
    root.SetActive(original.activeSelf());
    return &root;
}

}  // namespace engine
