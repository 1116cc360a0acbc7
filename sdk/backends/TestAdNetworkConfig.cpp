/*
 * Turns JSON text into the test ad network's settings and works out which settings and format a
 * unit gets. Parse starts from the built-in defaults and replaces only values that pass a type and
 * range check, so one bad value does not spoil the rest. Format settings are merged while parsing,
 * but unit overrides are stored as given and laid over their format's settings at each For call.
 * LoadFile reads the file and hands its text to Parse.
 */
#include "sdk/backends/TestAdNetworkConfig.h"

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace OrloSDK {

namespace {

using nlohmann::json;

constexpr size_t kMaxFileBytes = 256 * 1024;

struct Reader {
    std::string_view source;

    void Warn(const std::string& where, std::string_view why) const {
        engine::log::Warn("{}: {}: {}; default used", source, where, why);
    }

    // An absent key gives nullopt silently; a wrong type or a value out of range gives nullopt
    // with a warning, so the caller keeps what it had. Both bounds are allowed: for fill, 0 and 1
    // pass and 1.5 does not. The prefix in where brings its own dot, so "formats.banner." and
    // "fill" are logged as "formats.banner.fill".
    template <typename T>
    std::optional<T> Number(const json& obj, const char* key, double lo, double hi, const std::string& where) const {
        const auto it = obj.find(key);
        if (it == obj.end()) return std::nullopt;
        if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < lo || it->get<double>() > hi) {
            Warn(where + key, "must be a number from " + std::to_string(lo) + " to " + std::to_string(hi));
            return std::nullopt;
        }
        return static_cast<T>(it->get<double>());
    }

    std::optional<bool> Bool(const json& obj, const char* key, const std::string& where) const {
        const auto it = obj.find(key);
        if (it == obj.end()) return std::nullopt;
        if (!it->is_boolean()) {
            Warn(where + key, "must be true or false");
            return std::nullopt;
        }
        return it->get<bool>();
    }

    void Text(const json& obj, const char* key, std::string& out, const std::string& where) const {
        const auto it = obj.find(key);
        if (it == obj.end()) return;
        if (!it->is_string()) {
            Warn(where + key, "must be a text");
            return;
        }
        out = it->get<std::string>();
    }

    TestAdUnitOverride Override(const json& j, const std::string& where) const {
        TestAdUnitOverride o;
        o.fill = Number<double>(j, "fill", 0.0, 1.0, where);
        o.latencySeconds = Number<float>(j, "latencySeconds", 0.0, 120.0, where);
        o.failLoad = Bool(j, "failLoad", where);
        o.failShow = Bool(j, "failShow", where);
        o.lengthSeconds = Number<float>(j, "lengthSeconds", 1.0, 600.0, where);
        o.closeAfterSeconds = Number<float>(j, "closeAfterSeconds", 0.0, 600.0, where);
        if (const auto it = j.find("format"); it != j.end()) {
            // A value that is not a text matches none of the names and ends in the same warning.
            const std::string f = it->is_string() ? it->get<std::string>() : std::string();
            if (f == "banner") o.format = TestAdFormat::Banner;
            else if (f == "interstitial") o.format = TestAdFormat::Interstitial;
            else if (f == "rewarded") o.format = TestAdFormat::Rewarded;
            else Warn(where + "format", "must be \"banner\", \"interstitial\" or \"rewarded\"");
        }
        return o;
    }
};

void Apply(const TestAdUnitOverride& o, TestAdUnitSettings& s) {
    if (o.fill) s.fill = *o.fill;
    if (o.latencySeconds) s.latencySeconds = *o.latencySeconds;
    if (o.failLoad) s.failLoad = *o.failLoad;
    if (o.failShow) s.failShow = *o.failShow;
    if (o.lengthSeconds) s.lengthSeconds = *o.lengthSeconds;
    if (o.closeAfterSeconds) s.closeAfterSeconds = *o.closeAfterSeconds;
    // Needed even when only the length was overridden: a length cut to 10 s with closing at 15 s
    // gives closing at 10 s. The lowered value is stored, so if a format's closing time was cut to
    // 5 s here, a unit that raises only the length to 20 s still closes after 5 s.
    s.closeAfterSeconds = std::min(s.closeAfterSeconds, s.lengthSeconds);
}

}  // namespace

const char* ToString(TestAdFormat format) {
    switch (format) {
        case TestAdFormat::Banner: return "banner";
        case TestAdFormat::Interstitial: return "interstitial";
        case TestAdFormat::Rewarded: return "rewarded";
    }
    return "banner";
}

TestAdUnitSettings TestAdNetworkConfig::For(TestAdFormat format, std::string_view unitId) const {
    TestAdUnitSettings s = format == TestAdFormat::Banner ? banner
                           : format == TestAdFormat::Interstitial ? interstitial
                                                                   : rewarded;
    // s is a copy, so the unit's override leaves the shared format settings as they are.
    if (const auto it = units.find(unitId); it != units.end()) Apply(it->second, s);
    return s;
}

// An explicit format wins. Otherwise the id decides, ignoring case: "MainRewardedVideo" contains
// "reward" and gives Rewarded, and an id without it gives Interstitial. Banner can come only from
// an explicit format.
TestAdFormat TestAdNetworkConfig::PlacementFormat(std::string_view placementId) const {
    if (const auto it = units.find(placementId); it != units.end() && it->second.format) return *it->second.format;
    std::string lower(placementId);
    // The lambda takes an unsigned char because tolower is undefined for negative values, which a
    // plain char may hold for non-ASCII bytes.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find("reward") != std::string::npos ? TestAdFormat::Rewarded : TestAdFormat::Interstitial;
}

TestAdNetworkConfig TestAdNetworkConfig::Parse(std::string_view text, std::string_view sourceName) {
    TestAdNetworkConfig config;
    // With exceptions turned off, malformed text gives a discarded value instead of throwing. The
    // check below then covers both broken JSON and valid JSON whose top level is, say, an array.
    const json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        engine::log::Warn("{}: not a JSON object; the test ad network uses its defaults", sourceName);
        return config;
    }
    const Reader r{sourceName};
    if (const auto it = j.find("firstNetwork"); it != j.end() && it->is_object()) {
        if (auto v = r.Number<float>(*it, "initSeconds", -1.0, 120.0, "firstNetwork.")) config.firstInitSeconds = *v;
        r.Text(*it, "inspectorError", config.inspectorError, "firstNetwork.");
    }
    if (const auto it = j.find("secondNetwork"); it != j.end() && it->is_object()) {
        if (auto v = r.Number<float>(*it, "initSeconds", -1.0, 120.0, "secondNetwork.")) config.secondInitSeconds = *v;
        r.Text(*it, "initError", config.secondInitError, "secondNetwork.");
    }
    if (const auto it = j.find("formats"); it != j.end() && it->is_object()) {
        const std::pair<const char*, TestAdUnitSettings*> formats[] = {
            {"banner", &config.banner}, {"interstitial", &config.interstitial}, {"rewarded", &config.rewarded}};
        for (const auto& [name, settings] : formats) {
            const auto f = it->find(name);
            if (f == it->end()) continue;
            if (!f->is_object()) {
                r.Warn(std::string("formats.") + name, "must be an object");
                continue;
            }
            Apply(r.Override(*f, std::string("formats.") + name + "."), *settings);
        }
    }
    if (const auto it = j.find("units"); it != j.end()) {
        if (!it->is_object()) {
            r.Warn("units", "must be an object of unit ids");
        } else {
            for (const auto& [id, unit] : it->items()) {
                if (!unit.is_object()) {
                    r.Warn("units." + id, "must be an object; skipped");
                    continue;
                }
                // Kept unmerged, so a unit that sets only "fill" takes everything else from the
                // format For is asked about.
                config.units[id] = r.Override(unit, "units." + id + ".");
            }
        }
    }
    return config;
}

TestAdNetworkConfig TestAdNetworkConfig::LoadFile(const std::filesystem::path& file) {
    const auto text = engine::platform::AtomicFile::Read(file, kMaxFileBytes);
    // A failed read is no error for the caller: like broken JSON, it ends in a warning and a
    // default config.
    if (!text) {
        engine::log::Warn("{}: cannot be read; the test ad network uses its defaults", file.string());
        return {};
    }
    return Parse(*text, file.string());
}

}  // namespace OrloSDK
