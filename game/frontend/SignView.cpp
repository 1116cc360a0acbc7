/*
 * Sends one time request at start and keeps the date found in the answer. Start picks the address,
 * and RequestToday waits for the reply and passes its body to ReadDate; a failed request or a body
 * without a date leaves today unchanged.
 */
#include "game/frontend/SignView.h"

#include "engine/core/ComponentType.h"
#include "engine/core/Log.h"
#include "engine/platform/WebRequest.h"
#include "sdk/common/NetTime.h"
#include "sdk/root/BuildConfig.h"

#include <nlohmann/json.hpp>

namespace game {

ORLO_DEFINE_COMPONENT(SignView)

namespace {
constexpr size_t kMaxBodyBytes = 16 * 1024;
constexpr size_t kLoggedBodyChars = 200;
}  // namespace

void SignView::Start() {
    std::string url = ntpUrl.empty() ? OrloSDK::BuildConfig::Current().worldClockURL : ntpUrl;
    if (url.empty()) return;
    StartSequence("RequestToday", RequestToday(std::move(url)));
}

std::optional<std::chrono::system_clock::time_point> SignView::ReadDate(std::string_view body) {
    while (!body.empty() && (body.back() == '\n' || body.back() == '\r' || body.back() == ' ')) body.remove_suffix(1);
    if (auto t = OrloSDK::ParseRoundTrip(body)) return t;
    if (auto t = OrloSDK::ParseServerDate(body)) return t;
    // With exceptions turned off, malformed text yields a discarded value that is not an object,
    // so it falls through to the empty result.
    const nlohmann::json j = nlohmann::json::parse(body, nullptr, false);
    if (j.is_object()) {
        if (const auto it = j.find("currentDateTime"); it != j.end() && it->is_string()) {
            // The offset sign sits at index 16 when seconds are absent; inserting there turns the
            // 22-character form into "2019-05-27T15:51:00-04:00", which is then parsed as a
            // round-trip date.
            std::string text = it->get<std::string>();
            // The service writes minutes without seconds ("2019-05-27T15:51-04:00").
            if (text.size() == 22 && text[16] != ':') text.insert(16, ":00");
            return OrloSDK::ParseRoundTrip(text);
        }
    }
    return std::nullopt;
}

engine::Sequence SignView::RequestToday(std::string url) {
    engine::WebRequestSettings settings = OrloSDK::TimeRequestSettings();
    settings.maxBodyBytes = kMaxBodyBytes;
    auto request = engine::WebRequest::Get(std::move(url), settings);
    co_await request->Send();
    if (request->result() != engine::WebResult::Success) {
        engine::log::Info("{}", request->error());
        co_return;
    }
    const std::string& body = request->text();
    if (const auto t = ReadDate(body)) today = *t;
    // Logged whether or not a date was found, cut to 200 characters so that a long body cannot
    // flood the log.
    engine::log::Info("time is : {}", body.substr(0, kLoggedBodyChars));
}

}  // namespace game
