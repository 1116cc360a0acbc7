#pragma once
// The SDK fixture with a loopback time server: the build configuration points the network
// time at it (or at a closed port, for an unreachable server), and helpers run frames until a
// component's web exchange has ended.

#include "sdk/LoopbackServer.h"
#include "sdk/SdkFixture.h"
#include "sdk/TestHttpServer.h"

#include "engine/core/Component.h"
#include "sdk/root/BuildConfig.h"
#include "sdk/common/NetTime.h"
#include "sdk/removeads/MyRemoveAds.h"

#include <functional>
#include <optional>
#include <thread>

namespace sdktest {

class NetServicesTest : public SdkTest {
protected:
    using TimePoint = std::chrono::system_clock::time_point;

    /// The moment the fixture's clock starts at; scenarios count hours from it.
    TimePoint Base() const { return base_; }
    TimePoint At(double hours) const {
        return base_ + std::chrono::duration_cast<TimePoint::duration>(std::chrono::duration<double, std::ratio<3600>>(hours));
    }

    void AdjustBuildConfig(OrloSDK::BuildConfig& config) override { PointAt(config, true); }

    /// Points the network time at the loopback server (true) or at a port where nothing listens.
    void SetTimeServerReachable(bool reachable) {
        OrloSDK::BuildConfig config = OrloSDK::BuildConfig::Current();
        PointAt(config, reachable);
        OrloSDK::BuildConfig::Install(std::move(config));
    }

    /// Waits for the time request the ad removal makes when the services root is created.
    void SettleRemovalFetch() {
        OrloSDK::Orlo* root = OrloSDK::Orlo::Instance();
        OrloSDK::MyRemoveAds* removal = root ? root->myRemoveAds() : nullptr;
        if (removal) RunUntil([removal] { return !removal->IsSequenceRunning("IEStartGetNetDateTime"); });
    }

    /// Runs frames (sleeping a little real time between them, for the server's thread) until
    /// `done` holds, at most `maxFrames`.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 600) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            Frame();
        }
        return done();
    }

    /// Runs frames covering `seconds` of game time, leaving the server's thread a little real
    /// time between them.
    void RunFor(double seconds) {
        const int frames = static_cast<int>(seconds * 60.0 + 0.5);
        for (int i = 0; i < frames; ++i) {
            std::this_thread::sleep_for(std::chrono::microseconds(500));
            Frame();
        }
    }

    void PointAt(OrloSDK::BuildConfig& config, bool reachable) {
        config.timeServerURL = reachable ? server.Url("/") : ClosedLoopbackUrl();
        config.probeAddress = config.timeServerURL;
        config.probeTimeout = std::chrono::milliseconds(1000);
    }

    TestHttpServer server;
    TimePoint base_ = clock.Now();
};

}  // namespace sdktest
