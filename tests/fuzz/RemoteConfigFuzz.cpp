// Remote configuration: the same bytes are the state file kept in the data folder
// (remoteconfig.json) and the server's answer to a fetch. Any bytes give a working client: the
// state is read or set aside, a usable answer is fetched and activated, the activated values
// are the ones the answer holds and read back the same from disk after a restart, and the
// value accessors read only what the text says.

#include "FuzzSupport.h"

#include "sdk/backends/LocalRemoteConfig.h"

#include <nlohmann/json.hpp>

using namespace OrloSDK;

namespace {

// A decimal integer as LongValue promises to read it: an optional '+' or '-', then digits.
bool IsDecimal(std::string_view text) {
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
    if (text.empty()) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

void CheckAccessors(const ConfigValue& value) {
    const auto number = value.LongValue();
    if (number && !value.StringValue().empty()) {
        FUZZ_CHECK(IsDecimal(value.StringValue()), "only a decimal integer reads as a number");
    }
    value.BooleanValue();
}

// The keys named by a JSON object as an answer (wrapped or not) and as a state file.
std::vector<std::string> KeysOf(const nlohmann::json& doc) {
    std::vector<std::string> keys = {"adsRate", "showIconAd"};
    for (const char* wrapper : {"entries", "active"}) {
        if (doc.contains(wrapper) && doc[wrapper].is_object()) {
            for (const auto& [key, value] : doc[wrapper].items()) keys.push_back(key);
        }
    }
    for (const auto& [key, value] : doc.items()) keys.push_back(key);
    if (keys.size() > 64) keys.resize(64);
    return keys;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLogs();
    fuzz::FixClock();  // two-digit years and fetch times read the device clock
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = fuzz::Text(data, size);
    const auto values = LocalRemoteConfig::ParseValues(text, "answer.json");
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_object()) {
        // Neither a usable answer nor a state file: nothing is fetched, and the client's start
        // (its background thread, a few waits on a busy machine) is kept for the bytes that
        // can go further. A damaged state file is set aside by the same reader either way.
        FUZZ_CHECK(!values.has_value(), "only a JSON object is a usable answer");
        return 0;
    }
    const auto folder = fuzz::FreshFolder("data");
    const auto answer = fuzz::Scratch() / "answer.json";
    fuzz::WriteFile(folder / LocalRemoteConfig::kFileName, text);
    fuzz::WriteFile(answer, text);
    const std::vector<std::string> keys = KeysOf(doc);

    RemoteConfigSettings settings;
    settings.address = answer.string();
    std::map<std::string, std::string> active;
    {
        LocalRemoteConfig client(folder, settings);
        for (const std::string& key : keys) CheckAccessors(client.GetValue(key));

        TaskOutcome fetched = TaskOutcome::Canceled;
        client.FetchAsync(std::chrono::seconds{0}, [&](TaskOutcome outcome) { fetched = outcome; });
        client.WaitIdle();
        TaskOutcome activated = TaskOutcome::Canceled;
        client.ActivateAsync([&](TaskOutcome outcome, bool) { activated = outcome; });
        client.Tick();
        client.WaitIdle();

        FUZZ_CHECK((fetched == TaskOutcome::Completed) == values.has_value() ||
                       client.Info().lastFetchFailureReason == FetchFailureReason::Throttled,
                   "a fetch succeeds exactly when the answer is usable (or it was throttled)");
        if (fetched == TaskOutcome::Completed && activated == TaskOutcome::Completed) {
            for (const auto& [key, value] : *values) {
                const ConfigValue got = client.GetValue(key);
                FUZZ_CHECK(got.source() == ValueSource::Remote && got.StringValue() == value,
                           "an activated value is the answer's");
            }
        }
        for (const std::string& key : keys) {
            const ConfigValue got = client.GetValue(key);
            CheckAccessors(got);
            if (got.source() == ValueSource::Remote) active[key] = got.StringValue();
        }
        client.StopWork();
    }
    // What was active is what the next launch starts with.
    LocalRemoteConfig restarted(folder, settings);
    for (const std::string& key : keys) {
        const ConfigValue got = restarted.GetValue(key);
        const auto it = active.find(key);
        FUZZ_CHECK((it != active.end()) == (got.source() == ValueSource::Remote), "the same keys are active after a restart");
        if (it != active.end()) FUZZ_CHECK(got.StringValue() == it->second, "an active value survives a restart");
    }
    restarted.StopWork();
    return 0;
}
