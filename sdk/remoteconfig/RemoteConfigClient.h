#pragma once
// The client interface of the remote-configuration SDK: in-app defaults, a fetch of the
// server's values, their activation, and typed reads of the active values. Asynchronous calls
// finish on a background thread; callers that touch game state move on to the main thread.

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace OrloSDK {

/// Whether the SDK can run on this device.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdaterequired,
    UnavailableUpdating,
    UnavailableOther,
};
/// The status's name, for log lines ("UnavailablePermission").
const char* ToString(DependencyStatus status);

/// How an asynchronous call ended.
enum class TaskOutcome { Completed, Faulted, Canceled };

enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Invalid, Throttled, Error };

/// What the SDK knows about its last fetch.
struct ConfigInfo {
    using TimePoint = std::chrono::system_clock::time_point;
    LastFetchStatus lastFetchStatus = LastFetchStatus::Failure;
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
    /// When the values now fetched were fetched (epoch when never).
    TimePoint fetchTime{};
    /// Until when fetches are refused after too many of them.
    TimePoint throttledEndTime{};
};

/// Where a value came from.
enum class ValueSource { Static, Default, Remote };

/// One configuration value, held as text and converted on read.
class ConfigValue {
public:
    ConfigValue() = default;
    ConfigValue(std::string text, ValueSource source) : text_(std::move(text)), source_(source) {}

    /// The value as a 64-bit integer; nothing when the text is not a decimal integer. A value
    /// that is absent everywhere reads as 0.
    std::optional<int64_t> LongValue() const;
    /// The value as a boolean ("true"/"1"/"yes"/"on" and "false"/"0"/"no"/"off"/"", any case);
    /// nothing for other texts.
    std::optional<bool> BooleanValue() const;
    /// The value as text.
    const std::string& StringValue() const { return text_; }
    /// Where the value came from.
    ValueSource source() const { return source_; }

private:
    std::string text_;
    ValueSource source_ = ValueSource::Static;
};

/// An in-app default: an integer, a boolean or a text.
using DefaultValue = std::variant<int64_t, bool, std::string>;

class RemoteConfigClient {
public:
    virtual ~RemoteConfigClient() = default;

    /// Checks (and where it can, fixes) what the SDK needs; `continuation` runs on a
    /// background thread with the result.
    virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation) = 0;
    /// Registers the in-app defaults; `done` runs on a background thread.
    virtual void SetDefaultsAsync(std::map<std::string, DefaultValue> defaults,
                                  std::function<void(TaskOutcome)> done) = 0;
    /// Fetches the server's values unless the cached ones are younger than `cacheExpiration`.
    virtual void FetchAsync(std::chrono::seconds cacheExpiration, std::function<void(TaskOutcome)> done) = 0;
    /// Makes the fetched values the active ones; `done` gets whether anything changed.
    virtual void ActivateAsync(std::function<void(TaskOutcome, bool changed)> done) = 0;
    /// The active value of a key (else its default, else a static empty value).
    virtual ConfigValue GetValue(std::string_view key) const = 0;
    /// What the SDK knows about its last fetch.
    virtual ConfigInfo Info() const = 0;
};

}  // namespace OrloSDK
