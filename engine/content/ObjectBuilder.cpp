/*
 * Turns JSON entries into live objects in two phases. Build recurses through an entry and its
 * children, creating each object plainly or as a template copy, applying its own keys and queueing
 * its components' JSON in pending_. Finish then loads the queued fields, looking up object paths
 * through Resolve and template names through Templates. The queue holds pointers into the caller's
 * JSON, so that document must stay alive and unchanged until Finish returns. Bad input is reported
 * through Warn and skipped, and the rest of the tree is still built.
 */
#include "engine/content/ObjectBuilder.h"

#include "engine/content/Content.h"
#include "engine/content/Templates.h"
#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace engine {

namespace {
constexpr const char* kObjectKeys[] = {"name",     "tag",   "layer", "active",     "static",
                                       "position", "rotation", "scale", "components", "children",
                                       "template"};

bool IsObjectKey(const std::string& k) {
    return std::find(std::begin(kObjectKeys), std::end(kObjectKeys), k) != std::end(kObjectKeys) ||
           (!k.empty() && k[0] == '#');
}
}  // namespace

ObjectBuilder::ObjectBuilder(std::string file, Scene& scene, bool templateMode)
    : file_(std::move(file)), scene_(scene), templateMode_(templateMode) {}

void ObjectBuilder::Warn(const std::string& path, std::string_view key, const Json* value,
                         std::string_view why) {
    ++warnings_;
    Content::CountWarning();
    log::Warn("{}: {}.{} = {}: {}", file_, path.empty() ? "(root)" : path, key,
              value ? json::Brief(*value) : "(none)", why);
}

GameObject* ObjectBuilder::Build(const Json& j, Transform* parent) {
    // Paths in warnings: names from the top of the file.
    std::string up;
    // Walks from the parent up to its root, putting each name in front: for a parent Camera under
    // Player, up is first "Camera" and then "Player/Camera".
    for (Transform* t = parent; t; t = t->parent()) up = t->gameObject().name() + (up.empty() ? "" : "/" + up);
    return BuildAt(j, parent, up);
}

GameObject* ObjectBuilder::BuildAt(const Json& j, Transform* parent, const std::string& parentPath) {
    if (!j.is_object()) {
        Warn(parentPath, "object", &j, "an object entry must be a JSON object; skipped");
        return nullptr;
    }
    const auto nameIt = j.find("name");
    const std::string name = nameIt != j.end() && nameIt->is_string() ? nameIt->get<std::string>() : "";
    // A missing or non-text name leaves the last part empty, so a nameless root has an empty path,
    // which Warn shows as "(root)".
    const std::string path = parent ? parentPath + "/" + name : name;
    GameObject* go = nullptr;
    if (auto it = j.find("template"); it != j.end()) {
        if (!it->is_string()) {
            Warn(path, "template", &*it, "must be a template name; skipped");
            return nullptr;
        }
        go = BuildFromTemplate(j, it->get<std::string>(), parent, path);
    } else {
        go = BuildPlain(j, parent, path);
    }
    // Only the first object without a parent becomes the root that Resolve starts from. Children
    // arrive here with a parent and so cannot take its place, although they are finished before
    // it.
    if (go && templateMode_ && !parent && !templateRoot_) templateRoot_ = go;
    return go;
}

GameObject* ObjectBuilder::BuildPlain(const Json& j, Transform* parent, const std::string& path) {
    std::string name = "GameObject";
    if (auto it = j.find("name"); it != j.end()) {
        if (it->is_string()) {
            name = it->get<std::string>();
        } else {
            Warn(path, "name", &*it, "must be text; \"GameObject\" used");
        }
    }
    GameObject& go = GameObject::Create(name, &scene_);
    // Parented before the placement keys are applied, since those set local values relative to
    // this parent.
    if (parent) go.transform().SetParent(parent, false);
    ApplyObjectKeys(j, go, path, false);
    AddComponents(j, go, path, false);
    if (auto it = j.find("children"); it != j.end()) {
        if (!it->is_array()) {
            Warn(path, "children", &*it, "must be a list of objects; ignored");
        } else {
            // Children come after the parent's own components, so pending_ lists a parent's fields
            // ahead of its children's. A child that cannot be built returns null, which is ignored
            // here, and its siblings still follow.
            for (const Json& child : *it) BuildAt(child, &go.transform(), path);
        }
    }
    return &go;
}

GameObject* ObjectBuilder::BuildFromTemplate(const Json& j, const std::string& templateName,
                                             Transform* parent, const std::string& path) {
    GameObject* original = Templates::Get(templateName);
    if (!original) {
        Warn(path, "template", &j["template"], "the template could not be made (see above); skipped");
        return nullptr;
    }
    // Get may load the template right here, using a builder of its own, so this builder's queue
    // and template root are not disturbed.
    GameObject* go = Instantiate(*original, nullptr, nullptr, parent, &scene_);
    // The copy starts with the template's name, which stays unless the entry has a text name for
    // ApplyObjectKeys to set.
    go->SetName(original->name());
    ApplyObjectKeys(j, *go, path, true);
    AddComponents(j, *go, path, true);
    if (auto it = j.find("children"); it != j.end() && it->is_array()) {
        // These children are added beside the ones copied from the template; they are not matched
        // to them by name.
        for (const Json& child : *it) BuildAt(child, &go->transform(), path);
    }
    return go;
}

void ObjectBuilder::ApplyObjectKeys(const Json& j, GameObject& go, const std::string& path, bool) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (!IsObjectKey(it.key())) Warn(path, it.key(), &it.value(), "unknown key; ignored");
    }
    if (auto it = j.find("name"); it != j.end() && it->is_string()) go.SetName(it->get<std::string>());
    if (auto it = j.find("tag"); it != j.end()) {
        if (it->is_string()) {
            go.SetTag(it->get<std::string>());
        } else {
            Warn(path, "tag", &*it, "must be text; ignored");
        }
    }
    if (auto it = j.find("layer"); it != j.end()) {
        // A value that is neither text nor a whole number leaves -1 here, which the range check
        // rejects. Numbers 0 to 31 are taken as they are.
        int layer = -1;
        if (it->is_string()) layer = Layers::NameToLayer(it->get<std::string>());
        if (it->is_number_integer()) layer = it->get<int>();
        if (layer < 0 || layer > 31) {
            Warn(path, "layer", &*it, "no such layer; Default used");
        } else {
            go.SetLayer(layer);
        }
    }
    if (auto it = j.find("active"); it != j.end()) {
        if (it->is_boolean()) {
            go.SetActive(it->get<bool>());
        } else {
            Warn(path, "active", &*it, "must be true or false; ignored");
        }
    }
    if (auto it = j.find("static"); it != j.end()) {
        if (it->is_boolean()) {
            go.SetStatic(it->get<bool>());
        } else {
            Warn(path, "static", &*it, "must be true or false; ignored");
        }
    }
    Transform& t = go.transform();
    if (auto it = j.find("position"); it != j.end()) {
        Vec3 p;
        if (detail::ReadScalar(*it, p)) {
            t.SetLocalPosition(p);
        } else {
            Warn(path, "position", &*it, "must be three numbers; ignored");
        }
    }
    if (auto it = j.find("rotation"); it != j.end()) {
        Quat q;
        if (detail::ReadScalar(*it, q)) {
            t.SetLocalRotation(q);
        } else {
            Warn(path, "rotation", &*it, "must be three Euler angles or a quaternion; ignored");
        }
    }
    if (auto it = j.find("scale"); it != j.end()) {
        Vec3 s;
        float uniform = 0;
        if (detail::ReadScalar(*it, s)) {
            // Three numbers are tried before one, so [1, 2, 1] scales each axis by itself while a
            // plain 2 becomes the same scale on all axes.
            t.SetLocalScale(s);
        } else if (detail::ReadScalar(*it, uniform)) {
            t.SetLocalScale(Vec3(uniform));
        } else {
            Warn(path, "scale", &*it, "must be one or three numbers; ignored");
        }
    }
}

void ObjectBuilder::AddComponents(const Json& j, GameObject& go, const std::string& path,
                                  bool isInstance) {
    auto it = j.find("components");
    if (it == j.end()) return;
    if (!it->is_array()) {
        Warn(path, "components", &*it, "must be a list; ignored");
        return;
    }
    for (const Json& cj : *it) {
        const Json* typeJson = cj.is_object() ? json::Member(cj, "type") : nullptr;
        if (!typeJson || !typeJson->is_string()) {
            Warn(path, "components", &cj, "a component needs a \"type\"; skipped");
            continue;
        }
        const std::string typeName = typeJson->get<std::string>();
        const ComponentType* type = ComponentType::Find(typeName);
        if (!type) {
            Warn(path, "type", typeJson, "no component has this type; skipped");
            continue;
        }
        Component* c = nullptr;
        // On a template copy an entry adjusts the first component of exactly this type, and adds
        // one only when there is none. Two entries of one type therefore both end on the same
        // component, whereas on a plain object they add two.
        if (isInstance) {
            for (const auto& existing : go.components()) {
                if (&existing->Type() == type) {
                    c = existing.get();
                    break;
                }
            }
        }
        if (!c) {
            // An object already has its transform, so an entry naming it addresses that one and
            // creates nothing.
            if (typeName == "Transform") {
                c = &go.transform();
            } else if (!type->create) {
                Warn(path, "type", typeJson, "this component cannot be created from content; skipped");
                continue;
            } else {
                c = &go.AddComponent(*type);
            }
        }
        if (auto en = cj.find("enabled"); en != cj.end()) {
            if (en->is_boolean()) {
                c->SetEnabled(en->get<bool>());
            } else {
                Warn(path, "enabled", &*en, "must be true or false; ignored");
            }
        }
        // Fields wait for Finish because they may refer to objects that are not built yet. The Ref
        // lets Finish notice a component destroyed in the meantime.
        pending_.push_back(PendingFields{Ref<Component>(c), &cj, path});
    }
}

GameObject* ObjectBuilder::Resolve(std::string_view path) const {
    if (templateMode_) {
        GameObject* root = templateRoot_.Get();
        if (!root) return nullptr;
        if (path.empty() || path == ".") return root;
        Transform* t = root->transform().Find(path);
        return t ? &t->gameObject() : nullptr;
    }
    const size_t slash = path.find('/');
    // For "Player/Camera" the slash is at 6: FindRoot gets "Player" and Find gets "Camera".
    // Without a slash, npos makes substr return the whole path, and the root itself is the answer.
    GameObject* root = scene_.FindRoot(path.substr(0, slash));
    if (!root || slash == std::string_view::npos) return root;
    Transform* t = root->transform().Find(path.substr(slash + 1));
    return t ? &t->gameObject() : nullptr;
}

// Runs in two passes so that OnFieldsLoaded, when called on one component, can already read the
// loaded fields of the others in this batch. Both queues end empty.
void ObjectBuilder::Finish() {
    for (const PendingFields& p : pending_) {
        Component* c = p.component.Get();
        if (!c) continue;
        LoadContext ctx;
        ctx.file = file_;
        ctx.objectPath = p.objectPath;
        ctx.component = c->Type().name;
        ctx.resolveObject = [this](std::string_view path) { return Resolve(path); };
        ctx.resolveTemplate = [](std::string_view name) { return Templates::Get(name); };
        // "enabled" is an object-level switch of every component, read above.
        Json fields = *p.json;
        // Erased from a copy, because the queued JSON is const and belongs to the caller.
        fields.erase("enabled");
        c->Type().load(*c, fields, ctx);
        // Warnings raised while loading come back in ctx and are carried into the same two
        // counters that Warn raises for its own.
        warnings_ += ctx.warnings;
        for (int i = 0; i < ctx.warnings; ++i) Content::CountWarning();
        made_.emplace_back(c);
    }
    pending_.clear();
    for (const Ref<Component>& r : made_) {
        // An earlier callback may have destroyed this component, so the Ref is checked again.
        if (Component* c = r.Get()) c->OnFieldsLoaded();
    }
    made_.clear();
}

}  // namespace engine
