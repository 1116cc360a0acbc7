/*
 * Loads each template on first request and afterwards hands out the same root object from a cache
 * keyed by name. Get checks the cache, then the name and the file, and then runs an ObjectBuilder
 * on the world's template scene. A second list holds the names under construction, which stops a
 * template from nesting inside itself. Failed loads are not cached, so the next request tries
 * again.
 */
#include "engine/content/Templates.h"

#include "engine/content/Content.h"
#include "engine/content/ObjectBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace engine {

namespace {
std::map<std::string, Ref<GameObject>, std::less<>>& Cache() {
    static std::map<std::string, Ref<GameObject>, std::less<>> cache;
    return cache;
}

// Templates being built right now: one that holds itself as a child, directly or through
// others, would build forever.
std::vector<std::string>& Building() {
    static std::vector<std::string> building;
    return building;
}

// With no slashes and no "..", the name cannot lead out of the templates folder: "Crate.v2"
// passes, "a..b" does not.
bool IsSafeName(std::string_view name) {
    if (name.empty() || name.size() > 128) return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '_' || c == '-' || c == ' ' || c == '.';
        if (!ok) return false;
    }
    return name.find("..") == std::string_view::npos;
}
}  // namespace

bool Templates::Exists(std::string_view name) {
    return IsSafeName(name) && std::filesystem::exists(Content::Path("templates/" + std::string(name) + ".json"));
}

GameObject* Templates::Get(std::string_view name) {
    auto& cache = Cache();
    if (auto it = cache.find(name); it != cache.end()) {
        if (GameObject* go = it->second.Get()) return go;
        cache.erase(it);  // from an earlier world
    }
    if (!IsSafeName(name)) {
        log::Warn("template name '{}' is not a plain name; not loaded", name);
        Content::CountWarning();
        return nullptr;
    }
    const auto file = Content::Path("templates/" + std::string(name) + ".json");
    if (!std::filesystem::exists(file)) {
        log::Warn("{}: no such template", file.string());
        Content::CountWarning();
        return nullptr;
    }
    auto& building = Building();
    // If A holds B and B holds A, the list is A, B when A is asked for again, and that inner
    // request gets null.
    if (std::find(building.begin(), building.end(), name) != building.end()) {
        log::Warn("{}: the template holds itself as a child; that copy is left out", file.string());
        Content::CountWarning();
        return nullptr;
    }
    auto j = Content::ReadJson(file);
    if (!j) return nullptr;
    ObjectBuilder builder("templates/" + std::string(name) + ".json",
                          World::Current().scenes().templateScene(), true);
    building.emplace_back(name);
    // Takes the name off on every way out, including the early return below and exceptions. Nested
    // loads end before outer ones, so the last name is this one.
    struct Done {
        std::vector<std::string>& list;
        ~Done() { list.pop_back(); }
    } done{building};
    GameObject* root = builder.Build(*j, nullptr);
    if (!root) return nullptr;
    // Cached before its fields are set, so that a template may refer to itself.
    cache[std::string(name)] = root;
    builder.Finish();
    return root;
}

void Templates::Clear() { Cache().clear(); }

}  // namespace engine
