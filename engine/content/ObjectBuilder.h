#pragma once
// Builds object trees from the JSON of scenes and templates:
//
//   { "name": "Crate", "tag": "Cover", "layer": "MapMod", "active": true, "static": true,
//     "position": [0, 1, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//     "components": [ { "type": "BoxCollider", "size": [2, 2, 2] } ],
//     "children": [ ... ] }
//
// An entry with "template": "Name" is a copy of that template; its other keys override the
// copy's name, placement and flags, and its "components" entries set fields of the copy's
// component of the same type (or add one). References to objects are paths of names: from
// the scene's root objects ("Player/Camera"), or from a template's root ("Muzzle", "" for the
// root itself). Objects are created first and fields set afterwards, so a reference may point
// forward in the file.

#include "engine/core/Fields.h"
#include "engine/core/Json.h"

#include <string>
#include <vector>

namespace engine {

class GameObject;
class Scene;
class Transform;

class ObjectBuilder {
public:
    /// `file` names the content file in warnings; `templateRoot` mode resolves paths from the
    /// first built root instead of the scene's roots.
    ObjectBuilder(std::string file, Scene& scene, bool templateMode);

    /// Creates the object (and its tree) described by `j` under `parent`; null when unusable.
    GameObject* Build(const Json& j, Transform* parent);
    /// Sets every collected field (resolving references) and calls OnFieldsLoaded.
    void Finish();
    /// Warnings logged so far.
    int warnings() const { return warnings_; }

private:
    struct PendingFields {
        Ref<Component> component;
        const Json* json;
        std::string objectPath;
    };

    /// Build with the path of the parent in warnings already known (children pass theirs down,
    /// so a deep tree is not walked again for every object).
    GameObject* BuildAt(const Json& j, Transform* parent, const std::string& parentPath);
    GameObject* BuildPlain(const Json& j, Transform* parent, const std::string& path);
    GameObject* BuildFromTemplate(const Json& j, const std::string& templateName, Transform* parent,
                                  const std::string& path);
    void ApplyObjectKeys(const Json& j, GameObject& go, const std::string& path, bool isInstance);
    void AddComponents(const Json& j, GameObject& go, const std::string& path, bool isInstance);
    GameObject* Resolve(std::string_view path) const;
    void Warn(const std::string& path, std::string_view key, const Json* value, std::string_view why);

    std::string file_;
    Scene& scene_;
    bool templateMode_;
    Ref<GameObject> templateRoot_;
    std::vector<PendingFields> pending_;
    std::vector<Ref<Component>> made_;
    int warnings_ = 0;
};

}  // namespace engine
