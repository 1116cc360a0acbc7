/*
 * Grants or refuses a ticket for a review flow, and spends the quota and opens the store page once
 * that ticket is launched. Requesting alone records nothing, so a ticket that is never launched
 * uses up no quota. One process-wide slot holds the installed client, with a built-in StoreReview
 * answering while the slot is empty.
 */
#include "sdk/backends/StoreReview.h"

#include "engine/core/Log.h"
#include "engine/platform/Browser.h"
#include "engine/platform/Stores.h"
#include "sdk/common/NetTime.h"
#include "sdk/root/MyGameConfig.h"

namespace OrloSDK {

namespace {

std::shared_ptr<ReviewClient>& Installed() {
    static std::shared_ptr<ReviewClient> client;
    return client;
}

}  // namespace

void StoreReview::RequestReviewFlow(std::function<void(std::optional<ReviewTicket>)> done) {
    const std::string last = engine::platform::Stores::Prefs().GetString(kLastShownKey, "");
    const auto lastShown = last.empty() ? std::nullopt : ParseRoundTrip(last);
    // The comparison is strict: at exactly 3 days a flow is allowed again.
    const bool quiet = lastShown && Distance(NetClock::Now(), *lastShown) < std::chrono::days(kQuietDays);
    if (shownThisRun_ || quiet || MyGameConfig::StoreURL().empty()) {
        if (done) done(std::nullopt);
        return;
    }
    if (done) done(ReviewTicket{"review-" + std::to_string(++tickets_)});
}

void StoreReview::LaunchReviewFlow(const ReviewTicket& ticket, std::function<void()> done) {
    shownThisRun_ = true;
    ++launched_;
    engine::platform::Stores::Prefs().SetString(kLastShownKey, FormatRoundTrip(NetClock::Now()));
    engine::log::Info("review flow {}: the store page", ticket.id);
    engine::Browser::OpenURL(MyGameConfig::StoreURL());
    if (done) done();
}

ReviewClient& ReviewClient::Current() {
    static StoreReview fallback;
    ReviewClient* c = Installed().get();
    // The reference shares no ownership, so fetch it anew after Install.
    return c ? *c : fallback;
}

void ReviewClient::Install(std::shared_ptr<ReviewClient> client) { Installed() = std::move(client); }

}  // namespace OrloSDK
