/*
 * Loads a scene in two stages: Parse reads and checks the JSON without touching a Scene, and Build
 * turns its entries into objects a few at a time over repeated calls. The stages share the parsed
 * document through a type-erased pointer, and the ObjectBuilder of each scene in progress is kept
 * between calls. The entries' fields are set after the last entry has been handled, so references
 * can cross from one call's objects to another's.
 */
#include "engine/content/JsonSceneLoader.h"

#include "engine/content/Content.h"
#include "engine/content/ObjectBuilder.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

#include <nlohmann/json.hpp>

namespace engine {

namespace {
bool IsSafeSceneName(std::string_view name) {
    if (name.empty() || name.size() > 64) return false;
    for (char c : name) {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'))
            return false;
    }
    return true;
}

struct ParsedScene {
    std::string file;
    Json doc;
    // Points into doc above, so it is taken only after doc has been moved into its final place.
    const Json* objects = nullptr;
};
}  // namespace

JsonSceneLoader::JsonSceneLoader() = default;
JsonSceneLoader::~JsonSceneLoader() = default;

bool JsonSceneLoader::Exists(std::string_view name) {
    return IsSafeSceneName(name) && std::filesystem::exists(Content::Path("scenes/" + std::string(name) + ".json"));
}

std::shared_ptr<const void> JsonSceneLoader::Parse(const std::string& name) {
    if (!IsSafeSceneName(name)) {
        log::Warn("scene name '{}' is not a plain name; not loaded", name);
        return nullptr;
    }
    auto parsed = std::make_shared<ParsedScene>();
    parsed->file = "scenes/" + name + ".json";
    auto j = Content::ReadJson(Content::Path(parsed->file));
    if (!j) return nullptr;
    parsed->doc = std::move(*j);
    const Json* objects = json::Member(parsed->doc, "objects");
    if (!objects || !objects->is_array()) {
        log::Warn("{}: a scene needs an \"objects\" list", parsed->file);
        Content::CountWarning();
        return nullptr;
    }
    for (auto it = parsed->doc.begin(); it != parsed->doc.end(); ++it) {
        const std::string& k = it.key();
        if (k != "name" && k != "objects" && (k.empty() || k[0] != '#')) {
            log::Warn("{}: unknown key '{}'; ignored", parsed->file, k);
            Content::CountWarning();
        }
    }
    parsed->objects = objects;
    return parsed;
}

// The caller keeps parsedAny alive and passes the same cursor until 1 comes back, because the
// builder holds pointers into the document. The budget counts top-level entries, each built with
// its whole tree: 250 entries at a budget of 100 return 0.4, 0.8 and then 1.
float JsonSceneLoader::Build(const std::shared_ptr<const void>& parsedAny, Scene& scene, size_t& cursor,
                             int budget) {
    const auto* parsed = static_cast<const ParsedScene*>(parsedAny.get());
    auto& builder = builders_[&scene];
    if (!builder) builder = std::make_unique<ObjectBuilder>(parsed->file, scene, false);
    const size_t total = parsed->objects->size();
    for (int n = 0; n < budget && cursor < total; ++n, ++cursor) {
        builder->Build((*parsed->objects)[cursor], nullptr);
    }
    if (cursor < total) return static_cast<float>(cursor) / static_cast<float>(total);
    builder->Finish();
    builders_.erase(&scene);
    return 1.0f;
}

}  // namespace engine
