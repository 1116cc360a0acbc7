// Network time: the Date header forms, the round-trip form the claim and removal times are
// saved in, and a network clock that no device-clock change moves.

#include "sdk/common/NetTime.h"

#include "sdk/SdkFixture.h"

namespace sdktest {
namespace {

using namespace std::chrono;

TEST(NetTime, TheRoundTripFormWritesLocalTimeWithItsOffsetAndReadsBackTheSameInstant) {
    engine::platform::FakeClock zone(system_clock::time_point{}, hours(8));
    engine::platform::ScopedClock scoped(zone);
    const auto t = sys_days{2024y / March / 1} + hours(12) + minutes(15) + seconds(7) + microseconds(250);
    const std::string text = OrloSDK::FormatRoundTrip(t);
    EXPECT_EQ(text, "2024-03-01T20:15:07.0002500+08:00");
    EXPECT_EQ(OrloSDK::ParseRoundTrip(text), t);
    EXPECT_EQ(OrloSDK::ParseRoundTrip("2024-03-01T12:15:07Z"), t - microseconds(250));
    EXPECT_EQ(OrloSDK::ParseRoundTrip("2024-03-01T07:15:07.0002500-05:00"), t);
    for (const char* bad : {"", "2024-03-01", "2024-02-30T00:00:00Z", "2024-03-01T20:15:07+8", "yesterday",
                            "2024-03-01T20:15:07.12345678Z", "2024-03-01T24:00:00Z"}) {
        EXPECT_FALSE(OrloSDK::ParseRoundTrip(bad)) << bad;
    }
}

TEST(NetTime, ServerDatesInEveryHttpFormAndWithANumericZone) {
    const auto t = sys_days{1994y / November / 6} + hours(8) + minutes(49) + seconds(37);
    EXPECT_EQ(OrloSDK::ParseServerDate("Sun, 06 Nov 1994 08:49:37 GMT"), t);
    EXPECT_EQ(OrloSDK::ParseServerDate("Sun Nov  6 08:49:37 1994"), t);
    EXPECT_EQ(OrloSDK::ParseServerDate("Sun, 06 Nov 1994 16:49:37 +0800"), t);
    EXPECT_EQ(OrloSDK::ParseServerDate("Sun, 06 Nov 1994 03:49:37 -05:00"), t);
    for (const char* bad : {"", "GMT", "Sun, 06 Nov 1994 08:49:37 +9900", "Sun, 06 Nov 1994 08:49:37 +08",
                            "06 Nov 1994 08:49:37 +0000", "+0000"}) {
        EXPECT_FALSE(OrloSDK::ParseServerDate(bad)) << bad;
    }
}

class NetClockTest : public SdkTest {};

TEST_F(NetClockTest, FollowsTheServerAndRealTimeNotTheDeviceClock) {
    Start();
    EXPECT_FALSE(OrloSDK::NetClock::HasServerTime());
    EXPECT_EQ(OrloSDK::NetClock::Now(), clock.Now()) << "the device clock until a server spoke";
    const auto server = clock.Now() + hours(3);
    OrloSDK::NetClock::Anchor(server);
    clock.Advance(-hours(48));
    Run(10);
    EXPECT_LE(abs(OrloSDK::NetClock::Now() - (server + seconds(10))), milliseconds(50));
}

}  // namespace
}  // namespace sdktest
