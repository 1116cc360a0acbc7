#pragma once
// Strict checks of addresses before anything is fetched or opened: only absolute http and
// https addresses with a host count as web addresses; local files are a separate, explicit
// case.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class WebAddress {
public:
    /// Longest address accepted, in bytes.
    static constexpr size_t kMaxLength = 8192;

    /// True for a well-formed absolute "http://" or "https://" address with a host.
    static bool IsWeb(std::string_view url);
    /// True when the address starts with "file:" (any case), well-formed or not.
    static bool HasFileScheme(std::string_view url);
    /// The local path named by a well-formed "file://" address of this machine (no host or
    /// "localhost"), percent-decoded; nullopt for anything else.
    static std::optional<std::filesystem::path> LocalFilePath(std::string_view url);
    /// The address without its query and fragment, for log lines (queries may carry tokens).
    static std::string ForLog(std::string_view url);
};

}  // namespace engine
