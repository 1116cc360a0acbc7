#pragma once
// Templates (prefabs): object trees in content/templates/<Name>.json, loaded once into the
// unloaded template scene and copied with Instantiate.

#include <string_view>

namespace engine {

class GameObject;

class Templates {
public:
    /// The root of a template, loading it on first use; null (and a warning) when it is missing.
    static GameObject* Get(std::string_view name);
    /// True when content/templates/<name>.json exists.
    static bool Exists(std::string_view name);
    /// Forgets loaded templates (their objects go with the world).
    static void Clear();
};

}  // namespace engine
