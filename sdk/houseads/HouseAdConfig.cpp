/*
 * Turns configuration text into records in one pass: the text is cut into lines, each line after
 * the first into fields, and the fourth field must parse as a number. A record's index is its
 * line's index, so a bad line ends the reading; skipping it would shift every later id. The
 * complete flag tells the caller whether the pass got through.
 */
#include "sdk/houseads/HouseAdConfig.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <charconv>

namespace OrloSDK {

namespace {

// Neighbouring separators give an empty part, so a blank field keeps the positions of those after
// it.
std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(separator, start);
        parts.emplace_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) break;
        start = at + 1;
    }
    return parts;
}

}  // namespace

std::optional<int> HouseAdConfig::ReadPriority(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that does not fit, so the end check turns down
    // "12a", while "-5" gives -5.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

HouseAdConfig HouseAdConfig::Read(std::string_view text, std::string_view kind, size_t fields, int maxRecords) {
    HouseAdConfig config;
    config.lines = Split(text, '\n');
    config.records.assign(1, {});
    if (config.lines.size() < 2) return config;
    // The header takes index 0, hence the plus one: a limit of 500 lets i run from 1 to 500.
    const size_t count = std::min(config.lines.size(), static_cast<size_t>(maxRecords) + 1);
    for (size_t i = 1; i < count; ++i) {
        std::vector<std::string> record = Split(config.lines[i], '\t');
        const auto priority = record.size() >= fields ? ReadPriority(record[3]) : std::nullopt;
        if (!priority) {
            engine::log::Warn("house {} configuration, line {}: {}; reading stops here", kind, i + 1,
                              record.size() < fields ? "too few fields" : "the priority is not a number");
            return config;
        }
        record.resize(fields);
        config.records.push_back(std::move(record));
    }
    if (config.lines.size() > count) {
        engine::log::Warn("house {} configuration: only the first {} records are read", kind, maxRecords);
    }
    config.complete = true;
    return config;
}

}  // namespace OrloSDK
