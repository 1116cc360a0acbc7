/*
 * Turns configuration text into a JSON object, or logs a warning that names the source and returns
 * nothing; ReadObject only fetches the text and leaves the parsing to ParseObject.
 */
#include "engine/content/ConfigFile.h"

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"

#include <nlohmann/json.hpp>

namespace engine {

std::optional<Json> ConfigFile::ParseObject(std::string_view text, std::string_view source) {
    std::string why;
    auto j = json::Parse(text, &why, /*allowComments=*/true);
    if (!j) {
        log::Warn("{}: {}; defaults used", source, why);
        return std::nullopt;
    }
    // Well-formed JSON can still be an array such as [1, 2], which has no keys to match with
    // fields.
    if (!j->is_object()) {
        log::Warn("{}: not a JSON object; defaults used", source);
        return std::nullopt;
    }
    return j;
}

std::optional<Json> ConfigFile::ReadObject(const std::filesystem::path& file, size_t maxBytes) {
    const auto text = platform::AtomicFile::Read(file, maxBytes);
    if (!text) {
        log::Warn("{}: cannot be read; defaults used", file.string());
        return std::nullopt;
    }
    return ParseObject(*text, file.string());
}

}  // namespace engine
