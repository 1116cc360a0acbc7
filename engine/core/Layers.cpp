/*
 * Holds one process-wide table of 32 layer names and, for each layer, a 32-bit mask of the layers
 * it collides with. Load resets the table and then lays the file's entries over it, names first,
 * because the collision pairs are looked up by name. Lookups answer an unknown name or number with
 * -1, an empty string or an empty mask. The table has no lock of its own.
 */
#include "engine/core/Layers.h"

#include "engine/core/Assert.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <array>
#include <fstream>
#include <iterator>

namespace engine {

namespace {
// Bit b of collides[a] always equals bit a of collides[b]; SetCollision writes both sides to keep
// it so.
struct LayerTable {
    std::array<std::string, 32> names;
    std::array<uint32_t, 32> collides;

    LayerTable() { Reset(); }
    void Reset() {
        // Slots not named below, such as 3 and 6 to 31, stay empty, which means unnamed.
        names = {};
        names[0] = "Default";
        names[1] = "TransparentFX";
        names[2] = "Ignore Raycast";
        names[4] = "Water";
        names[5] = "UI";
        collides.fill(0xFFFFFFFFu);
    }
};

LayerTable& Table() {
    static LayerTable table;
    return table;
}
}  // namespace

void Layers::Reset() { Table().Reset(); }

bool Layers::Load(const std::filesystem::path& file) {
    LayerTable& t = Table();
    // Resetting before the file is opened means each early return leaves the built-in table, not
    // one from a previous Load.
    t.Reset();
    std::ifstream in(file);
    if (!in) {
        log::Warn("{}: cannot read the layer table; built-in layer names used", file.string());
        return false;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // This preset text is for JSON that parses but is not an object; Parse overwrites it only when
    // it fails.
    std::string why = "not a JSON object";
    const std::optional<nlohmann::json> parsed = json::Parse(text, &why);
    if (!parsed || !parsed->is_object()) {
        log::Warn("{}: {}; built-in layer names used", file.string(), why);
        return false;
    }
    const nlohmann::json& j = *parsed;
    if (auto it = j.find("layers"); it != j.end() && it->is_object()) {
        for (auto e = it->begin(); e != it->end(); ++e) {
            int index = -1;
            try {
                // std::stoi throws on a key that is no number or is too large; index then stays -1
                // and the entry is rejected below.
                index = std::stoi(e.key());
            } catch (...) {
            }
            if (index < 0 || index > 31 || !e.value().is_string()) {
                log::Warn("{}: layers.{} = {}: not a layer 0-31 with a name; ignored", file.string(),
                          e.key(), e.value().dump());
                continue;
            }
            // Replaces only the listed slot; the others keep their built-in names.
            t.names[index] = e.value().get<std::string>();
        }
    }
    if (auto it = j.find("ignoreCollisions"); it != j.end() && it->is_array()) {
        for (const auto& pair : *it) {
            if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) {
                log::Warn("{}: ignoreCollisions entry {}: expected two layer names; ignored",
                          file.string(), pair.dump());
                continue;
            }
            const int a = NameToLayer(pair[0].get<std::string>());
            const int b = NameToLayer(pair[1].get<std::string>());
            if (a < 0 || b < 0) {
                log::Warn("{}: ignoreCollisions entry {}: unknown layer; ignored", file.string(), pair.dump());
                continue;
            }
            SetCollision(a, b, false);
        }
    }
    return true;
}

int Layers::NameToLayer(std::string_view name) {
    const LayerTable& t = Table();
    // Without this check an empty name would match the first unnamed slot.
    if (name.empty()) return -1;
    for (int i = 0; i < 32; ++i) {
        // When two layers share a name, the lowest number wins.
        if (t.names[i] == name) return i;
    }
    return -1;
}

const std::string& Layers::LayerToName(int layer) {
    // Static, so that the returned reference stays valid after the call.
    static const std::string empty;
    return layer >= 0 && layer < 32 ? Table().names[layer] : empty;
}

LayerMask Layers::GetMask(std::initializer_list<std::string_view> names) {
    LayerMask m;
    for (std::string_view n : names) {
        const int layer = NameToLayer(n);
        if (layer < 0) {
            log::Warn("layer mask: no layer is named '{}'", n);
            continue;
        }
        // Water (4) and UI (5) give 16 | 32 = 48.
        m.value |= 1u << layer;
    }
    return m;
}

bool Layers::Collide(int a, int b) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (Table().collides[a] >> b) & 1u;
}

void Layers::SetCollision(int a, int b, bool collide) {
    if (!QX_ASSERT(a >= 0 && a < 32 && b >= 0 && b < 32, "layers are 0 to 31")) return;
    LayerTable& t = Table();
    if (collide) {
        t.collides[a] |= 1u << b;
        t.collides[b] |= 1u << a;
    } else {
        // From a full table, separating 4 and 5 leaves 0xFFFFFFDF for layer 4 and 0xFFFFFFEF for
        // layer 5.
        t.collides[a] &= ~(1u << b);
        t.collides[b] &= ~(1u << a);
    }
}

LayerMask Layers::CollisionMask(int layer) {
    return layer >= 0 && layer < 32 ? LayerMask{Table().collides[layer]} : LayerMask{};
}

}  // namespace engine
