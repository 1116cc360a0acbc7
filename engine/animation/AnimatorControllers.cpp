/*
 * Keeps a process-wide map from name to controller and fills it on demand from a folder of JSON
 * files. Find answers from the map first, goes to disk for a name it does not know yet, and stores
 * the outcome either way. LoadAll runs the same lookup over a listing of the folder, and SetFolder
 * drops what came from the old one.
 */
#include "engine/animation/AnimatorControllers.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <map>
#include <string>
#include <system_error>
#include <vector>

namespace engine {

namespace {

struct Entry {
    std::shared_ptr<const AnimatorController> controller;  // null: the lookup failed
    // Set by Find for failed lookups too, so a name missing from the old folder is tried again
    // after SetFolder.
    bool fromFile = false;
};

struct Library {
    std::filesystem::path folder;
    std::map<std::string, Entry, std::less<>> entries;
};

Library& Lib() {
    static Library lib;
    return lib;
}

bool IsPlainName(std::string_view name) {
    // A controller name is a file name inside the folder, never a path out of it.
    if (name.empty() || name == "." || name == "..") return false;
    // Both separators are refused on every platform, and a NUL because the system would end the
    // path there, before the ".json".
    return std::none_of(name.begin(), name.end(), [](char c) { return c == '/' || c == '\\' || c == '\0'; });
}

}  // namespace

void AnimatorControllers::SetFolder(const std::filesystem::path& folder) {
    Library& lib = Lib();
    lib.folder = folder;
    std::erase_if(lib.entries, [](const auto& kv) { return kv.second.fromFile; });
}

std::shared_ptr<const AnimatorController> AnimatorControllers::Find(std::string_view name) {
    Library& lib = Lib();
    if (auto it = lib.entries.find(name); it != lib.entries.end()) return it->second.controller;
    std::shared_ptr<const AnimatorController> controller;
    if (!IsPlainName(name)) {
        log::Warn("animator controller name '{}' is not a plain name; no controller", name);
    } else if (lib.folder.empty()) {
        log::Warn("no animator controller '{}' (none added and no controller folder set)", name);
    } else {
        // Appending keeps dots in the name: "boss.v2" reads boss.v2.json, where replace_extension
        // would give boss.json.
        const std::filesystem::path file = lib.folder / (std::string(name) + ".json");
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) {
            log::Warn("no animator controller '{}' ({} does not exist)", name, file.string());
        } else {
            controller = AnimatorController::LoadFile(file);
            if (controller && controller->name != name) {
                // The file name is what animators use; a differing inner name would never be found.
                auto renamed = std::make_shared<AnimatorController>(*controller);
                log::Warn("{}: controller named '{}' inside; known as '{}'", file.string(), controller->name, name);
                renamed->name = std::string(name);
                controller = std::move(renamed);
            }
        }
    }
    // A null is stored as well, so a file created after a failed lookup stays unseen until
    // SetFolder or Clear.
    lib.entries.emplace(std::string(name), Entry{controller, true});
    return controller;
}

void AnimatorControllers::Add(std::shared_ptr<const AnimatorController> controller) {
    if (!controller) return;
    Lib().entries.insert_or_assign(controller->name, Entry{std::move(controller), false});
}

int AnimatorControllers::LoadAll() {
    Library& lib = Lib();
    if (lib.folder.empty()) return 0;
    std::error_code ec;
    std::vector<std::string> names;
    // The error_code forms keep a failed listing from throwing; names gathered before the failure
    // are still loaded.
    for (std::filesystem::directory_iterator it(lib.folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().extension() == ".json") names.push_back(it->path().stem().string());
    }
    if (ec) log::Warn("{}: cannot list animator controllers: {}", lib.folder.string(), ec.message());
    // Directory order is unspecified; sorting gives the same load and warning order on each run.
    std::sort(names.begin(), names.end());
    int loaded = 0;
    // Names already in the map count too, though their files are not read again.
    for (const std::string& n : names) loaded += Find(n) ? 1 : 0;
    return loaded;
}

void AnimatorControllers::Clear() {
    Library& lib = Lib();
    lib.entries.clear();
    lib.folder.clear();
}

}  // namespace engine
