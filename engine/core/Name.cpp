/*
 * Interns strings in one table: the map finds a name's id, and that id is the index of its text in
 * the deque.
 */
#include "engine/core/Name.h"

#include <deque>
#include <unordered_map>

namespace engine {

namespace {
struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

struct NameTable {
    std::unordered_map<std::string, uint32_t, StringHash, std::equal_to<>> ids;
    // Entry 0 is the empty name, so the first interned name gets id 1; a deque keeps NameText's
    // references valid as it grows.
    std::deque<std::string> texts{std::string()};
};

NameTable& Table() {
    static NameTable table;
    return table;
}
}  // namespace

NameId InternName(std::string_view name) {
    if (name.empty()) return {};
    NameTable& t = Table();
    if (auto it = t.ids.find(name); it != t.ids.end()) return NameId{it->second};
    const auto id = static_cast<uint32_t>(t.texts.size());
    t.texts.emplace_back(name);
    t.ids.emplace(std::string(name), id);
    return NameId{id};
}

const std::string& NameText(NameId id) {
    NameTable& t = Table();
    return id.value < t.texts.size() ? t.texts[id.value] : t.texts[0];
}

}  // namespace engine
