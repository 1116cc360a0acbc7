// A store write that does not reach the disk is not acknowledged: the call says so, memory keeps
// what the disk holds, and the next write tries again.

#include "engine/core/Log.h"
#include "engine/platform/StoreWriteFailures.h"
#include "engine/platform/Stores.h"
#include "support/RefusingDisk.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>

namespace engine::platform {
namespace {

// One int in each store, written and read back.
struct Case {
    const char* store;
    std::function<bool(int)> write;
    std::function<int()> read;
};
const Case cases[] = {
    {"prefs", [](int v) { return Stores::Prefs().SetInt("KillRanking", v); },
     [] { return Stores::Prefs().GetInt("KillRanking", -1); }},
    {"secure", [](int v) { return Stores::Secure().SetInt("HasCoinCount", v); },
     [] { return Stores::Secure().GetInt("HasCoinCount", -1); }},
    {"save", [](int v) { return Stores::Save().SaveInt("ShowTimes", v); },
     [] { return Stores::Save().LoadInt("ShowTimes", -1); }},
};

TEST(StoreWriteFailure, AFailedWriteIsReportedKeepsTheDisksValueAndTheNextWriteSucceeds) {
    testsupport::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.store);
        ASSERT_TRUE(Stores::Open(dir.Path() / c.store));
        ASSERT_TRUE(c.write(3124));
        {
            log::Capture capture;
            testsupport::RefusingDisk full;
            EXPECT_FALSE(c.write(4191));
            EXPECT_FALSE(c.write(5466));
            EXPECT_EQ(c.read(), 3124);  // what the disk holds, not what was asked
            EXPECT_TRUE(capture.Contains("cannot")) << "the failure is logged";
        }
        EXPECT_TRUE(c.write(5466));  // the disk is back: the next write goes through
        EXPECT_EQ(c.read(), 5466);
        Stores::Close();
        ASSERT_TRUE(Stores::Open(dir.Path() / c.store));
        EXPECT_EQ(c.read(), 5466);  // and the next launch reads what was acknowledged
        Stores::Close();
    }
}

TEST(StoreWriteFailure, StoresOpenedOnADiskThatTakesNoWriteAcknowledgeNoneAndOpenAtTheFirstWriteItTakes) {
    testsupport::TempDir dir;
    int reported = 0;
    StoreWriteFailures::SetListener([&reported](const std::filesystem::path&) { ++reported; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.store);
        reported = 0;
        {
            log::Capture capture;
            testsupport::RefusingDisk full;
            ASSERT_TRUE(Stores::Open(dir.Path() / c.store));  // no key, no database can be made
            EXPECT_FALSE(c.write(4191));
            EXPECT_EQ(c.read(), -1);
            EXPECT_GE(reported, 1);
        }
        EXPECT_TRUE(c.write(5466));
        Stores::Close();
        ASSERT_TRUE(Stores::Open(dir.Path() / c.store));
        EXPECT_EQ(c.read(), 5466);
        Stores::Close();
    }
    StoreWriteFailures::SetListener({});
}

TEST(StoreWriteFailure, DeletingAKeyTheDiskKeepsLeavesTheValue) {
    testsupport::TempDir dir;
    ASSERT_TRUE(Stores::Open(dir.Path()));
    ASSERT_TRUE(Stores::Prefs().SetInt("p", 1));
    ASSERT_TRUE(Stores::Secure().SetBool("adsRemoved", true));
    ASSERT_TRUE(Stores::Save().SaveInt("s", 2));
    {
        log::Capture capture;
        testsupport::RefusingDisk full;
        EXPECT_FALSE(Stores::Prefs().DeleteKey("p"));
        EXPECT_FALSE(Stores::Secure().DeleteKey("adsRemoved"));
        EXPECT_FALSE(Stores::Save().DeleteKey("s"));
    }
    EXPECT_EQ(Stores::Prefs().GetInt("p"), 1);
    EXPECT_TRUE(Stores::Secure().GetBool("adsRemoved"));
    EXPECT_EQ(Stores::Save().LoadInt("s"), 2);
    Stores::Close();
}

}  // namespace
}  // namespace engine::platform
