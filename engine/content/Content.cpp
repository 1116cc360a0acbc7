/*
 * Holds the content root and a count of warnings, both shared by the whole process, and reads JSON
 * files with a size limit. ReadJson takes its path as given, so callers add the root through Path
 * first.
 */
#include "engine/content/Content.h"

#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <fstream>
#include <sstream>

namespace engine {

namespace {
// Being local to the function, the root exists at its first use, even during static
// initialization. No lock guards it, so set it before other threads read it.
std::filesystem::path& RootPath() {
    static std::filesystem::path root = "content";
    return root;
}
std::atomic<int> g_warnings{0};
}  // namespace

void Content::SetRoot(const std::filesystem::path& root) { RootPath() = root; }
const std::filesystem::path& Content::Root() { return RootPath(); }
// An absolute argument replaces the root instead of extending it.
std::filesystem::path Content::Path(std::string_view relative) { return RootPath() / relative; }

std::optional<Json> Content::ReadJson(const std::filesystem::path& file, size_t maxBytes) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) {
        log::Warn("{}: cannot read: {}", file.string(), ec.message());
        CountWarning();
        return std::nullopt;
    }
    if (size > maxBytes) {
        log::Warn("{}: {} bytes is more than the {} allowed; not read", file.string(), size, maxBytes);
        CountWarning();
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string why;
    std::optional<Json> j = json::Parse(text.str(), &why, /*allowComments=*/true);
    if (!j) {
        log::Warn("{}: {}", file.string(), why);
        CountWarning();
    }
    return j;
}

void Content::CountWarning() { ++g_warnings; }
int Content::WarningCount() { return g_warnings.load(); }
void Content::ResetWarningCount() { g_warnings = 0; }

}  // namespace engine
