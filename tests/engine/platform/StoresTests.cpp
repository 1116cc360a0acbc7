/*
 * Checks the process-wide preference, secure and save stores over their whole cycle: opened in a
 * folder, used, closed and opened again. The stores are reached through static calls, so state
 * left by one test would carry into the next; each test therefore ends with Stores::Close.
 */
#include "engine/platform/Stores.h"

#include "engine/core/Log.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace engine::platform {
namespace {

namespace fs = std::filesystem;

TEST(Stores, OpenInstallsStoresThatPersistInTheFolder) {
    testsupport::TempDir dir;
    // The folder does not exist yet, so Open has to create it.
    ASSERT_TRUE(Stores::Open(dir.Path() / "data"));
    EXPECT_TRUE(Stores::IsOpen());
    EXPECT_EQ(Stores::Folder(), dir.Path() / "data");
    Stores::Prefs().SetInt("p", 1);
    Stores::Secure().SetInt("t", 2);
    Stores::Save().SaveInt("s", 3);
    Stores::Close();
    EXPECT_FALSE(Stores::IsOpen());
    ASSERT_TRUE(Stores::Open(dir.Path() / "data"));
    EXPECT_EQ(Stores::Prefs().GetInt("p"), 1);
    EXPECT_EQ(Stores::Secure().GetInt("t"), 2);
    EXPECT_EQ(Stores::Save().LoadInt("s"), 3);
    for (const char* name : {"prefs.db", "secure.db", "secure.key", "save.json"}) {
        EXPECT_TRUE(fs::exists(dir.Path() / "data" / name)) << name;
    }
    Stores::Close();
}

TEST(Stores, UseBeforeOpenReportsTheMistakeAndKeepsValuesInMemory) {
    Stores::Close();
    // The capture must be in place before the first store access, since using the stores unopened
    // is what logs the message.
    log::Capture capture;
    Stores::Prefs().SetInt("early", 5);
    EXPECT_EQ(Stores::Prefs().GetInt("early"), 5);
    EXPECT_FALSE(Stores::Prefs().IsPersistent());
    EXPECT_EQ(Stores::Secure().GetInt("coins", 7), 7);
    EXPECT_FALSE(Stores::Save().KeyExists("x"));
    EXPECT_TRUE(capture.Contains("Stores::Open must run before the stores are used"));
    Stores::Close();
}

TEST(Stores, AFolderThatCannotBeMadeGivesMemoryOnlyStores) {
    testsupport::TempDir dir;
    // A regular file standing where a parent folder is needed makes creating the folder fail.
    std::ofstream(dir.Path() / "file") << "x";
    EXPECT_FALSE(Stores::Open(dir.Path() / "file" / "data"));
    Stores::Prefs().SetInt("a", 1);
    EXPECT_EQ(Stores::Prefs().GetInt("a"), 1);
    EXPECT_FALSE(Stores::Prefs().IsPersistent());
    Stores::Close();
}

}  // namespace
}  // namespace engine::platform
