#pragma once
// Scenes from content/scenes/<Name>.json:
//   { "name": "Dust2", "objects": [ <object>, ... ] }   (objects as in ObjectBuilder.h)

#include "engine/core/SceneManager.h"

#include <map>
#include <memory>

namespace engine {

class ObjectBuilder;

class JsonSceneLoader final : public SceneLoader {
public:
    JsonSceneLoader();
    ~JsonSceneLoader() override;

    std::shared_ptr<const void> Parse(const std::string& name) override;
    float Build(const std::shared_ptr<const void>& parsed, Scene& scene, size_t& cursor,
                int budget) override;

    /// True when content/scenes/<name>.json exists.
    static bool Exists(std::string_view name);

private:
    std::map<Scene*, std::unique_ptr<ObjectBuilder>> builders_;
};

}  // namespace engine
