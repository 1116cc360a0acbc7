#pragma once
// Configuration files (content/config/*.json, --ads files, ...) read into plain records through
// their Fields lists, as components are read from scenes:
//
//     struct ServiceSettings {
//         int maxFetches = 5;  ///< Fetches per hour. [Limit: 1 .. 1000]
//         static constexpr auto Fields = engine::FieldList{
//             engine::Field{"maxFetches", &ServiceSettings::maxFetches, engine::Min{1}, engine::Max{1000}},
//         };
//     };
//     ServiceSettings s;
//     engine::ConfigFile::Load(engine::Content::Path("config/services.json"), s);
//
// Unknown keys, values of the wrong type and values outside their limits are warned about as
// "<file>: <key path> = <value>: <what is wrong>; kept <default>", and the member keeps its
// default. A file that cannot be read or is not a JSON object leaves the whole record at its
// defaults (warned about too). Keys starting with "#" are comments.

#include "engine/core/Fields.h"
#include "engine/core/Json.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class ConfigFile {
public:
    /// Largest configuration file read by default, bytes.
    static constexpr size_t kDefaultMaxBytes = 256 * 1024;

    /// Parses the text of a configuration file as a JSON object; nothing (warned about with
    /// `source`) when it is not one.
    static std::optional<Json> ParseObject(std::string_view text, std::string_view source);
    /// Reads and parses a configuration file; nothing (warned about) when it is missing, not a
    /// regular file, larger than maxBytes or not a JSON object.
    static std::optional<Json> ReadObject(const std::filesystem::path& file, size_t maxBytes = kDefaultMaxBytes);

    /// Reads a parsed configuration into a record; returns the number of warnings logged.
    template <typename T>
    static int Read(const Json& j, T& record, std::string_view source) {
        LoadContext ctx;
        ctx.file = std::string(source);
        ReadFields(j, record, ctx);
        return ctx.warnings;
    }

    /// Reads a configuration text into a record. False when the text is not a JSON object (the
    /// record keeps its defaults).
    template <typename T>
    static bool Parse(std::string_view text, T& record, std::string_view source) {
        const auto j = ParseObject(text, source);
        if (!j) return false;
        Read(*j, record, source);
        return true;
    }

    /// Reads a configuration file into a record. False when it could not be read (the record
    /// keeps its defaults).
    template <typename T>
    static bool Load(const std::filesystem::path& file, T& record, size_t maxBytes = kDefaultMaxBytes) {
        const auto j = ReadObject(file, maxBytes);
        if (!j) return false;
        Read(*j, record, file.string());
        return true;
    }
};

}  // namespace engine
