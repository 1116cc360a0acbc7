/*
 * Reads the surface table from JSON and answers lookups from fixed arrays indexed by event,
 * surface or layer. Load opens the file and hands the parsed value to FromJson, which starts from
 * a table of defaults and overwrites one part per key, leaving the impacts to ReadImpacts and
 * ReadEffect. A bad entry costs a warning and only its own part, so a usable table comes back in
 * any of these cases. The lookups check their ranges and fall back to empty results or the default
 * surface.
 */
#include "framework/effects/SurfaceTable.h"

#include "engine/content/Content.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

namespace framework {

namespace {
// Keys such as "#note" are comments: they are skipped without a warning at every level of the
// table.
bool IsComment(const std::string& key) { return !key.empty() && key[0] == '#'; }
// Shared empty results: the lookups return references, so a value outside the lists needs an
// object that outlives the call.
const ImpactEffect kNoEffect{};
const std::vector<std::string> kNoClips{};
}  // namespace

// Counts the warning twice, for this table and for the content as a whole. A null value is printed
// as "(none)", for problems with the file itself.
void SurfaceTable::Warn(std::string_view file, std::string_view key, const engine::Json* value, std::string_view why) {
    ++warnings_;
    engine::Content::CountWarning();
    engine::log::Warn("{}: {} = {}: {}", file, key, value ? engine::json::Brief(*value) : "(none)", why);
}

SurfaceTable SurfaceTable::Load(const std::filesystem::path& file) {
    SurfaceTable table;
    std::error_code ec;
    // The error_code form does not throw; a path that cannot be examined counts as missing.
    if (!std::filesystem::exists(file, ec)) {
        table.Warn(file.string(), "(file)", nullptr, "no surface table; impacts show nothing");
        return table;
    }
    auto j = engine::Content::ReadJson(file, 1u << 20);
    if (!j) {
        table.Warn(file.string(), "(file)", nullptr, "unreadable surface table; impacts show nothing");
        return table;
    }
    return FromJson(*j, file.string());
}

SurfaceTable SurfaceTable::FromJson(const engine::Json& j, std::string_view file) {
    SurfaceTable t;
    if (!j.is_object()) {
        t.Warn(file, "(root)", &j, "the table must be a JSON object; empty table used");
        return t;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const engine::Json& v = it.value();
        if (IsComment(key)) continue;
        if (key == "defaultSurface") {
            // The type is tested first because get<std::string>() throws on anything but a string.
            auto s = v.is_string() ? ParseSurface(v.get<std::string>()) : std::nullopt;
            if (s) {
                t.defaultSurface = *s;
            } else {
                t.Warn(file, key, &v, "not a surface; Stone used");
            }
        } else if (key == "maxDecals") {
            // Checked as long long before it is narrowed: 4294967360 is refused here, while cut to
            // 32 bits it would pass as 64. A value written as 64.0 is refused too, as it is not an
            // integer in JSON.
            if (v.is_number_integer() && v.get<long long>() >= 0 && v.get<long long>() <= 1024) {
                t.maxDecals = v.get<int>();
            } else {
                t.Warn(file, key, &v, "must be a whole number 0-1024; default kept");
            }
        } else if (key == "decalOffset") {
            // Whole numbers are accepted here as well, so 0 puts decals right on the surface.
            if (v.is_number() && v.get<double>() >= 0.0 && v.get<double>() <= 0.1) {
                t.decalOffset = v.get<float>();
            } else {
                t.Warn(file, key, &v, "must be a number 0-0.1 (metres); default kept");
            }
        } else if (key == "layerSurfaces") {
            if (!v.is_object()) {
                t.Warn(file, key, &v, "must map layer names to surfaces; ignored");
                continue;
            }
            for (auto l = v.begin(); l != v.end(); ++l) {
                if (IsComment(l.key())) continue;
                const std::string lk = key + "." + l.key();
                const int layer = engine::Layers::NameToLayer(l.key());
                auto s = l.value().is_string() ? ParseSurface(l.value().get<std::string>()) : std::nullopt;
                // The layer is tested before the surface, so an entry wrong in both gets one
                // warning. Passing the test also keeps the index inside the 32 entries of
                // layerSurface_.
                if (layer < 0 || layer > 31) {
                    t.Warn(file, lk, &l.value(), "no layer has this name; ignored");
                } else if (!s) {
                    t.Warn(file, lk, &l.value(), "not a surface; ignored");
                } else {
                    // Stored as the enum's number, Flesh as 5 for example; -1 remains the mark of
                    // a layer without an entry.
                    t.layerSurface_[static_cast<size_t>(layer)] = static_cast<int8_t>(*s);
                }
            }
        } else if (key == "impacts") {
            t.ReadImpacts(v, file);
        } else if (key == "footsteps") {
            if (!v.is_object()) {
                t.Warn(file, key, &v, "must map surfaces to lists of clip names; ignored");
                continue;
            }
            for (auto f = v.begin(); f != v.end(); ++f) {
                if (IsComment(f.key())) continue;
                const std::string fk = key + "." + f.key();
                auto s = ParseSurface(f.key());
                if (!s) {
                    t.Warn(file, fk, &f.value(), "not a surface; ignored");
                    continue;
                }
                if (!f.value().is_array()) {
                    t.Warn(file, fk, &f.value(), "must be a list of clip names; ignored");
                    continue;
                }
                auto& clips = t.footsteps_[static_cast<size_t>(*s)];
                for (const engine::Json& c : f.value()) {
                    // A bad element drops only itself: ["a", 3, "b"] gives two clips and one
                    // warning.
                    if (c.is_string() && !c.get<std::string>().empty()) {
                        clips.push_back(c.get<std::string>());
                    } else {
                        t.Warn(file, fk, &c, "not a clip name; skipped");
                    }
                }
            }
        } else {
            t.Warn(file, key, &v, "unknown key; ignored");
        }
    }
    return t;
}

// Fills one row of cells per impact event. Surfaces are read first and "Default" is spread over
// the rest afterwards, so its position among the keys does not matter.
void SurfaceTable::ReadImpacts(const engine::Json& j, std::string_view file) {
    if (!j.is_object()) {
        Warn(file, "impacts", &j, "must map impact events to surfaces; ignored");
        return;
    }
    for (auto e = j.begin(); e != j.end(); ++e) {
        if (IsComment(e.key())) continue;
        const std::string ek = "impacts." + e.key();
        auto event = ParseImpactEvent(e.key());
        if (!event) {
            Warn(file, ek, &e.value(), "not an impact event (Bullet, Rocket, EnemyBullet); ignored");
            continue;
        }
        if (!e.value().is_object()) {
            Warn(file, ek, &e.value(), "must map surfaces to effects; ignored");
            continue;
        }
        auto& row = cells_[static_cast<size_t>(*event)];
        // Marks the surfaces that got an entry of their own. Emptiness of the cell could not tell
        // this, since an entry may leave every name empty on purpose.
        std::array<bool, kSurfaceCount> listed{};
        ImpactEffect fallback;
        bool hasFallback = false;
        for (auto s = e.value().begin(); s != e.value().end(); ++s) {
            if (IsComment(s.key())) continue;
            const std::string sk = ek + "." + s.key();
            if (s.key() == "Default") {
                hasFallback = ReadEffect(s.value(), file, sk, fallback);
                continue;
            }
            auto surface = ParseSurface(s.key());
            if (!surface) {
                Warn(file, sk, &s.value(), "not a surface; ignored");
                continue;
            }
            ImpactEffect effect;
            // An entry that is not an object stays unlisted and so receives the default, whereas
            // {} counts as listed and shows nothing.
            if (ReadEffect(s.value(), file, sk, effect)) {
                row[static_cast<size_t>(*surface)] = std::move(effect);
                listed[static_cast<size_t>(*surface)] = true;
            }
        }
        // The default replaces whole cells and is not merged by field. If only Sand is listed, the
        // other five surfaces get the default, and a Sand entry without a sound stays silent.
        if (hasFallback) {
            for (size_t i = 0; i < row.size(); ++i) {
                if (!listed[i]) row[i] = fallback;
            }
        }
    }
}

// Returns false only when the value is not an object. Unknown keys and wrong types inside it are
// warned about, but the entry still counts, with those names left empty.
bool SurfaceTable::ReadEffect(const engine::Json& j, std::string_view file, const std::string& key, ImpactEffect& out) {
    if (!j.is_object()) {
        Warn(file, key, &j, "must be an object with effect, sound and decal; ignored");
        return false;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        // Picks the member that the key fills; null means the key is a comment or unknown.
        std::string* target = k == "effect" ? &out.effect : k == "sound" ? &out.sound : k == "decal" ? &out.decal : nullptr;
        if (!target) {
            if (!IsComment(k)) Warn(file, key + "." + k, &it.value(), "unknown key; ignored");
            continue;
        }
        if (it.value().is_string()) {
            *target = it.value().get<std::string>();
        } else if (!it.value().is_null()) {
            // An explicit null is accepted without a warning as another way to write "none".
            Warn(file, key + "." + k, &it.value(), "must be a name; left empty");
        }
    }
    return true;
}

// The reference points into this table, so it holds only while the table lives and is not
// replaced.
const ImpactEffect& SurfaceTable::Find(ImpactEvent event, Surface surface) const {
    if (event >= ImpactEvent::Count || surface >= Surface::Count) return kNoEffect;
    return cells_[static_cast<size_t>(event)][static_cast<size_t>(surface)];
}

Surface SurfaceTable::SurfaceOfLayer(int layer) const {
    if (layer < 0 || layer > 31) return defaultSurface;
    const int8_t s = layerSurface_[static_cast<size_t>(layer)];
    // The default is applied at lookup rather than stored per layer, so it follows defaultSurface
    // whatever order the keys were read in.
    return s < 0 ? defaultSurface : static_cast<Surface>(s);
}

// An empty list has two causes: a surface outside the enum, or one for which the table gave no
// usable clips.
const std::vector<std::string>& SurfaceTable::Footsteps(Surface surface) const {
    if (surface >= Surface::Count) return kNoClips;
    return footsteps_[static_cast<size_t>(surface)];
}

}  // namespace framework
