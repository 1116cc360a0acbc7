/*
 * Brings up analytics and remote configuration as a chain of asynchronous steps: dependency check,
 * analytics settings and in-app defaults, fetch, then the copy of values into the ad objects.
 * InitFirebase is the entry, and each later step is started by the completion of the one before
 * it. SDK callbacks may arrive on a background thread, so those that touch the component post to
 * the main thread and look it up again through a Ref, which covers a component destroyed in the
 * meantime. Numbers and booleans are checked before they replace a field.
 */
#include "sdk/remoteconfig/MyFirebase.h"

#include "engine/core/ComponentType.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "sdk/ads/Ads.h"
#include "sdk/analytics/AnalyticsClient.h"
#include "sdk/common/Clients.h"
#include "sdk/common/MainThreadDispatcher.h"
#include "sdk/houseads/MyAds.h"
#include "sdk/root/Orlo.h"

#include <chrono>
#include <cstdint>
#include <ctime>
#include <limits>
#include <memory>

namespace OrloSDK {

ORLO_DEFINE_COMPONENT(MyFirebase)

namespace {

// Local date and time as the log shows it, e.g. "2026-12-22 20:45:51".
std::string FormatTime(std::chrono::system_clock::time_point t) {
    // localtime_r fills the caller's own struct, so calls from several threads do not share a
    // buffer as they would with localtime. The pattern gives 19 characters for a four-digit year,
    // well within the 32 bytes.
    const std::time_t seconds = std::chrono::system_clock::to_time_t(t);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

// Remote values are outside input: each is held to the limits its field declares, and a value
// that does not fit leaves the field as it was. Warnings read like a configuration file's,
// "remote config: adsRate = "-5": out of range (>= 0); kept 120".
constexpr const char* kRemoteSource = "remote config";

// Quotes at most the first 64 bytes of the value, so that a very long remote text cannot swell the
// log line.
void WarnRemote(const char* key, const ConfigValue& value, const std::string& why) {
    engine::LoadContext ctx;
    ctx.file = kRemoteSource;
    ctx.WarnText(key, "\"" + value.StringValue().substr(0, 64) + "\"", why);
}

// Takes the object and a pointer to member instead of a plain reference, because the declared
// limits are looked up by member. Both checks come before the single assignment, so the field
// holds either its old value or a fully checked new one.
template <typename C>
void ReadInt(const RemoteConfigClient& remote, const char* key, C& target, int C::*member) {
    int& field = target.*member;
    const ConfigValue value = remote.GetValue(key);
    const std::optional<int64_t> v = value.LongValue();
    // The value is read with 64 bits and must fit 32 before the cast below: 3000000000 is above
    // 2147483647, so it is refused here instead of wrapping to a negative number that the limits
    // would then judge.
    if (!v || *v < std::numeric_limits<int32_t>::min() || *v > std::numeric_limits<int32_t>::max()) {
        WarnRemote(key, value, "not a 32-bit integer; kept " + std::to_string(field));
        return;
    }
    if (!engine::WithinFieldLimits(member, static_cast<int>(*v))) {
        WarnRemote(key, value, "out of range (" + engine::FieldLimitText(member) + "); kept " + std::to_string(field));
        return;
    }
    field = static_cast<int>(*v);
}

// An unrecognised text such as "maybe" keeps the current setting, while an empty text is a valid
// false and overwrites it.
void ReadBool(const RemoteConfigClient& remote, const char* key, bool& field) {
    const ConfigValue value = remote.GetValue(key);
    const std::optional<bool> v = value.BooleanValue();
    if (!v) {
        WarnRemote(key, value, std::string("not a boolean; kept ") + (field ? "true" : "false"));
        return;
    }
    field = *v;
}

// The coordinator's integers by the key they are read under, in the order they are read.
struct RemoteInt {
    const char* key;
    int Ads::*field;
};
// The key "adsRate" fills adsRateStart; the other keys match their member's name. A new integer
// needs a row here, and a row in Defaults() if it should have a value before the first fetch.
constexpr RemoteInt kAdsIntegers[] = {
    {"adsRate", &Ads::adsRateStart},
    {"adsRateMax", &Ads::adsRateMax},
    {"adsRateMin", &Ads::adsRateMin},
    {"skipRwdAdValue", &Ads::skipRwdAdValue},
    {"completeRwdAdValue", &Ads::completeRwdAdValue},
    {"noAdsTimeA", &Ads::noAdsTimeA},
    {"noAdsTimeB", &Ads::noAdsTimeB},
    {"noAdsTimeC", &Ads::noAdsTimeC},
    {"rwdMulti", &Ads::rwdMulti},
};

}  // namespace

std::map<std::string, DefaultValue> MyFirebase::Defaults() {
    // The spelled-out types pick the alternative of DefaultValue: int64_t{120} is stored as an
    // integer and std::string() as an empty text, with no conversion left to overload rules.
    return {
        {"adsRate", int64_t{120}},
        {"adsRateMax", int64_t{240}},
        {"adsRateMin", int64_t{60}},
        {"skipRwdAdValue", int64_t{15}},
        {"completeRwdAdValue", int64_t{60}},
        {"noAdsTimeA", int64_t{5}},
        {"noAdsTimeB", int64_t{10}},
        {"noAdsTimeC", int64_t{15}},
        {"showIconAD", false},
        {"showVideoAD", false},
        {"iconADConfigURL", std::string()},
        {"videoADConfigURL", std::string()},
        {"rwdMulti", int64_t{2}},
        {"usePriceLayer", true},
    };
}

void MyFirebase::InitFirebase() {
    std::shared_ptr<AnalyticsClient> analytics = Clients::Analytics();
    std::shared_ptr<RemoteConfigClient> remote = Clients::RemoteConfig();
    // Without a remote client the whole start-up stops here, so the analytics settings in
    // StartInitializeFirebase are not applied either.
    if (!remote) {
        engine::log::Warn("remote configuration has no client; nothing is fetched");
        return;
    }
    const engine::Ref<MyFirebase> self(this);
    // The continuation runs on the SDK's thread: it may touch the clients and the log only.
    remote->CheckAndFixDependenciesAsync([analytics, remote, self](DependencyStatus status) {
        // The field belongs to the main thread, so its update is posted. The decision below uses
        // the status passed in and does not wait for that update.
        MainThreadDispatcher::PostToMain([self, status] {
            if (MyFirebase* f = self.Get()) f->dependencyStatus = status;
        });
        if (status == DependencyStatus::Available) {
            StartInitializeFirebase(analytics, remote, self);
        } else {
            engine::log::Error("Could not resolve all analytics dependencies: {}", ToString(status));
        }
    });
}

void MyFirebase::StartInitializeFirebase(std::shared_ptr<AnalyticsClient> analytics,
                                         std::shared_ptr<RemoteConfigClient> remote, engine::Ref<MyFirebase> self) {
    engine::log::Info("Initializing analytics and remote configuration");
    // Analytics is optional, while remote is used unchecked below: InitFirebase returns early when
    // it is null.
    if (analytics) {
        analytics->SetAnalyticsCollectionEnabled(true);
        analytics->SetUserProperty(AnalyticsNames::UserPropertySignUpMethod, "Google");
        analytics->SetSessionTimeoutDuration(kSessionTimeout);
    }
    // The outcome of the registration is ignored, so the fetch follows even when it faulted or was
    // canceled. Starting the fetch from this callback keeps it behind the defaults.
    remote->SetDefaultsAsync(Defaults(), [self](TaskOutcome) {
        MainThreadDispatcher::PostToMain([self] {
            if (MyFirebase* f = self.Get()) f->OnDefaultsRegistered();
        });
    });
}

void MyFirebase::OnDefaultsRegistered() {
    engine::log::Info("RemoteConfig configured and ready!");
    FetchDataAsync();
}

void MyFirebase::FetchDataAsync() {
    const std::shared_ptr<RemoteConfigClient>& remote = Clients::RemoteConfig();
    if (!remote) return;
    engine::log::Info("Fetching data...");
    const engine::Ref<MyFirebase> self(this);
    // With an expiration of zero no cached value counts as young enough, so each call asks the
    // server.
    remote->FetchAsync(std::chrono::seconds(0), [self](TaskOutcome outcome) {
        MainThreadDispatcher::PostToMain([self, outcome] {
            if (MyFirebase* f = self.Get()) f->FetchComplete(outcome);
        });
    });
}

void MyFirebase::FetchComplete(TaskOutcome outcome) {
    if (outcome == TaskOutcome::Canceled) {
        engine::log::Info("Fetch canceled.");
    } else if (outcome == TaskOutcome::Faulted) {
        engine::log::Info("Fetch encountered an error.");
    } else {
        engine::log::Info("Fetch completed successfully!");
    }
    // The client is looked up afresh because the services may have stopped between the fetch and
    // this frame.
    const std::shared_ptr<RemoteConfigClient> remote = Clients::RemoteConfig();
    if (!remote) return;
    const ConfigInfo info = remote->Info();
    // The outcome above only selects a log line. What happens next depends on the status the
    // client reports for its last fetch.
    switch (info.lastFetchStatus) {
        case LastFetchStatus::Success: {
            // The client keeps this completion until a frame runs it: held weakly, the client is
            // not kept alive by its own completion when the services stop before that frame.
            const std::weak_ptr<RemoteConfigClient> client = remote;
            remote->ActivateAsync([client](TaskOutcome activation, bool) {
                MainThreadDispatcher::PostToMain([client, activation] {
                    if (activation != TaskOutcome::Completed) {
                        engine::log::Warn("the fetched remote data could not be activated; the previous values stay");
                        return;
                    }
                    // The lock fails once the client is gone; the log line is then dropped, and
                    // nothing else depends on it.
                    const std::shared_ptr<RemoteConfigClient> live = client.lock();
                    if (!live) return;
                    engine::log::Info("Remote data loaded and ready (last fetch time {}).",
                                      FormatTime(live->Info().fetchTime));
                });
            });
            // Runs before the activation above has finished: it copies the values that were
            // active until now.
            SetFetchDate();
            break;
        }
        case LastFetchStatus::Failure:
            switch (info.lastFetchFailureReason) {
                case FetchFailureReason::Throttled:
                    engine::log::Info("Fetch throttled until {}", FormatTime(info.throttledEndTime));
                    break;
                case FetchFailureReason::Error:
                    engine::log::Info("Fetch failed for unknown reason");
                    break;
                // Other reasons, such as Invalid, pass without a log line.
                default:
                    break;
            }
            break;
        case LastFetchStatus::Pending:
            engine::log::Info("Latest Fetch call still pending.");
            break;
    }
}

void MyFirebase::SetFetchDate() {
    const std::shared_ptr<RemoteConfigClient> remote = Clients::RemoteConfig();
    if (!remote) return;
    Ads* ads = gameObject().GetComponent<Ads>();
    Orlo* root = Orlo::Instance();
    // With a root present its store is used, even if that is null; this object's own component
    // serves only when there is no root.
    MyAds* houseAds = root ? root->myAds() : gameObject().GetComponent<MyAds>();
    if (ads) {
        // Each value is read and checked by itself, so one refused integer does not hold back the
        // rest.
        for (const RemoteInt& value : kAdsIntegers) ReadInt(*remote, value.key, *ads, value.field);
        ReadBool(*remote, "usePriceLayer", ads->usePriceLayer);
    }
    if (houseAds) {
        ReadBool(*remote, "showIconAd", houseAds->showIconAd);
        ReadBool(*remote, "showVideoAd", houseAds->showVideoAd);
        houseAds->iconAdConfigURL = remote->GetValue("iconAdConfigURL").StringValue();
        houseAds->videoAdConfigURL = remote->GetValue("videoAdConfigURL").StringValue();
        // Downloads start last, after both switches and both addresses have been copied, so
        // neither begins with half of the settings in place.
        if (houseAds->showIconAd) houseAds->DownloadIconAdConfigTxt();
        if (houseAds->showVideoAd) houseAds->DownloadVideoAdConfigTxt();
    }
}

}  // namespace OrloSDK
