/*
 * Turns a JSON file into arrays that tell what an impact on a surface produces, which surface a
 * layer has and which footstep clips a surface offers. Load hands the parsed document to FromJson,
 * which reads it into a File of optional parts, and Take then resolves the names in it to array
 * indices. The lookups afterwards only index arrays, with a default or empty answer for values out
 * of range. Bad input is skipped and counted as warnings, so the caller gets a usable table either
 * way.
 */
#include "framework/effects/SurfaceTable.h"

#include "engine/content/ConfigFile.h"
#include "engine/content/Content.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"


namespace framework {

namespace {
// Find and Footsteps return references, so their empty answers must be objects that outlive the
// call.
const ImpactEffect kNoEffect{};
const std::vector<std::string> kNoClips{};
constexpr size_t kMaxFileBytes = 1u << 20;
}  // namespace

SurfaceTable SurfaceTable::Load(const std::filesystem::path& file) {
    std::error_code ec;
    // With an error code passed in, exists does not throw; a path that cannot be queried reads as
    // false and is handled like a missing file.
    if (!std::filesystem::exists(file, ec)) {
        engine::log::Warn("{}: no surface table; impacts show nothing", file.string());
        engine::Content::CountWarning();
        SurfaceTable table;
        table.warnings_ = 1;
        return table;
    }
    const auto j = engine::ConfigFile::ReadObject(file, kMaxFileBytes);
    if (!j) {
        engine::Content::CountWarning();
        SurfaceTable table;
        table.warnings_ = 1;
        return table;
    }
    return FromJson(*j, file.string());
}

SurfaceTable SurfaceTable::FromJson(const engine::Json& j, std::string_view file) {
    SurfaceTable t;
    engine::LoadContext ctx;
    ctx.file = std::string(file);
    if (!engine::json::IsObject(j)) {
        ctx.Warn("(root)", &j, "the table must be a JSON object; empty table used");
    } else {
        File read;
        engine::ReadFields(j, read, ctx);
        t.Take(read, ctx);
    }
    t.warnings_ = ctx.warnings;
    // CountWarning takes no amount, so it is called once for each warning gathered in ctx.
    for (int i = 0; i < ctx.warnings; ++i) engine::Content::CountWarning();
    return t;
}

// The names the file's maps are keyed by are checked here: layers, impact events, surfaces.
void SurfaceTable::Take(const File& file, engine::LoadContext& ctx) {
    if (file.defaultSurface) defaultSurface = *file.defaultSurface;
    if (file.maxDecals) maxDecals = *file.maxDecals;
    if (file.decalOffset) decalOffset = *file.decalOffset;
    for (const auto& [name, surface] : file.layerSurfaces) {
        const int layer = engine::Layers::NameToLayer(name);
        // layerSurface_ has 32 slots, and a negative layer cast to size_t would become a huge
        // index.
        if (layer < 0 || layer > 31) {
            ctx.WarnText("layerSurfaces." + name, SurfaceName(surface), "no layer has this name; ignored");
            continue;
        }
        // Slots start at -1, which SurfaceOfLayer reads as "no entry"; a stored surface must
        // therefore stay non-negative as an int8_t.
        layerSurface_[static_cast<size_t>(layer)] = static_cast<int8_t>(surface);
    }
    for (const auto& [eventName, row] : file.impacts) {
        const auto event = ParseImpactEvent(eventName);
        if (!event) {
            ctx.WarnText("impacts." + eventName, "{...}", "not an impact event (Bullet, Rocket, EnemyBullet); ignored");
            continue;
        }
        auto& cells = cells_[static_cast<size_t>(*event)];
        // Records which surfaces the row names, because an empty cell alone cannot tell "not
        // listed" from "listed with no effect". A row with "Sand": {} keeps Sand silent even when
        // "Default" has a sound.
        std::array<bool, kSurfaceCount> listed{};
        for (const auto& [surfaceName, effect] : row) {
            // Not a surface name, so it is passed over without a warning. It is applied after this
            // loop, since the sorted map yields "Default" before "Sand", when the listed surfaces
            // are not yet known.
            if (surfaceName == "Default") continue;
            const auto surface = ParseSurface(surfaceName);
            if (!surface) {
                ctx.WarnText("impacts." + eventName + "." + surfaceName, "{...}", "not a surface; ignored");
                continue;
            }
            cells[static_cast<size_t>(*surface)] = effect;
            listed[static_cast<size_t>(*surface)] = true;
        }
        // "Default" serves the surfaces the row does not list.
        if (const auto fallback = row.find("Default"); fallback != row.end()) {
            for (size_t i = 0; i < cells.size(); ++i) {
                if (!listed[i]) cells[i] = fallback->second;
            }
        }
    }
    for (const auto& [surfaceName, clips] : file.footsteps) {
        const auto surface = ParseSurface(surfaceName);
        if (!surface) {
            ctx.WarnText("footsteps." + surfaceName, "[...]", "not a surface; ignored");
            continue;
        }
        auto& kept = footsteps_[static_cast<size_t>(*surface)];
        for (const std::string& clip : clips) {
            if (clip.empty()) {
                ctx.WarnText("footsteps." + surfaceName, "\"\"", "not a clip name; skipped");
                continue;
            }
            kept.push_back(clip);
        }
    }
}

const ImpactEffect& SurfaceTable::Find(ImpactEvent event, Surface surface) const {
    if (event >= ImpactEvent::Count || surface >= Surface::Count) return kNoEffect;
    return cells_[static_cast<size_t>(event)][static_cast<size_t>(surface)];
}

Surface SurfaceTable::SurfaceOfLayer(int layer) const {
    if (layer < 0 || layer > 31) return defaultSurface;
    const int8_t s = layerSurface_[static_cast<size_t>(layer)];
    return s < 0 ? defaultSurface : static_cast<Surface>(s);
}

const std::vector<std::string>& SurfaceTable::Footsteps(Surface surface) const {
    if (surface >= Surface::Count) return kNoClips;
    return footsteps_[static_cast<size_t>(surface)];
}

}  // namespace framework
