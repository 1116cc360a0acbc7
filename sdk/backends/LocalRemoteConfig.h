#pragma once
// The remote-configuration backend. In-app defaults, a fetch of the server's values from an
// address (a local file or an http/https address), activation of the fetched values, and the
// active values kept in the data folder so that the next launch starts with them. Fetches are
// throttled: at most maxFetchesPerWindow per throttleWindow, counted across launches.
//
// The server's file is a JSON object of keys and values (texts, numbers, booleans), optionally
// wrapped as {"entries": {...}}. Work that reads files runs on a background thread; an http
// fetch runs on the frame loop's web requests. Completions are called from the background
// thread; the caller moves to the main thread itself.

#include "engine/core/Fields.h"
#include "sdk/common/WorkerThread.h"
#include "sdk/remoteconfig/RemoteConfigClient.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace engine {
class WebRequest;
}

namespace OrloSDK {

/// The "remoteConfig" object of content/config/services.json.
struct RemoteConfigSettings {
    /// Where the server's values are fetched from: a file path, a file:// address, or an
    /// http/https address. "" fails every fetch.
    std::string address;
    /// Fetches allowed per throttle window. [Limit: 1 .. 1000]
    int maxFetchesPerWindow = 5;
    /// Length of the throttle window, seconds. [Limit: 1 .. 2592000]
    int throttleWindowSeconds = 3600;
    /// Largest server file accepted, bytes. [Limit: 1024 .. 1048576]
    int maxBytes = 64 * 1024;
    /// Time a fetch may take, seconds. [Limit: 1 .. 120]
    float fetchTimeoutSeconds = 15.0f;

    std::chrono::seconds throttleWindow() const { return std::chrono::seconds(throttleWindowSeconds); }
    std::chrono::milliseconds fetchTimeout() const {
        return std::chrono::milliseconds(static_cast<int64_t>(fetchTimeoutSeconds * 1000.0f));
    }

    static constexpr auto Fields = engine::FieldList{
        engine::Field{"address", &RemoteConfigSettings::address},
        engine::Field{"maxFetchesPerWindow", &RemoteConfigSettings::maxFetchesPerWindow, engine::Min{1}, engine::Max{1000}},
        engine::Field{"throttleWindowSeconds", &RemoteConfigSettings::throttleWindowSeconds, engine::Min{1},
                      engine::Max{30 * 24 * 3600}},
        engine::Field{"maxBytes", &RemoteConfigSettings::maxBytes, engine::Min{1024}, engine::Max{1 << 20}},
        engine::Field{"fetchTimeoutSeconds", &RemoteConfigSettings::fetchTimeoutSeconds, engine::Min{1.0f},
                      engine::Max{120.0f}},
    };
};

class LocalRemoteConfig final : public RemoteConfigClient {
public:
    /// Name of the state file inside the data folder.
    static constexpr const char* kFileName = "remoteconfig.json";
    /// Keys accepted from one fetch. [Limit: > 0]
    static constexpr size_t kMaxKeys = 500;
    /// Longest key and value accepted, bytes.
    static constexpr size_t kMaxKeyBytes = 256;
    static constexpr size_t kMaxValueBytes = 8192;

    /// Reads the state kept in `dataFolder` (empty: nothing is kept between launches).
    LocalRemoteConfig(std::filesystem::path dataFolder, RemoteConfigSettings settings);
    ~LocalRemoteConfig() override;

    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation) override;
    void SetDefaultsAsync(std::map<std::string, DefaultValue> defaults, std::function<void(TaskOutcome)> done) override;
    void FetchAsync(std::chrono::seconds cacheExpiration, std::function<void(TaskOutcome)> done) override;
    /// Faulted, with the previous values still active, when the state file cannot be written.
    void ActivateAsync(std::function<void(TaskOutcome, bool changed)> done) override;
    ConfigValue GetValue(std::string_view key) const override;
    ConfigInfo Info() const override;

    /// Main thread, once per frame: finishes an http fetch that ended and starts a pending
    /// activation.
    void Tick();
    /// Blocks until the background work posted so far has finished.
    void WaitIdle() { worker_.WaitIdle(); }
    /// Finishes the background work and ends its thread, then lets go of what was waiting for
    /// a frame (an activation not started yet, an http fetch under way, and their completions):
    /// no frame runs them any more, and a completion may hold the client itself. Call before
    /// releasing the client. Idempotent.
    void StopWork();

    /// Parses a server file into key/value texts; nothing (logged) when it is unusable.
    static std::optional<std::map<std::string, std::string>> ParseValues(std::string_view text,
                                                                         std::string_view source);
    const std::filesystem::path& stateFile() const { return stateFile_; }

private:
    using TimePoint = std::chrono::system_clock::time_point;

    void LoadState();
    /// Writes the state file; false (logged) when it could not be written.
    bool SaveStateLocked() const;
    void FinishFetch(std::optional<std::map<std::string, std::string>> values, TaskOutcome outcome,
                     std::function<void(TaskOutcome)> done);

    std::filesystem::path dataFolder_;
    std::filesystem::path stateFile_;
    RemoteConfigSettings settings_;

    mutable std::mutex mutex_;
    std::map<std::string, std::string> defaults_;
    std::map<std::string, std::string> active_;
    std::optional<std::map<std::string, std::string>> fetched_;
    TimePoint fetchedAt_{};
    ConfigInfo info_;
    std::deque<TimePoint> fetchTimes_;
    bool fetching_ = false;

    // Main thread only.
    std::unique_ptr<engine::WebRequest> request_;
    std::function<void(TaskOutcome)> requestDone_;
    std::function<void(TaskOutcome, bool)> pendingActivation_;

    WorkerThread worker_{"remote config"};
};

}  // namespace OrloSDK
