// The remote-configuration backend on its own: defaults, fetch, activation that the next read
// (and the next launch) sees, throttling across launches, bad files, and fetching over http.

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/FakeClock.h"
#include "sdk/backends/LocalRemoteConfig.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "sdk/HostileServer.h"
#include "sdk/LoopbackServer.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <thread>

namespace {

using namespace OrloSDK;
using namespace std::chrono_literals;

// The clients made here share one data folder and a clock that moves when a test advances it.
// Dropping one client and making another therefore stands for a new launch. Work goes on in the
// background, and the helpers wait for it before they return.
class LocalRemoteConfigTest : public ::testing::Test {
protected:
    // The clock starts 20000 days after the epoch. A default time_point, which stands for no fetch
    // at all, can then not be mistaken for a real fetch time.
    LocalRemoteConfigTest() : clock(std::chrono::system_clock::time_point(std::chrono::hours(24 * 20000))), scoped(clock) {}

    // Rewrites one and the same file, so an existing client sees the new text at its next fetch.
    // The stream is a temporary and is closed at the end of its statement, which means the file is
    // complete before the path is returned.
    std::string Server(const std::string& text) {
        const auto path = dir.Path() / "server.json";
        std::ofstream(path) << text;
        return path.string();
    }
    // The state is read from the data folder during construction. A test that imitates a restart
    // must reset the old client first, so that two of them do not work on the same folder.
    std::unique_ptr<LocalRemoteConfig> Make(const std::string& address, int maxFetches = 5) {
        RemoteConfigSettings s;
        s.address = address;
        s.maxFetchesPerWindow = maxFetches;
        return std::make_unique<LocalRemoteConfig>(dir.Path() / "data", s);
    }
    // Waits for the answer, which also keeps the callback's reference to the local valid. The
    // outcome starts as Canceled, so a callback that did not run looks like neither a success nor
    // a failure.
    static TaskOutcome Fetch(LocalRemoteConfig& rc) {
        TaskOutcome outcome = TaskOutcome::Canceled;
        rc.FetchAsync(0s, [&](TaskOutcome o) { outcome = o; });
        rc.WaitIdle();
        return outcome;
    }
    // The order matters: ActivateAsync just queues the activation, Tick starts it and WaitIdle
    // waits for it to finish. Without the Tick the values would not change.
    static void Activate(LocalRemoteConfig& rc) {
        rc.ActivateAsync({});
        rc.Tick();
        rc.WaitIdle();
    }
    static void Defaults(LocalRemoteConfig& rc) {
        rc.SetDefaultsAsync({{"adsRate", int64_t{120}}, {"usePriceLayer", true}, {"url", std::string("x")}}, {});
        rc.WaitIdle();
    }

    testsupport::TempDir dir;
    engine::platform::FakeClock clock;
    // Must stay below clock: members are built in the order of their declaration and destroyed in
    // reverse, so the clock exists for as long as it is installed.
    engine::platform::ScopedClock scoped;
};

// Follows one key through its layers. adsRate is 120 from the defaults, still 120 once 90 has been
// fetched, and 90 after activation. A key that is in no layer reads as 0, false or an empty
// string.
TEST_F(LocalRemoteConfigTest, ReadsSeeDefaultsUntilAFetchedValueIsActivatedAndTheNextLaunchKeepsIt) {
    auto rc = Make(Server(R"({"adsRate": 90, "usePriceLayer": false, "extra": "on"})"));
    Defaults(*rc);
    EXPECT_EQ(rc->GetValue("adsRate").LongValue(), 120);
    EXPECT_EQ(rc->GetValue("adsRate").source(), ValueSource::Default);
    EXPECT_EQ(rc->GetValue("missing").LongValue(), 0);
    EXPECT_EQ(rc->GetValue("missing").BooleanValue(), false);
    EXPECT_EQ(rc->GetValue("missing").StringValue(), "");

    EXPECT_EQ(Fetch(*rc), TaskOutcome::Completed);
    EXPECT_EQ(rc->Info().lastFetchStatus, LastFetchStatus::Success);
    EXPECT_EQ(rc->Info().fetchTime, clock.Now());
    EXPECT_EQ(rc->GetValue("adsRate").LongValue(), 120) << "fetched, not yet active";

    bool changed = false;
    rc->ActivateAsync([&](TaskOutcome, bool c) { changed = c; });
    // Nothing may have happened yet at this point. Activation waits for Tick, so values do not
    // change in the middle of a frame.
    rc->WaitIdle();
    EXPECT_EQ(rc->GetValue("adsRate").LongValue(), 120) << "activation starts with the next frame";
    rc->Tick();
    rc->WaitIdle();
    EXPECT_TRUE(changed);
    EXPECT_EQ(rc->GetValue("adsRate").LongValue(), 90);
    EXPECT_EQ(rc->GetValue("usePriceLayer").BooleanValue(), false);
    EXPECT_EQ(rc->GetValue("adsRate").source(), ValueSource::Remote);

    rc.reset();
    // The server file is now empty, but nothing is fetched from it: 90 and "on" can come from the
    // saved state alone.
    auto next = Make(Server("{}"));
    EXPECT_EQ(next->GetValue("adsRate").LongValue(), 90) << "the next launch starts with the activated values";
    EXPECT_EQ(next->GetValue("extra").StringValue(), "on");
}

// With a limit of 3 per hour the fetches are at minutes 0, 1 and 2, and the fourth try at minute 3
// is refused until minute 60. The fetch times are saved, so a new client is refused as well.
TEST_F(LocalRemoteConfigTest, FetchesAreThrottledPerWindowAcrossLaunches) {
    auto rc = Make(Server("{}"), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Fetch(*rc), TaskOutcome::Completed) << i;
        clock.Advance(1min);
    }
    const auto firstFetch = clock.Now() - 3min;
    EXPECT_EQ(Fetch(*rc), TaskOutcome::Faulted);
    EXPECT_EQ(rc->Info().lastFetchStatus, LastFetchStatus::Failure);
    EXPECT_EQ(rc->Info().lastFetchFailureReason, FetchFailureReason::Throttled);
    EXPECT_EQ(rc->Info().throttledEndTime, firstFetch + 1h);

    rc.reset();
    auto again = Make(Server("{}"), 3);
    EXPECT_EQ(Fetch(*again), TaskOutcome::Faulted) << "a restart does not reset the count";
    // Minute 3 plus 57 is minute 60, where the fetch of minute 0 leaves the window. Two fetches
    // remain in it, and the refused tries are not counted, so there is room for one more.
    clock.Advance(57min);
    EXPECT_EQ(Fetch(*again), TaskOutcome::Completed) << "the first fetch left the window";
}

TEST_F(LocalRemoteConfigTest, AnUnusableServerFileFailsTheFetchAndLeavesTheValues) {
    // Valid JSON, but 5000 lists deep. The parser must turn it down by a depth limit, as a
    // recursive descent without one could run out of stack.
    const std::string deep = R"({"a": )" + std::string(5000, '[') + std::string(5000, ']') + "}";
    const std::pair<std::string, const char*> cases[] = {
        {"not json", "not JSON"}, {"[1,2,3]", "a list"}, {"", "empty"}, {deep, "nested too deep"}};
    for (const auto& [text, what] : cases) {
        SCOPED_TRACE(what);
        // The cases share one data folder and so one fetch history. The limit of 100 keeps the
        // throttle out of the way, so a failure here is due to the file.
        auto rc = Make(Server(text), 100);
        Defaults(*rc);
        EXPECT_EQ(Fetch(*rc), TaskOutcome::Faulted);
        EXPECT_EQ(rc->Info().lastFetchFailureReason, FetchFailureReason::Error);
        // Activating after a failed fetch must find nothing to apply, so the default stays
        // readable.
        Activate(*rc);
        EXPECT_EQ(rc->GetValue("adsRate").LongValue(), 120);
    }
    auto missing = Make((dir.Path() / "nowhere.json").string(), 100);
    EXPECT_EQ(Fetch(*missing), TaskOutcome::Faulted);
    auto none = Make("", 100);
    EXPECT_EQ(Fetch(*none), TaskOutcome::Faulted);
}

// Saving comes before switching: if the new state cannot be written, the old values stay active in
// memory. Otherwise this run would use 45 while the next launch came up with 90.
TEST_F(LocalRemoteConfigTest, AnActivationThatCannotBeKeptFailsAndThePreviousValuesStay) {
    auto rc = Make(Server(R"({"adsRate": 90})"), 100);
    Defaults(*rc);
    ASSERT_EQ(Fetch(*rc), TaskOutcome::Completed);
    Activate(*rc);
    ASSERT_EQ(rc->GetValue("adsRate").LongValue(), 90);

    // A folder in the state file's place: no write can replace it.
    Server(R"({"adsRate": 45})");
    ASSERT_EQ(Fetch(*rc), TaskOutcome::Completed);
    const auto state = rc->stateFile();
    std::filesystem::remove(state);
    // The child keeps the folder from being empty, so neither a rename onto it nor a plain remove
    // can clear the way for the state file.
    std::filesystem::create_directories(state / "blocker");
    // Both start as the opposite of what is expected, so a completion that did not run would fail
    // the checks.
    TaskOutcome outcome = TaskOutcome::Completed;
    bool changed = true;
    rc->ActivateAsync([&](TaskOutcome o, bool c) { outcome = o, changed = c; });
    rc->Tick();
    rc->WaitIdle();
    EXPECT_EQ(outcome, TaskOutcome::Faulted);
    EXPECT_FALSE(changed);
    EXPECT_EQ(rc->GetValue("adsRate").LongValue(), 90);

    // Once the state can be written again, the values fetched are still there to activate.
    std::filesystem::remove_all(state);
    rc->ActivateAsync([&](TaskOutcome o, bool c) { outcome = o, changed = c; });
    rc->Tick();
    rc->WaitIdle();
    EXPECT_EQ(outcome, TaskOutcome::Completed);
    EXPECT_TRUE(changed);
    EXPECT_EQ(rc->GetValue("adsRate").LongValue(), 45);
    rc.reset();
    // The server file is {} and is not fetched, so 45 was read back from the state file.
    EXPECT_EQ(Make(Server("{}"))->GetValue("adsRate").LongValue(), 45);
}

TEST_F(LocalRemoteConfigTest, AFetchFromSomethingOtherThanARegularFileFailsAtOnce) {
    const auto fifo = dir.Path() / "server.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string addresses[] = {fifo.string(), "file://" + fifo.string(), dir.Path().string()};
    for (const std::string& address : addresses) {
        SCOPED_TRACE(address);
        auto rc = Make(address, 100);
        EXPECT_EQ(Fetch(*rc), TaskOutcome::Faulted);
        EXPECT_EQ(rc->Info().lastFetchFailureReason, FetchFailureReason::Error);
    }
}

TEST_F(LocalRemoteConfigTest, ServerValuesMayBeWrappedAndOnlyPlainValuesAreTaken) {
    auto parsed = LocalRemoteConfig::ParseValues(R"({"entries": {"a": "1", "b": 2.5, "c": true, "d": [1], "e": {"x": 1}}})", "test");
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->at("a"), "1");
    EXPECT_EQ(parsed->at("b"), "2.5");
    EXPECT_EQ(parsed->at("c"), "true");
    EXPECT_EQ(parsed->count("d"), 0u);
    EXPECT_EQ(parsed->count("e"), 0u);
}

TEST_F(LocalRemoteConfigTest, ValuesConvertLikeTheSdksOwnConversions) {
    // An empty optional means that the text does not convert to that type, which is different from
    // converting to 0 or false.
    struct Case {
        const char* text;
        std::optional<int64_t> asLong;
        std::optional<bool> asBool;
    };
    // A number must use up the whole text: "12abc" and "9.5" give nothing, not 12 or 9. One sign
    // is accepted, so "+7" is 7 but "+-5" fails. 4294967296 is 2 to the 32nd and shows that the
    // range is wider than 32 bits. The empty text is false as a boolean but is no number, and
    // words such as "FALSE" are matched without regard to case.
    const Case cases[] = {
        {"90", 90, std::nullopt}, {"-5", -5, std::nullopt}, {"+7", 7, std::nullopt},
        {"4294967296", 4294967296LL, std::nullopt}, {"1", 1, true}, {"0", 0, false},
        {"true", std::nullopt, true}, {"FALSE", std::nullopt, false}, {"on", std::nullopt, true},
        {"12abc", std::nullopt, std::nullopt}, {"9.5", std::nullopt, std::nullopt}, {"", std::nullopt, false},
        {"+-5", std::nullopt, std::nullopt}, {"+", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const ConfigValue v(c.text, ValueSource::Remote);
        EXPECT_EQ(v.LongValue(), c.asLong);
        EXPECT_EQ(v.BooleanValue(), c.asBool);
    }
}

TEST_F(LocalRemoteConfigTest, ADamagedStateFileIsSetAsideAndTheDefaultsServe) {
    std::filesystem::create_directories(dir.Path() / "data");
    // Written before the client is made, because the state is read in its constructor.
    std::ofstream(dir.Path() / "data" / LocalRemoteConfig::kFileName) << "{ broken";
    auto rc = Make(Server("{}"));
    Defaults(*rc);
    EXPECT_EQ(rc->GetValue("adsRate").LongValue(), 120);
    bool asideFound = false;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path() / "data")) {
        // The broken file is renamed and not deleted, so its content can still be looked at. The
        // rest of the new name is left open here, so a part of it is searched for.
        asideFound |= e.path().filename().string().find(".corrupt-") != std::string::npos;
    }
    EXPECT_TRUE(asideFound);
}

// The times are out of range or negative, among them the largest signed and unsigned 64-bit
// values, which would overflow when turned into a clock time. They are dropped one by one, while
// the active values in the same file are still used.
TEST_F(LocalRemoteConfigTest, FetchTimesNoClientCanHaveWrittenAreIgnoredAndTheActiveValuesStay) {
    std::filesystem::create_directories(dir.Path() / "data");
    std::ofstream(dir.Path() / "data" / LocalRemoteConfig::kFileName)
        << R"({"active": {"adsRate": "30"}, "fetchTime": 9223372036854775807,
               "fetchTimes": [18446744073709551615, -9223372036851, -1, -1, -1, -1]})";
    // The default limit is 5 and the file lists six fetch times. If they were counted, the fetch
    // below would be throttled.
    auto rc = Make(Server(R"({"adsRate": "45"})"));
    EXPECT_EQ(rc->GetValue("adsRate").LongValue(), 30);
    EXPECT_EQ(rc->Info().fetchTime, std::chrono::system_clock::time_point{});
    // None of them counts against the throttle: the fetch goes ahead.
    EXPECT_EQ(Fetch(*rc), TaskOutcome::Completed);
    Activate(*rc);
    EXPECT_EQ(rc->GetValue("adsRate").LongValue(), 45);
}

TEST_F(LocalRemoteConfigTest, TheDependencyCheckRunsInTheBackgroundAndNeedsAWritableDataFolder) {
    auto rc = Make(Server("{}"));
    std::thread::id ranOn;
    // Starts as a failure so that Available has to come from the check.
    DependencyStatus status = DependencyStatus::UnavailableOther;
    rc->CheckAndFixDependenciesAsync([&](DependencyStatus s) {
        ranOn = std::this_thread::get_id();
        status = s;
    });
    // Needed before ranOn and status are read, since the callback writes them on another thread.
    rc->WaitIdle();
    EXPECT_EQ(status, DependencyStatus::Available);
    EXPECT_NE(ranOn, std::this_thread::get_id());
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path() / "data")) << "the check makes the folder";

    // A plain file has the folder's name, so the folder cannot be created and the check must
    // report a permission problem.
    std::ofstream(dir.Path() / "blocked") << "a file where the folder should be";
    LocalRemoteConfig blocked(dir.Path() / "blocked", RemoteConfigSettings{});
    blocked.CheckAndFixDependenciesAsync([&](DependencyStatus s) { status = s; });
    blocked.WaitIdle();
    EXPECT_EQ(status, DependencyStatus::UnavailablePermission);
}

// An http fetch moves on with the world's frames, unlike a file fetch, which needs just WaitIdle.
// The loop therefore steps the world, ticks the client and waits for its background work in each
// round.
TEST_F(LocalRemoteConfigTest, AnHttpAddressIsFetchedThroughTheFrameLoopsWebRequests) {
    engine::World world;
    sdktest::OneBodyServer server(R"({"adsRate": 75})");
    auto rc = Make(server.Url());
    // -1 means no answer yet. It is atomic because the completion may run on another thread than
    // the loop that reads it.
    std::atomic<int> outcome{-1};
    rc->FetchAsync(0s, [&](TaskOutcome o) { outcome = static_cast<int>(o); });
    EXPECT_EQ(rc->Info().lastFetchStatus, LastFetchStatus::Pending);
    // The cap on frames ends the loop if no answer comes, and the assertion after it then reports
    // the failure.
    for (int frame = 0; frame < 200000 && outcome < 0; ++frame) {
        world.Step(1.0f / 60.0f);
        rc->Tick();
        rc->WaitIdle();
    }
    ASSERT_EQ(outcome, static_cast<int>(TaskOutcome::Completed));
    Activate(*rc);
    EXPECT_EQ(rc->GetValue("adsRate").LongValue(), 75);
}

TEST_F(LocalRemoteConfigTest, AStoppedClientLetsGoOfTheCompletionsNoFrameWillRun) {
    // A completion may hold the client it was handed to (the services' bootstrap did): once the
    // client is stopped nothing runs it, and kept, it would keep the client alive for good.
    engine::World world;
    sdktest::OneBodyServer server(R"({"adsRate": 75})");
    for (const bool activation : {false, true}) {
        SCOPED_TRACE(activation ? "an activation waiting for its frame" : "an http fetch under way");
        RemoteConfigSettings s;
        s.address = server.Url();
        // The completions below capture this shared pointer, so the client holds a callback that
        // holds the client. StopWork has to drop the callback to break that ring.
        auto rc = std::make_shared<LocalRemoteConfig>(dir.Path() / "data", s);
        const std::weak_ptr<LocalRemoteConfig> weak = rc;
        // Neither piece of work can finish by itself: the activation waits for a Tick and the http
        // fetch for a world step, and the test makes neither call.
        if (activation) {
            rc->ActivateAsync([rc](TaskOutcome, bool) {});
        } else {
            rc->FetchAsync(0s, [rc](TaskOutcome) {});
        }
        rc->StopWork();
        rc.reset();
        EXPECT_TRUE(weak.expired());
    }
}

// Plays a list of bad answers one after another. After each of them the fetch must fail in time,
// the default must still be read, and the data folder must be fit for the next launch.
TEST_F(LocalRemoteConfigTest, AHostileServerNeitherHangsTheFetchNorChangesAValue) {
    engine::World world;
    sdktest::HostileServer server;
    // The client gets the same limit of 65536 bytes that the behaviours are built with.
    constexpr int kMaxBytes = 64 * 1024;
    const auto behaviours = sdktest::HostileServer::All(
        kMaxBytes, sdktest::HostileServer::ReadFile(ORLO_SOURCE_DIR "/tests/sdk/fixtures/zeros-16mib.json.gz"));
    server.Play(behaviours);
    const auto limit = 1000ms;
    std::chrono::milliseconds longest{0};
    for (const auto& behaviour : behaviours) {
        SCOPED_TRACE(behaviour.path);
        // The leading slash is cut off because joining an absolute path would replace the
        // temporary folder instead of adding to it. A folder per behaviour keeps the throttle and
        // the saved state of one from reaching the next.
        const auto data = dir.Path() / behaviour.path.substr(1);
        RemoteConfigSettings settings;
        settings.address = server.Url(behaviour.path);
        settings.maxBytes = kMaxBytes;
        settings.fetchTimeoutSeconds = 1.0f;
        auto rc = std::make_unique<LocalRemoteConfig>(data, settings);
        Defaults(*rc);
        std::atomic<int> outcome{-1};
        const auto start = std::chrono::steady_clock::now();
        rc->FetchAsync(0s, [&](TaskOutcome o) { outcome = static_cast<int>(o); });
        // The ten seconds are a guard for the test itself, well beyond the client's one-second
        // limit. They are measured on the steady clock, because the fixture's clock stands still
        // here.
        while (outcome < 0 && std::chrono::steady_clock::now() - start < 10s) {
            world.Step(1.0f / 60.0f);
            rc->Tick();
            rc->WaitIdle();
            // Gives the server and the connection some real time between frames.
            std::this_thread::sleep_for(2ms);
        }
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        longest = std::max(longest, took);
        EXPECT_EQ(outcome, static_cast<int>(TaskOutcome::Faulted));
        // The one-second timeout plus 1500 ms of slack allows 2500 ms, which leaves room for a
        // slow machine.
        EXPECT_LT(took, limit + 1500ms) << "the fetch outlived its time limit";
        Activate(*rc);
        EXPECT_EQ(rc->GetValue("adsRate").LongValue(), 120) << "a value from a bad answer was used";
        EXPECT_EQ(rc->GetValue("adsRate").source(), ValueSource::Default);
        rc.reset();
        // What is on disk is whole: the next launch reads it without complaint and still has no
        // fetched value, and no temporary file is left behind.
        for (const auto& entry : std::filesystem::directory_iterator(data)) {
            EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
        }
        engine::log::Capture capture;
        auto next = std::make_unique<LocalRemoteConfig>(data, settings);
        EXPECT_FALSE(capture.Contains("unusable"));
        // Static means that neither a saved nor a default value was found. This client was given
        // no defaults, so a value from the bad answer that had been saved would show up here as
        // Remote.
        EXPECT_EQ(next->GetValue("adsRate").source(), ValueSource::Static);
    }
    std::printf("hostile server: %zu behaviours, longest fetch %lld ms\n", behaviours.size(),
                static_cast<long long>(longest.count()));
}

}  // namespace
