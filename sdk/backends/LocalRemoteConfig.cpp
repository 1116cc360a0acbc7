#include "sdk/backends/LocalRemoteConfig.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/Clock.h"
#include "engine/platform/WebRequest.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <system_error>
#include <utility>

namespace OrloSDK {

namespace {

using nlohmann::json;
using Clock = std::chrono::system_clock;

// Limit for reading the state file back: 1048576 bytes.
constexpr size_t kMaxStateBytes = 1 << 20;

// Milliseconds since the epoch do not depend on the time zone; anything finer is dropped, so a
// time read back can be slightly earlier than the one saved.
int64_t ToMillis(Clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
}

// A time kept in the state file, in milliseconds since 1970; nothing for what is no integer or
// no time this client can have written: before 1970, or past half the clock's range (about
// 2116). A file edited by hand must overflow neither the conversion to the clock's nanoseconds
// nor the throttle's "now - then".
std::optional<Clock::time_point> ReadMillis(const json& value) {
    if (!value.is_number_integer()) return std::nullopt;
    constexpr int64_t kLatest =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::duration::max()).count() / 2;
    if (value.is_number_unsigned() && value.get<uint64_t>() > static_cast<uint64_t>(kLatest)) return std::nullopt;
    const int64_t ms = value.get<int64_t>();
    if (ms < 0 || ms > kLatest) return std::nullopt;
    return Clock::time_point(std::chrono::duration_cast<Clock::duration>(std::chrono::milliseconds(ms)));
}

Clock::time_point Now() { return engine::platform::CurrentClock().Now(); }

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// Gives defaults the same text form as fetched values: 7 becomes "7" and true becomes "true". A
// value that is neither of these must hold a string, or std::get throws.
std::string DefaultText(const DefaultValue& v) {
    if (const auto* i = std::get_if<int64_t>(&v)) return std::to_string(*i);
    if (const auto* b = std::get_if<bool>(&v)) return *b ? "true" : "false";
    return std::get<std::string>(v);
}

// A flat map of texts from a JSON object; members that are not texts, numbers or booleans
// are skipped.
std::map<std::string, std::string> ReadTexts(const json& object, std::string_view source) {
    std::map<std::string, std::string> out;
    for (const auto& [key, value] : object.items()) {
        // Checked before each insertion, so the map never grows beyond kMaxKeys; members left out
        // further down do not count towards it.
        if (out.size() >= LocalRemoteConfig::kMaxKeys) {
            engine::log::Warn("{}: more than {} keys; the rest are ignored", source, LocalRemoteConfig::kMaxKeys);
            break;
        }
        if (key.empty() || key.size() > LocalRemoteConfig::kMaxKeyBytes) {
            engine::log::Warn("{}: a key of {} bytes is ignored", source, key.size());
            continue;
        }
        std::string text;
        // Texts are taken with get, because dump would add quotes and escapes around them.
        if (value.is_string()) {
            text = value.get<std::string>();
        } else if (value.is_boolean()) {
            text = value.get<bool>() ? "true" : "false";
        } else if (value.is_number_integer()) {
            text = value.dump();
        } else if (value.is_number_float()) {
            // Dump writes the parsed number, not the source text: 0.50 arrives as "0.5", and 1.0
            // keeps its point as "1.0".
            text = value.dump();
        } else {
            engine::log::Warn("{}: \"{}\" is not a text, number or boolean; ignored", source, key);
            continue;
        }
        // An overlong value is left out rather than cut, so a reader gets the default instead of
        // half a text.
        if (text.size() > LocalRemoteConfig::kMaxValueBytes) {
            engine::log::Warn("{}: \"{}\" is longer than {} bytes; ignored", source, key, LocalRemoteConfig::kMaxValueBytes);
            continue;
        }
        out.emplace(key, std::move(text));
    }
    return out;
}

}  // namespace

LocalRemoteConfig::LocalRemoteConfig(std::filesystem::path dataFolder, RemoteConfigSettings settings)
    : dataFolder_(std::move(dataFolder)), settings_(std::move(settings)) {
    // Settings from code are held to the same limits as those from the settings file.
    engine::ResetOutOfRange(settings_, "remote config settings");
    if (!dataFolder_.empty()) {
        stateFile_ = dataFolder_ / kFileName;
        engine::platform::AtomicFile::RemoveStaleTemporaries(stateFile_);
        LoadState();
    }
}

LocalRemoteConfig::~LocalRemoteConfig() = default;

void LocalRemoteConfig::StopWork() {
    worker_.Stop();
    // Moved out first and released as this returns: the last reference to the client may be
    // inside one of them.
    std::unique_ptr<engine::WebRequest> request = std::move(request_);
    std::function<void(TaskOutcome)> requestDone = std::exchange(requestDone_, nullptr);
    std::function<void(TaskOutcome, bool)> activation = std::exchange(pendingActivation_, nullptr);
}

// ---- State kept between launches ----

void LocalRemoteConfig::LoadState() {
    if (!std::filesystem::exists(stateFile_)) return;
    const auto text = engine::platform::AtomicFile::Read(stateFile_, kMaxStateBytes);
    const json j = text ? engine::json::Parse(*text).value_or(json()) : json();
    if (!j.is_object()) {
        engine::platform::AtomicFile::MoveAside(stateFile_, "not a remote-configuration state");
        engine::log::Warn("{}: unusable; starting with the in-app defaults", stateFile_.string());
        return;
    }
    if (const auto it = j.find("active"); it != j.end() && it->is_object()) active_ = ReadTexts(*it, stateFile_.string());
    if (const auto it = j.find("fetchTime"); it != j.end()) {
        if (const auto when = ReadMillis(*it)) info_.fetchTime = *when;
    }
    if (const auto it = j.find("fetchTimes"); it != j.end() && it->is_array()) {
        for (const json& t : *it) {
            if (const auto when = ReadMillis(t)) fetchTimes_.push_back(*when);
        }
        std::sort(fetchTimes_.begin(), fetchTimes_.end());
        while (fetchTimes_.size() > static_cast<size_t>(settings_.maxFetchesPerWindow)) fetchTimes_.pop_front();
    }
}

bool LocalRemoteConfig::SaveStateLocked() const {
    if (stateFile_.empty()) return true;
    json j;
    j["active"] = active_;
    j["fetchTime"] = ToMillis(info_.fetchTime);
    json times = json::array();
    for (const TimePoint& t : fetchTimes_) times.push_back(ToMillis(t));
    j["fetchTimes"] = std::move(times);
    std::error_code ec;
    std::filesystem::create_directories(dataFolder_, ec);
    return engine::platform::AtomicFile::Write(stateFile_, j.dump(1, ' ', false, json::error_handler_t::replace));
}

// ---- Dependencies and defaults ----

void LocalRemoteConfig::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation) {
    worker_.Post([this, continuation = std::move(continuation)] {
        DependencyStatus status = DependencyStatus::Available;
        // With no data folder there is nothing to write, so the status stays Available.
        if (!dataFolder_.empty()) {
            // What this SDK needs is a data folder it can write: make it if it is missing, then
            // prove it takes a file.
            std::error_code ec;
            std::filesystem::create_directories(dataFolder_, ec);
            const std::filesystem::path probe = dataFolder_ / ".remoteconfig-probe";
            if (ec || !engine::platform::AtomicFile::Write(probe, "ok")) {
                status = DependencyStatus::UnavailablePermission;
            }
            // The probe is removed whether or not the write worked; an error here does not alter
            // the status.
            std::filesystem::remove(probe, ec);
        }
        if (continuation) continuation(status);
    });
}

void LocalRemoteConfig::SetDefaultsAsync(std::map<std::string, DefaultValue> defaults,
                                         std::function<void(TaskOutcome)> done) {
    worker_.Post([this, defaults = std::move(defaults), done = std::move(done)] {
        {
            std::lock_guard<std::mutex> guard(mutex_);
            // Merges key by key: a repeated key takes the new value, and defaults set earlier
            // under other keys stay.
            for (const auto& [key, value] : defaults) defaults_[key] = DefaultText(value);
        }
        // Called after the lock is released, so the callback can read values without a deadlock.
        if (done) done(TaskOutcome::Completed);
    });
}

// ---- Fetch ----

void LocalRemoteConfig::FetchAsync(std::chrono::seconds cacheExpiration, std::function<void(TaskOutcome)> done) {
    const TimePoint now = Now();
    {
        std::lock_guard<std::mutex> guard(mutex_);
        if (fetching_) {
            engine::log::Warn("remote config: a fetch is already under way; this one is refused");
            worker_.Post([done] { if (done) done(TaskOutcome::Faulted); });
            return;
        }
        if (cacheExpiration.count() > 0 && fetched_ && now - fetchedAt_ < cacheExpiration) {
            info_.lastFetchStatus = LastFetchStatus::Success;
            worker_.Post([done] { if (done) done(TaskOutcome::Completed); });
            return;
        }
        // Fetches "in the future" come from a device clock that was moved back: they no longer
        // count, or a changed clock could block fetching for days.
        if (!fetchTimes_.empty() && fetchTimes_.back() > now) fetchTimes_.clear();
        while (!fetchTimes_.empty() && now - fetchTimes_.front() >= settings_.throttleWindow()) fetchTimes_.pop_front();
        if (fetchTimes_.size() >= static_cast<size_t>(settings_.maxFetchesPerWindow)) {
            info_.lastFetchStatus = LastFetchStatus::Failure;
            info_.lastFetchFailureReason = FetchFailureReason::Throttled;
            info_.throttledEndTime = fetchTimes_.front() + settings_.throttleWindow();
            worker_.Post([done] { if (done) done(TaskOutcome::Faulted); });
            return;
        }
        fetchTimes_.push_back(now);
        // Counted on disk before it starts: a fetch still under way when the game exits counts
        // against the window too, or quitting mid-fetch would get around the throttle.
        if (!SaveStateLocked()) engine::log::Warn("remote config: the fetch count could not be kept");
        fetching_ = true;
        info_.lastFetchStatus = LastFetchStatus::Pending;
    }

    const std::string& address = settings_.address;
    if (StartsWith(address, "http://") || StartsWith(address, "https://")) {
        engine::WebRequestSettings web;
        web.totalTimeout = settings_.fetchTimeout();
        web.connectTimeout = std::min(web.connectTimeout, settings_.fetchTimeout());
        web.maxBodyBytes = static_cast<size_t>(settings_.maxBytes);
        request_ = engine::WebRequest::Get(address, web);
        requestDone_ = std::move(done);
        request_->Send();
        return;
    }
    const std::filesystem::path file = StartsWith(address, "file://") ? address.substr(7) : address;
    worker_.Post([this, file, done = std::move(done)] {
        if (file.empty()) {
            engine::log::Warn("remote config: no address to fetch from");
            FinishFetch(std::nullopt, TaskOutcome::Faulted, done);
            return;
        }
        const auto text = engine::platform::AtomicFile::Read(file, static_cast<size_t>(settings_.maxBytes), settings_.fetchTimeout());
        auto values = text ? ParseValues(*text, file.string()) : std::nullopt;
        const TaskOutcome outcome = values ? TaskOutcome::Completed : TaskOutcome::Faulted;
        FinishFetch(std::move(values), outcome, done);
    });
}

void LocalRemoteConfig::Tick() {
    if (request_ && request_->isDone()) {
        const engine::WebResult result = request_->result();
        std::string body = request_->text();
        const std::string url = request_->url();
        const std::string error = request_->error();
        request_.reset();
        auto done = std::move(requestDone_);
        requestDone_ = nullptr;
        worker_.Post([this, result, body = std::move(body), url, error, done = std::move(done)] {
            if (result == engine::WebResult::Cancelled) {
                FinishFetch(std::nullopt, TaskOutcome::Canceled, done);
                return;
            }
            if (result != engine::WebResult::Success) {
                engine::log::Warn("remote config: fetching {} failed: {} {}", url, engine::ToString(result), error);
                FinishFetch(std::nullopt, TaskOutcome::Faulted, done);
                return;
            }
            auto values = ParseValues(body, url);
            const TaskOutcome outcome = values ? TaskOutcome::Completed : TaskOutcome::Faulted;
            FinishFetch(std::move(values), outcome, done);
        });
    }
    if (pendingActivation_) {
        auto done = std::move(pendingActivation_);
        pendingActivation_ = nullptr;
        worker_.Post([this, done = std::move(done)] {
            bool changed = false;
            TaskOutcome outcome = TaskOutcome::Completed;
            {
                std::lock_guard<std::mutex> guard(mutex_);
                if (fetched_) {
                    // The fetched values become active only once they are on disk: values that
                    // would be gone at the next launch are not reported as activated.
                    std::map<std::string, std::string> previous = std::exchange(active_, *fetched_);
                    if (SaveStateLocked()) {
                        changed = active_ != previous;
                        fetched_.reset();
                    } else {
                        active_ = std::move(previous);
                        outcome = TaskOutcome::Faulted;
                        engine::log::Warn("remote config: the fetched values could not be kept; the previous ones stay active");
                    }
                }
            }
            if (done) done(outcome, changed);
        });
    }
}

// Common end of every fetch that got past the checks. A failure leaves fetched_ and active_
// untouched, so earlier values remain usable.
void LocalRemoteConfig::FinishFetch(std::optional<std::map<std::string, std::string>> values, TaskOutcome outcome,
                                    std::function<void(TaskOutcome)> done) {
    {
        std::lock_guard<std::mutex> guard(mutex_);
        fetching_ = false;
        if (outcome == TaskOutcome::Completed && values) {
            fetched_ = std::move(values);
            fetchedAt_ = Now();
            info_.lastFetchStatus = LastFetchStatus::Success;
            info_.fetchTime = fetchedAt_;
        } else {
            info_.lastFetchStatus = LastFetchStatus::Failure;
            info_.lastFetchFailureReason = FetchFailureReason::Error;
        }
        // The fetch count must survive a restart, or throttling would reset with every launch.
        SaveStateLocked();
    }
    // Runs outside the lock, so the callback may call GetValue or Info, which lock mutex_
    // themselves.
    if (done) done(outcome);
}

std::optional<std::map<std::string, std::string>> LocalRemoteConfig::ParseValues(std::string_view text,
                                                                               std::string_view source) {
    // The depth-checked reader: a download nested thousands deep must not exhaust the stack.
    std::string why = "not a JSON object";
    const std::optional<json> parsed = engine::json::Parse(text, &why);
    if (!parsed || !parsed->is_object()) {
        engine::log::Warn("remote config: {}: {}; nothing fetched", source, parsed ? "not a JSON object" : why);
        return std::nullopt;
    }
    const json& j = *parsed;
    if (const auto it = j.find("entries"); it != j.end() && it->is_object() && j.size() == 1) {
        return ReadTexts(*it, source);
    }
    return ReadTexts(j, source);
}

// ---- Activation and reads ----

void LocalRemoteConfig::ActivateAsync(std::function<void(TaskOutcome, bool)> done) {
    // Activation writes the state file on the background thread, starting with the next frame,
    // so reads made right after this call still see the values active until now.
    pendingActivation_ = std::move(done);
    if (!pendingActivation_) pendingActivation_ = [](TaskOutcome, bool) {};
}

// Looks in the active values, then in the defaults, and otherwise returns an empty value marked
// Static. A fetched value stays invisible here until it is activated.
ConfigValue LocalRemoteConfig::GetValue(std::string_view key) const {
    std::lock_guard<std::mutex> guard(mutex_);
    if (const auto it = active_.find(std::string(key)); it != active_.end()) return ConfigValue(it->second, ValueSource::Remote);
    if (const auto it = defaults_.find(std::string(key)); it != defaults_.end())
        return ConfigValue(it->second, ValueSource::Default);
    return ConfigValue({}, ValueSource::Static);
}

// Returns a copy made under the lock, so its fields belong together even while a fetch is
// finishing.
ConfigInfo LocalRemoteConfig::Info() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return info_;
}

}  // namespace OrloSDK
