#include "engine/content/ConfigFile.h"

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"

#include <nlohmann/json.hpp>

namespace engine {

std::optional<Json> ConfigFile::ParseObject(std::string_view text, std::string_view source) {
    Json j = Json::parse(text, nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/true);
    if (j.is_discarded() || !j.is_object()) {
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
