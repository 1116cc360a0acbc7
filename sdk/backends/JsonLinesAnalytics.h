#pragma once
// The analytics backend: every event is appended as one JSON line to a file in the data
// folder, and kept in memory for tests. Nothing is recorded until collection is switched on;
// events logged before that wait in memory (at most kMaxWaiting of them) and are written once
// it is. Like an analytics SDK it records two events of its own: "first_open" on the first
// launch of an install (no lines file yet) and "session_start" when collection starts and
// after a quiet spell longer than the session timeout. Safe to call from any thread.
//
//   {"time":"2026-12-22T20:45:51.123Z","event":"my_ad_reward",
//    "params":{"my_ad_source":"admob","my_ad_placement":"MenuGetCoins"}}

#include "sdk/analytics/AnalyticsClient.h"

#include <chrono>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

namespace OrloSDK {

class JsonLinesAnalytics final : public AnalyticsClient {
public:
    /// Name of the file inside the data folder.
    static constexpr const char* kFileName = "analytics.jsonl";
    /// Events kept while collection is off. [Limit: > 0]
    static constexpr size_t kMaxWaiting = 500;
    /// Largest line written, bytes; longer parameter values are cut. [Limit: > 0]
    static constexpr size_t kMaxValueBytes = 1024;

    /// One recorded event.
    struct Record {
        std::string name;
        std::vector<AnalyticsParameter> parameters;
        std::chrono::system_clock::time_point time;
        /// The parameter's value, or "" when absent.
        std::string Param(std::string_view parameterName) const;
    };

    /// Writes to `dataFolder`/analytics.jsonl; an empty folder keeps events in memory only.
    explicit JsonLinesAnalytics(std::filesystem::path dataFolder);

    void SetAnalyticsCollectionEnabled(bool enabled) override;
    void SetUserProperty(std::string_view name, std::string_view value) override;
    void SetSessionTimeoutDuration(std::chrono::seconds timeout) override;
    void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) override;

    /// Events recorded so far (collection on), in order.
    std::vector<Record> Events() const;
    /// Recorded events of one name.
    std::vector<Record> EventsNamed(std::string_view name) const;
    /// The user property's value, or "".
    std::string UserProperty(std::string_view name) const;
    bool collectionEnabled() const;
    std::chrono::seconds sessionTimeout() const;
    /// The file the lines go to (empty when in memory only).
    const std::filesystem::path& file() const { return file_; }

private:
    void Write(const Record& record);
    Record Automatic(std::string_view name) const;
    void AppendLine(const std::string& line);

    mutable std::mutex mutex_;
    std::filesystem::path file_;
    bool enabled_ = false;
    bool fileBroken_ = false;
    bool sessionStarted_ = false;
    std::chrono::system_clock::time_point lastEvent_{};
    std::chrono::seconds sessionTimeout_{1800};
    std::vector<std::pair<std::string, std::string>> userProperties_;
    std::vector<Record> waiting_;
    std::vector<Record> recorded_;
};

}  // namespace OrloSDK
