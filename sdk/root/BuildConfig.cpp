/*
 * Turns the JSON app table into a BuildConfig and holds the one the process uses. LoadFile reads
 * the text and hands it to Parse, which fills the general sections itself and lets Reader build
 * one AppRow per app. Reader's methods write into fields that already hold their defaults, so a
 * missing or malformed member costs just that member and the rest still loads. Install stores a
 * finished configuration, Current returns it and FindApp searches its rows.
 */
#include "sdk/root/BuildConfig.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace OrloSDK {

namespace {

using nlohmann::json;

// 262,144 bytes, the size limit LoadFile passes to the read.
constexpr std::size_t kMaxFileBytes = 256 * 1024;
// The position of a name is its Channel value, in both directions: ChannelName indexes this list
// and ParseChannel casts the index back. Keep the order and length in step with the enum.
constexpr std::string_view kChannelNames[] = {"GooglePlay", "CNiOS", "WDiOS", "a233", "HYKB", "TapTap", "MoMoYu"};

// Created on the first call, so code that asks early still gets a valid configuration with default
// values.
BuildConfig& Installed() {
    static BuildConfig config;
    return config;
}

// Keeps a view of the source name, not a copy, so a Reader must not outlive the text it was given.
// Parse uses it within its own call.
struct Reader {
    std::string_view source;

    void Warn(std::string_view where, std::string_view why) const {
        engine::log::Warn("{}: {}: {}; default used", source, where, why);
    }

    void String(const json& obj, const char* key, std::string& out, std::string_view where) const {
        const auto it = obj.find(key);
        // An absent key is normal and not logged; a value of the wrong type is logged. Both leave
        // `out` untouched, which is how the default survives.
        if (it == obj.end()) return;
        if (it->is_string()) {
            out = it->get<std::string>();
        } else {
            Warn(std::string(where) + key, "not a text");
        }
    }

    void Bool(const json& obj, const char* key, bool& out, std::string_view where) const {
        const auto it = obj.find(key);
        if (it == obj.end()) return;
        if (it->is_boolean()) {
            out = it->get<bool>();
        } else {
            Warn(std::string(where) + key, "not true or false");
        }
    }

    // A text for each of channels 0 to 2: one text for all three, or a list of up to three.
    void PerChannel(const json& obj, const char* key, std::array<std::string, kChannelsWithValues>& out,
                    std::string_view where) const {
        const auto it = obj.find(key);
        if (it == obj.end()) return;
        if (it->is_string()) {
            out.fill(it->get<std::string>());
            return;
        }
        // A list that is too long is refused as a whole instead of being cut to three.
        if (!it->is_array() || it->size() > kChannelsWithValues) {
            Warn(std::string(where) + key, "must be a text or a list of up to three texts");
            return;
        }
        // Elements keep their positions: ["a", 5, "c"] sets slots 0 and 2, and slot 1 keeps its
        // default with a warning. A shorter list leaves the later slots alone.
        for (size_t i = 0; i < it->size(); ++i) {
            if ((*it)[i].is_string()) {
                out[i] = (*it)[i].get<std::string>();
            } else {
                Warn(std::string(where) + key + "[" + std::to_string(i) + "]", "not a text");
            }
        }
    }

    void Flag(const json& obj, const char* key, ChannelFlag& out, bool fallback, std::string_view where) const {
        // Filled first so that slots a short or partly wrong list does not set hold the fallback:
        // [true] with fallback false gives true, false, false.
        out.values.fill(fallback);
        out.all = std::nullopt;
        const auto it = obj.find(key);
        if (it == obj.end()) {
            // An absent flag counts as one value for all channels, so `all` is set here too. It
            // stays empty just for an accepted list, which says nothing about channels 3 and
            // above.
            out.all = fallback;
            return;
        }
        if (it->is_boolean()) {
            out.all = it->get<bool>();
            out.values.fill(*out.all);
            return;
        }
        if (!it->is_array() || it->size() > kChannelsWithValues) {
            Warn(std::string(where) + key, "must be true/false or a list of up to three");
            out.all = fallback;
            return;
        }
        for (size_t i = 0; i < it->size(); ++i) {
            if ((*it)[i].is_boolean()) {
                out.values[i] = (*it)[i].get<bool>();
            } else {
                Warn(std::string(where) + key + "[" + std::to_string(i) + "]", "not true or false");
            }
        }
    }

    void Units(const json& obj, FirstNetworkUnits& u, const std::string& where) const {
        String(obj, "bannerHigh", u.bannerHigh, where);
        String(obj, "bannerMid", u.bannerMid, where);
        String(obj, "bannerAll", u.bannerAll, where);
        String(obj, "interstitialHigh", u.interstitialHigh, where);
        String(obj, "interstitialMid", u.interstitialMid, where);
        String(obj, "interstitialAll", u.interstitialAll, where);
        String(obj, "rewardedHigh", u.rewardedHigh, where);
        String(obj, "rewardedMid", u.rewardedMid, where);
        String(obj, "rewardedAll", u.rewardedAll, where);
    }

    // Never fails: a row with errors comes back with defaults in the affected fields, and Parse
    // decides whether to keep it.
    AppRow Row(const json& j, const std::string& where) const {
        AppRow row;
        String(j, "appId", row.appId, where);
        Flag(j, "showRank", row.showRank, false, where);
        Flag(j, "isOrloGames", row.isOrloGames, true, where);
        PerChannel(j, "storeURL", row.storeURL, where);
        PerChannel(j, "shareText", row.shareText, where);
        Bool(j, "isHorizontalScreen", row.isHorizontalScreen, where);
        if (const auto it = j.find("firstNetwork"); it != j.end()) {
            if (!it->is_object()) {
                Warn(where + "firstNetwork", "not an object of channels");
            } else {
                for (const auto& [name, units] : it->items()) {
                    const auto channel = ParseChannel(name);
                    // The null test must come first, since the next one dereferences the channel.
                    // A known name can still be refused: "a233" parses to 3, but firstNetwork has
                    // slots 0 to 2 alone.
                    if (!channel || static_cast<int>(*channel) >= kChannelsWithValues || !units.is_object()) {
                        Warn(where + "firstNetwork." + name, "not one of GooglePlay, CNiOS, WDiOS with an object");
                        continue;
                    }
                    // The path grows with its trailing dot, so a warning reads like
                    // apps[0].firstNetwork.CNiOS.bannerMid.
                    Units(units, row.firstNetwork[static_cast<int>(*channel)], where + "firstNetwork." + name + ".");
                }
            }
        }
        if (const auto it = j.find("secondNetwork"); it != j.end()) {
            if (!it->is_object()) {
                Warn(where + "secondNetwork", "not an object");
            } else {
                const std::string w = where + "secondNetwork.";
                PerChannel(*it, "gameId", row.unityGameId, w);
                PerChannel(*it, "interstitial", row.unityInterstitial, w);
                PerChannel(*it, "rewarded", row.unityRewarded, w);
            }
        }
        return row;
    }
};

}  // namespace

std::string_view ChannelName(Channel channel) {
    const int i = static_cast<int>(channel);
    // The cast lets a Channel hold a number outside the enumeration, so both ends are checked: 6
    // gives "MoMoYu", 7 and -1 give an empty view.
    if (i < 0 || i >= static_cast<int>(std::size(kChannelNames))) return {};
    return kChannelNames[i];
}

std::optional<Channel> ParseChannel(std::string_view name) {
    for (size_t i = 0; i < std::size(kChannelNames); ++i) {
        if (kChannelNames[i] == name) return static_cast<Channel>(i);
    }
    return std::nullopt;
}

const AppRow* BuildConfig::FindApp(std::string_view id) const {
    // An empty id never matches, even if a row built in code has an empty appId.
    if (id.empty()) return nullptr;
    for (const AppRow& row : apps) {
        // The first match wins when an id occurs twice. The pointer leads into `apps`, so it is
        // invalid once that vector changes or its configuration is replaced.
        if (row.appId == id) return &row;
    }
    return nullptr;
}

BuildConfig BuildConfig::Parse(std::string_view text, std::string_view sourceName) {
    BuildConfig config;
    // Starting text for input that is valid JSON but has, for example, a list at the top level.
    std::string why = "not a JSON object";
    const std::optional<json> parsed = engine::json::Parse(text, &why);
    if (!parsed || !parsed->is_object()) {
        engine::log::Warn("{}: {}; no app table", sourceName, why);
        return config;
    }
    const json& j = *parsed;
    const Reader r{sourceName};
    // A section that is absent or not an object is passed over without a warning; its fields keep
    // their defaults.
    if (const auto it = j.find("connectivityProbe"); it != j.end() && it->is_object()) {
        r.String(*it, "address", config.probeAddress, "connectivityProbe.");
        if (const auto t = it->find("timeoutSeconds"); t != it->end()) {
            // The type test comes first because get<double> throws on a text. The range test keeps
            // the conversion to whole milliseconds within bounds: 2.5 becomes 2500 ms.
            if (t->is_number() && std::isfinite(t->get<double>()) && t->get<double>() >= 0.1 &&
                t->get<double>() <= 30.0) {
                config.probeTimeout = std::chrono::milliseconds(static_cast<long long>(t->get<double>() * 1000.0));
            } else {
                r.Warn("connectivityProbe.timeoutSeconds", "must be a number from 0.1 to 30");
            }
        }
    }
    if (const auto it = j.find("networkTime"); it != j.end() && it->is_object()) {
        r.String(*it, "timeServer", config.timeServerURL, "networkTime.");
        r.String(*it, "worldClock", config.worldClockURL, "networkTime.");
    }
    if (const auto it = j.find("brands"); it != j.end() && it->is_object()) {
        if (const auto b = it->find("orlo"); b != it->end() && b->is_object()) {
            r.String(*b, "privacyURL", config.orloPrivacyURL, "brands.orlo.");
            r.String(*b, "termsURL", config.orloTermsURL, "brands.orlo.");
        }
        if (const auto b = it->find("other"); b != it->end() && b->is_object()) {
            r.String(*b, "privacyURL", config.otherPrivacyURL, "brands.other.");
            r.String(*b, "termsURL", config.otherTermsURL, "brands.other.");
        }
    }
    if (const auto it = j.find("testDeviceIds"); it != j.end()) {
        // Three or more entries reject the whole list, and both ids stay empty.
        if (!it->is_array() || it->size() > config.testDeviceIds.size()) {
            r.Warn("testDeviceIds", "must be a list of up to two texts");
        } else {
            for (size_t i = 0; i < it->size(); ++i) {
                if ((*it)[i].is_string()) config.testDeviceIds[i] = (*it)[i].get<std::string>();
                else r.Warn("testDeviceIds[" + std::to_string(i) + "]", "not a text");
            }
        }
    }
    if (const auto it = j.find("apps"); it != j.end()) {
        if (!it->is_array()) {
            r.Warn("apps", "not a list");
        } else {
            for (size_t i = 0; i < it->size(); ++i) {
                const std::string where = "apps[" + std::to_string(i) + "].";
                if (!(*it)[i].is_object()) {
                    r.Warn(where, "not an object; skipped");
                    continue;
                }
                AppRow row = r.Row((*it)[i], where);
                // FindApp refuses an empty id, so such a row could never be found.
                if (row.appId.empty()) {
                    r.Warn(where + "appId", "missing; row skipped");
                    continue;
                }
                config.apps.push_back(std::move(row));
            }
        }
    }
    // The appId and channel of the result are still the defaults, since the table does not supply
    // them.
    return config;
}

BuildConfig BuildConfig::LoadFile(const std::filesystem::path& file) {
    const auto text = engine::platform::AtomicFile::Read(file, kMaxFileBytes);
    if (!text) {
        engine::log::Warn("{}: cannot be read; no app table", file.string());
        return {};
    }
    return Parse(*text, file.string());
}

const BuildConfig& BuildConfig::Current() { return Installed(); }

// Assigns into the same object: references from Current() stay valid and see the new values, but
// row pointers from FindApp must be fetched again.
void BuildConfig::Install(BuildConfig config) { Installed() = std::move(config); }

}  // namespace OrloSDK
