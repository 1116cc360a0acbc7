/*
 * Turns publisher JSON into a PublisherConfig and keeps one instance for the whole process.
 * LoadFile reads the text and passes it to Parse, which starts from empty strings and fills in the
 * members that have the right type, so a bad member costs only itself. Neither changes the shared
 * instance: the caller must pass the result to Install before Current returns it.
 */
#include "game/state/PublisherConfig.h"

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"

#include <nlohmann/json.hpp>

#include <utility>

namespace game {

namespace {

constexpr std::size_t kMaxFileBytes = 64 * 1024;

// The function-local static is built on first use, so Current may be called before Install and
// then gives empty strings.
PublisherConfig& Installed() {
    static PublisherConfig config;
    return config;
}

// Writes out only on success, so the empty string the caller made stands for absent. An empty JSON
// text is accepted without a warning.
void ReadString(const nlohmann::json& object, const char* member, std::string& out,
                std::string_view sourceName, std::string_view where) {
    const auto it = object.find(member);
    if (it != object.end() && it->is_string()) {
        out = it->get<std::string>();
        return;
    }
    engine::log::Warn("{}: {}\"{}\" is missing or not a text; left empty", sourceName, where, member);
}

}  // namespace

PublisherConfig PublisherConfig::Parse(std::string_view text, std::string_view sourceName) {
    PublisherConfig config;
    const auto doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    // With exceptions off, malformed text comes back as a discarded value instead of a throw.
    // Valid JSON with another root, such as [1], is turned away here too.
    if (doc.is_discarded() || !doc.is_object()) {
        engine::log::Warn("{}: not a JSON object; publisher identifiers left empty", sourceName);
        return config;
    }

    const auto network = doc.find("firstAdNetwork");
    if (network != doc.end() && network->is_object()) {
        FirstAdNetworkIds& ids = config.firstAdNetwork;
        const std::pair<const char*, std::string*> members[] = {
            {"appId", &ids.appId},
            {"bannerHigh", &ids.bannerHigh},
            {"bannerMid", &ids.bannerMid},
            {"bannerAll", &ids.bannerAll},
            {"interstitialHigh", &ids.interstitialHigh},
            {"interstitialMid", &ids.interstitialMid},
            {"interstitialAll", &ids.interstitialAll},
            {"rewardedHigh", &ids.rewardedHigh},
            {"rewardedMid", &ids.rewardedMid},
            {"rewardedAll", &ids.rewardedAll},
        };
        for (const auto& [name, out] : members) ReadString(*network, name, *out, sourceName, "firstAdNetwork.");
    } else {
        engine::log::Warn("{}: \"firstAdNetwork\" is missing or not an object; ad ids left empty", sourceName);
    }

    const auto packages = doc.find("otherAppPackageIds");
    if (packages != doc.end() && packages->is_array()) {
        if (packages->size() != kOtherAppCount) {
            engine::log::Warn("{}: \"otherAppPackageIds\" lists {} ids, expected {}", sourceName,
                              packages->size(), kOtherAppCount);
        }
        // Stops at the shorter of the two lengths: of 12 ids the last two are dropped, and with 7
        // ids slots 7 to 9 stay empty. A bad entry keeps its slot, so later ids do not shift.
        for (std::size_t i = 0; i < packages->size() && i < kOtherAppCount; ++i) {
            const auto& id = (*packages)[i];
            if (id.is_string()) {
                config.otherAppPackageIds[i] = id.get<std::string>();
            } else {
                engine::log::Warn("{}: \"otherAppPackageIds\"[{}] is not a text; left empty", sourceName, i);
            }
        }
    } else {
        engine::log::Warn("{}: \"otherAppPackageIds\" is missing or not a list; left empty", sourceName);
    }
    return config;
}

PublisherConfig PublisherConfig::LoadFile(const std::filesystem::path& file) {
    const auto text = engine::platform::AtomicFile::Read(file, kMaxFileBytes);
    if (!text) {
        engine::log::Warn("{}: cannot be read; publisher identifiers left empty", file.string());
        return {};
    }
    return Parse(*text, file.string());
}

const PublisherConfig& PublisherConfig::Current() { return Installed(); }

// Assigns into the existing object, so references obtained from Current stay valid and see the new
// values.
void PublisherConfig::Install(PublisherConfig config) { Installed() = std::move(config); }

}  // namespace game
