/*
 * Converts the text of a configuration value to an integer or a boolean, and names dependency
 * statuses for the log; a text that does not convert gives an empty optional, which leaves the
 * fallback to the caller.
 */
#include "sdk/remoteconfig/RemoteConfigClient.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace OrloSDK {

const char* ToString(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdaterequired: return "UnavailableUpdaterequired";
        case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    return "UnavailableOther";
}

std::optional<int64_t> ConfigValue::LongValue() const {
    // Only a value found nowhere reads as 0; an empty default or server value is no integer.
    if (text_.empty()) {
        if (source_ == ValueSource::Static) return 0;
        return std::nullopt;
    }
    int64_t value = 0;
    const char* first = text_.data();
    const char* last = text_.data() + text_.size();
    // from_chars accepts a leading minus but no plus, so the plus is skipped here: "+7" reads as
    // 7.
    if (*first == '+') {
        ++first;
        if (first != last && *first == '-') return std::nullopt;  // "+-5" is no number
    }
    const auto [end, ec] = std::from_chars(first, last, value);
    // The whole text must be consumed: "12abc" stops at the "a" and is refused, as is a number too
    // large for 64 bits.
    if (ec != std::errc() || end != last) return std::nullopt;
    return value;
}

std::optional<bool> ConfigValue::BooleanValue() const {
    std::string lower(text_);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower == "true" || lower == "1" || lower == "yes" || lower == "y" || lower == "on") return true;
    if (lower == "false" || lower == "0" || lower == "no" || lower == "n" || lower == "off" || lower.empty())
        return false;
    return std::nullopt;
}

}  // namespace OrloSDK
