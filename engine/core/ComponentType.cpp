/*
 * Keeps a name-to-record map that lets content find component classes by their short name. It
 * stores pointers and does not own the records, so a record has to stay alive until Unregister.
 */
#include "engine/core/ComponentType.h"

#include "engine/core/Assert.h"

#include <map>

namespace engine {

namespace {
std::map<std::string, const ComponentType*, std::less<>>& Types() {
    static std::map<std::string, const ComponentType*, std::less<>> types;
    return types;
}
}  // namespace

const ComponentType* ComponentType::Find(std::string_view name) {
    auto& types = Types();
    auto it = types.find(name);
    return it == types.end() ? nullptr : it->second;
}

bool ComponentType::Register(const ComponentType& type) {
    auto [it, inserted] = Types().emplace(type.name, &type);
    // Registering the same record twice returns false without an error; a different record under a
    // taken name also trips the assertion, and the first one stays.
    QX_ASSERT(inserted || it->second == &type, "two component classes share one name");
    return inserted;
}

void ComponentType::Unregister(const ComponentType& type) {
    auto& types = Types();
    auto it = types.find(type.name);
    // The pointer check keeps a refused duplicate from removing the record that holds its name.
    if (it != types.end() && it->second == &type) types.erase(it);
}

std::vector<const ComponentType*> ComponentType::All() {
    std::vector<const ComponentType*> all;
    for (const auto& [name, type] : Types()) all.push_back(type);
    return all;
}

namespace detail {
std::string_view UnqualifiedName(std::string_view name) {
    const size_t colon = name.rfind("::");
    return colon == std::string_view::npos ? name : name.substr(colon + 2);
}
std::string DottedName(std::string_view qualifiedName) {
    std::string out;
    for (size_t i = 0; i < qualifiedName.size(); ++i) {
        // Turns "OrloSDK::MyAds" into "OrloSDK.MyAds"; the extra step skips the second colon.
        if (qualifiedName.compare(i, 2, "::") == 0) {
            out += '.';
            ++i;
        } else {
            out += qualifiedName[i];
        }
    }
    return out;
}
}  // namespace detail

}  // namespace engine
