#pragma once
// Starts analytics and remote configuration, registers the in-app defaults of the publisher's
// tunable values, fetches the server's values and copies the active ones into the ad
// coordinator and the house-ads store. The values copied are those active when the copy runs,
// which is before this launch's fetch is activated: a value changed on the server reaches the
// game on the launch after the one that fetched it.

#include "engine/core/Component.h"
#include "sdk/remoteconfig/RemoteConfigClient.h"

#include <map>
#include <memory>
#include <string>

namespace OrloSDK {

class AnalyticsClient;

class MyFirebase final : public engine::Component {
    ORLO_COMPONENT(MyFirebase)
public:
    /// Inactivity after which analytics starts a new session.
    static constexpr std::chrono::minutes kSessionTimeout{30};

    /// The dependency check's result (Available until a check said otherwise).
    DependencyStatus dependencyStatus = DependencyStatus::Available;

    /// Once, from Ads.InitServices: checks the SDK's dependencies on a background thread and,
    /// when they are there, sets everything up.
    void InitFirebase();
    /// Asks for the server's values (cache age zero); FetchComplete follows on the main thread.
    void FetchDataAsync();
    /// Logs the fetch's outcome and, after a successful one, activates it and copies values.
    void FetchComplete(TaskOutcome outcome);
    /// Copies the 14 active values into the coordinator and the house-ads store, then starts
    /// the house-ad configuration downloads that are switched on.
    void SetFetchDate();

    /// The in-app defaults, as registered (keys exactly as registered).
    static std::map<std::string, DefaultValue> Defaults();

    /// Background part of the start-up: analytics settings and the defaults. Touches only the
    /// two clients and the log; continues on the main thread.
    static void StartInitializeFirebase(std::shared_ptr<AnalyticsClient> analytics,
                                        std::shared_ptr<RemoteConfigClient> remote,
                                        engine::Ref<MyFirebase> self);

private:
    void OnDefaultsRegistered();
};

}  // namespace OrloSDK
