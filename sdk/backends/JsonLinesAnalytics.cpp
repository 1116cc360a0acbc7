/*
 * Turns logged events into records and, once collection is on, passes them through Write, which
 * stores them in memory and appends a JSON line when there is a file. Events logged earlier queue
 * in waiting_ and leave through the same Write after the automatic ones. One mutex guards the
 * settings, the queue and the records; Write and AppendLine take no lock themselves and rely on
 * their callers holding it, as locking twice would deadlock. lastEvent_ links the calls: Write
 * moves it forward and LogEvent compares against it to find a new session.
 */
#include "sdk/backends/JsonLinesAnalytics.h"

#include "engine/core/Log.h"
#include "engine/platform/Clock.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace OrloSDK {

namespace {

// Bounds recorded_ only: past this many the oldest record is dropped, while its line stays in the
// file.
constexpr size_t kMaxKeptInMemory = 10000;

// Splits the time into whole seconds and milliseconds, in UTC: 1234567 ms gives 1234 s and 567, so
// "1970-01-01T00:20:34.567Z".
std::string IsoTime(std::chrono::system_clock::time_point t) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[40];
    const size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    std::snprintf(text + n, sizeof text - n, ".%03dZ", static_cast<int>(((ms % 1000) + 1000) % 1000));
    return text;
}

// Counts bytes, so a cut can split a UTF-8 character; the JSON dump in Write later replaces the
// broken piece.
std::string Cut(std::string_view value) {
    return std::string(value.substr(0, JsonLinesAnalytics::kMaxValueBytes));
}

// Whether the file is missing, empty or ends with a line feed (false after a torn last line).
bool EndsCleanly(int fd) {
    struct stat st {};
    if (fstat(fd, &st) != 0 || st.st_size == 0) return true;
    char last = 0;
    // A failed read counts as a torn line, which costs at most an empty line in the file.
    return pread(fd, &last, 1, st.st_size - 1) == 1 && last == '\n';
}

bool WriteAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        // A write may be interrupted or take only part of the bytes, so the loop resumes at done
        // until everything is out.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

std::string JsonLinesAnalytics::Record::Param(std::string_view parameterName) const {
    for (const AnalyticsParameter& p : parameters) {
        if (p.name == parameterName) return p.value;
    }
    return {};
}

JsonLinesAnalytics::JsonLinesAnalytics(std::filesystem::path dataFolder) {
    if (!dataFolder.empty()) file_ = dataFolder / kFileName;
}

void JsonLinesAnalytics::SetAnalyticsCollectionEnabled(bool enabled) {
    std::lock_guard<std::mutex> guard(mutex_);
    const bool starting = enabled && !enabled_;
    enabled_ = enabled;
    if (!starting) return;
    if (!sessionStarted_) {
        std::error_code ec;
        // The missing file marks a new install, so it is looked for before session_start is
        // written, as that Write would create it.
        if (!file_.empty() && !std::filesystem::exists(file_, ec)) Write(Automatic("first_open"));
        Write(Automatic("session_start"));
        sessionStarted_ = true;
    }
    // Waiting records keep the time they were logged, so their lines can carry earlier times than
    // the session_start above them.
    for (const Record& r : waiting_) Write(r);
    waiting_.clear();
}

JsonLinesAnalytics::Record JsonLinesAnalytics::Automatic(std::string_view name) const {
    Record r;
    r.name = std::string(name);
    r.time = engine::platform::CurrentClock().Now();
    return r;
}

void JsonLinesAnalytics::SetUserProperty(std::string_view name, std::string_view value) {
    std::lock_guard<std::mutex> guard(mutex_);
    for (auto& [n, v] : userProperties_) {
        if (n == name) {
            v = Cut(value);
            return;
        }
    }
    userProperties_.emplace_back(std::string(name), Cut(value));
}

void JsonLinesAnalytics::SetSessionTimeoutDuration(std::chrono::seconds timeout) {
    std::lock_guard<std::mutex> guard(mutex_);
    sessionTimeout_ = timeout;
}

void JsonLinesAnalytics::LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) {
    Record record;
    record.name = Cut(name);
    record.time = engine::platform::CurrentClock().Now();
    record.parameters.reserve(parameters.size());
    for (const AnalyticsParameter& p : parameters) record.parameters.push_back({Cut(p.name), Cut(p.value)});

    std::lock_guard<std::mutex> guard(mutex_);
    if (!enabled_) {
        // Once the queue is full, new events are dropped and the earliest ones stay.
        if (waiting_.size() < kMaxWaiting) waiting_.push_back(std::move(record));
        return;
    }
    // With a timeout of 1800 s, an event exactly 30 minutes after the last one still belongs to
    // its session; one a second later gets a session_start first.
    if (record.time - lastEvent_ > sessionTimeout_) Write(Automatic("session_start"));
    Write(record);
}

void JsonLinesAnalytics::Write(const Record& record) {
    // Taking the later time keeps a waiting event with an older time from moving the session clock
    // back.
    lastEvent_ = std::max(lastEvent_, record.time);
    if (recorded_.size() >= kMaxKeptInMemory) recorded_.erase(recorded_.begin());
    recorded_.push_back(record);
    if (file_.empty()) return;

    nlohmann::ordered_json line;
    line["time"] = IsoTime(record.time);
    line["event"] = record.name;
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const AnalyticsParameter& p : record.parameters) params[p.name] = p.value;
    line["params"] = std::move(params);
    // "user" appears only when a property is set, and holds the values at writing time, so events
    // that waited carry properties set since they were logged.
    for (const auto& [n, v] : userProperties_) line["user"][n] = v;
    // Texts that are not valid UTF-8 are written with replacement characters, not refused.
    AppendLine(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n");
}

void JsonLinesAnalytics::AppendLine(const std::string& line) {
    // One write per line in append mode: earlier lines are never touched, and a crash can at
    // worst leave the last line torn, which the next launch closes with a line feed.
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    // Read access is needed as well, because EndsCleanly looks at the last byte through the same
    // descriptor.
    const int fd = ::open(file_.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    // A failure is reported once; later events try again (the folder may come back).
    if (fd < 0) {
        if (!fileBroken_) engine::log::Warn("analytics: cannot open {}: {}; events stay in memory", file_.string(), std::strerror(errno));
        fileBroken_ = true;
        return;
    }
    const bool ok = (EndsCleanly(fd) || WriteAll(fd, "\n")) && WriteAll(fd, line);
    if (!ok && !fileBroken_) {
        engine::log::Warn("analytics: cannot write {}: {}; events stay in memory", file_.string(), std::strerror(errno));
    }
    // A success clears the flag, so a later breakdown is reported again.
    fileBroken_ = !ok;
    ::close(fd);
}

std::vector<JsonLinesAnalytics::Record> JsonLinesAnalytics::Events() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return recorded_;
}

std::vector<JsonLinesAnalytics::Record> JsonLinesAnalytics::EventsNamed(std::string_view name) const {
    std::lock_guard<std::mutex> guard(mutex_);
    std::vector<Record> out;
    for (const Record& r : recorded_) {
        if (r.name == name) out.push_back(r);
    }
    return out;
}

std::string JsonLinesAnalytics::UserProperty(std::string_view name) const {
    std::lock_guard<std::mutex> guard(mutex_);
    for (const auto& [n, v] : userProperties_) {
        if (n == name) return v;
    }
    return {};
}

bool JsonLinesAnalytics::collectionEnabled() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return enabled_;
}

std::chrono::seconds JsonLinesAnalytics::sessionTimeout() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return sessionTimeout_;
}

}  // namespace OrloSDK
