/*
 * Checks the shared access point that opens the three stores together in one folder and hands them
 * out through static calls. The state is global to the process, so each test closes what it
 * opened, and a new start of the program is played by Close followed by Open. Beyond plain
 * persistence, the tests cover an older secure database put back beside newer files, use before
 * Open, and a folder that cannot be created.
 */
#include "engine/platform/Stores.h"

#include "engine/core/Log.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace engine::platform {
namespace {

namespace fs = std::filesystem;

TEST(Stores, OpenInstallsStoresThatPersistInTheFolder) {
    testsupport::TempDir dir;
    // The "data" folder does not exist yet, so Open has to create it.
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
    // The secure store accounts for two of these files, its database and a separate key file.
    for (const char* name : {"prefs.db", "secure.db", "secure.key", "save.json"}) {
        EXPECT_TRUE(fs::exists(dir.Path() / "data" / name)) << name;
    }
    Stores::Close();
}

TEST(Stores, AnOlderSecureStorePutBackIsCaughtAndTheNewerCopyWins) {
    struct Case {
        std::vector<std::string> putBack;  // files restored from the older copy
        int coins;                         // the balance read at the next start
        bool detected;
    };
    const Case cases[] = {
        {{"secure.db"}, 6030, true},
        {{"secure.db", "prefs.db"}, 6030, true},   // save.json still holds the newer copy
        {{"secure.db", "save.json"}, 6030, true},  // prefs.db still holds it
        // Every store put back: nothing newer is left to compare with.
        {{"secure.db", "prefs.db", "save.json"}, 3124, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.putBack.size());
        testsupport::TempDir dir;
        const fs::path data = dir.Path() / "data";
        const fs::path old = dir.Path() / "old";
        // Two generations are made: the first holds 3124 coins and adsRemoved and is copied to
        // "old"; the second holds 6030 coins and no adsRemoved. Putting files back from "old" then
        // mixes the two.
        ASSERT_TRUE(Stores::Open(data));
        Stores::Secure().SetInt("coins", 3124);
        Stores::Secure().SetBool("adsRemoved", true);
        Stores::Close();
        // Copied while the stores are closed, so no write is under way in the files.
        fs::copy(data, old);
        ASSERT_TRUE(Stores::Open(data));
        Stores::Secure().SetInt("coins", 6030);
        Stores::Secure().DeleteKey("adsRemoved");
        Stores::Close();
        for (const std::string& name : c.putBack) {
            // SQLite's side files must go too, or a newer log could be applied to the older
            // database. Removing a file that is absent is no error, while copy_file refuses to
            // overwrite, so the main file has to go first.
            for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(data / (name + suffix));
            fs::copy_file(old / name, data / name);
        }
        log::Capture capture;
        ASSERT_TRUE(Stores::Open(data));
        EXPECT_EQ(Stores::Secure().GetInt("coins"), c.coins);
        // The older copy still has the key. It may come back only when the rollback goes
        // unnoticed, so the recovery must restore deletions as well as values.
        EXPECT_EQ(Stores::Secure().HasKey("adsRemoved"), !c.detected);
        EXPECT_EQ(capture.Contains("was rolled back"), c.detected);
        Stores::Close();
        // In the undetected case the older state is accepted as it stands, so there is no repair
        // to look for.
        if (!c.detected) continue;
        // Put back on disk, not only in memory, and nothing is reported twice.
        log::Capture again;
        // A second start reads the repaired files: 6030 must now come from disk without another
        // report.
        ASSERT_TRUE(Stores::Open(data));
        EXPECT_EQ(Stores::Secure().GetInt("coins"), 6030);
        EXPECT_FALSE(again.Contains("was rolled back"));
        Stores::Close();
    }
}

TEST(Stores, UseBeforeOpenReportsTheMistakeAndKeepsValuesInMemory) {
    // Makes sure no earlier test has left the stores open.
    Stores::Close();
    log::Capture capture;
    Stores::Prefs().SetInt("early", 5);
    EXPECT_EQ(Stores::Prefs().GetInt("early"), 5);
    EXPECT_FALSE(Stores::Prefs().IsPersistent());
    EXPECT_EQ(Stores::Secure().GetInt("coins", 7), 7);
    EXPECT_FALSE(Stores::Save().KeyExists("x"));
    EXPECT_TRUE(capture.Contains("Stores::Open must run before the stores are used"));
    // Ends the use of the in-memory stores, so "early" does not carry over into the next test.
    Stores::Close();
}

TEST(Stores, AFolderThatCannotBeMadeGivesMemoryOnlyStores) {
    testsupport::TempDir dir;
    // A plain file as the parent makes creating "data" fail whatever rights the test runs with.
    std::ofstream(dir.Path() / "file") << "x";
    EXPECT_FALSE(Stores::Open(dir.Path() / "file" / "data"));
    // Open returned false, yet the stores can still be used: the value is readable but lives in
    // memory only.
    Stores::Prefs().SetInt("a", 1);
    EXPECT_EQ(Stores::Prefs().GetInt("a"), 1);
    EXPECT_FALSE(Stores::Prefs().IsPersistent());
    Stores::Close();
}

}  // namespace
}  // namespace engine::platform
