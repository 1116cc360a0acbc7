/*
 * Stores sprite sizes in one hash map shared by the whole program, keyed by its own copy of each
 * name, so a caller's string need not outlive the call.
 */
#include "engine/ui/Sprites.h"

#include "engine/core/Assert.h"

#include <string>
#include <unordered_map>

namespace engine::ui {

namespace {
// Together with std::equal_to<>, is_transparent lets find take a string_view without building a
// std::string.
struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
std::unordered_map<std::string, Vec2, NameHash, std::equal_to<>>& Table() {
    // Built on first use, so it is ready even for calls made during static initialisation.
    static std::unordered_map<std::string, Vec2, NameHash, std::equal_to<>> table;
    return table;
}
}  // namespace

void Sprites::Register(std::string_view name, Vec2 pixelSize) {
    // A refused call leaves any earlier size in place.
    if (!QX_ASSERT(!name.empty() && pixelSize.x > 0.0f && pixelSize.y > 0.0f,
                   "a sprite needs a name and a positive pixel size"))
        return;
    Table().insert_or_assign(std::string(name), pixelSize);
}

void Sprites::Unregister(std::string_view name) {
    if (auto it = Table().find(name); it != Table().end()) Table().erase(it);
}

std::optional<Vec2> Sprites::Size(std::string_view name) {
    auto it = Table().find(name);
    if (it == Table().end()) return std::nullopt;
    return it->second;
}

void Sprites::Clear() { Table().clear(); }

}  // namespace engine::ui
