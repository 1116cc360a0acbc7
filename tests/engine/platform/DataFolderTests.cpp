/*
 * Tests how the per-application data folder is chosen from the environment, which ids are refused,
 * and how the folder is created. A scoped helper changes environment variables for a block and
 * restores them at its end, so the cases do not affect one another.
 */
#include "engine/platform/DataFolder.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

namespace engine::platform {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable for one test and puts the old value back afterwards.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // An unset variable leaves old_ without a value, which the destructor tells apart from one
        // set to an empty string.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value != nullptr) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive this object; the tests pass literals.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DataFolder, ResolvesFromXdgDataHomeThenHomeThenOverride) {
    {
        ScopedEnv xdg("XDG_DATA_HOME", "/xdg/data");
        EXPECT_EQ(DataFolder::Resolve("com.orlo.example.app1"), fs::path("/xdg/data/com.orlo.example.app1"));
        // An explicit folder wins over the environment: the id is not appended, and "place/.." is
        // folded away.
        EXPECT_EQ(DataFolder::Resolve("com.orlo.example.app1", "/given/place/../folder"),
                  fs::path("/given/folder"));
    }
    {
        // The XDG rules accept only absolute paths, so this falls through to HOME.
        ScopedEnv xdg("XDG_DATA_HOME", "relative/is/ignored");
        ScopedEnv home("HOME", "/home/player");
        EXPECT_EQ(DataFolder::Resolve("app"), fs::path("/home/player/.local/share/app"));
    }
    {
        ScopedEnv xdg("XDG_DATA_HOME", nullptr);
        ScopedEnv home("HOME", "/home/player");
        EXPECT_EQ(DataFolder::Resolve("app"), fs::path("/home/player/.local/share/app"));
    }
}

TEST(DataFolder, RejectsApplicationIdsThatAreNotPlainNames) {
    ScopedEnv xdg("XDG_DATA_HOME", "/xdg/data");
    for (const char* id : {"", ".", "..", "../escape", "a/b"}) {
        EXPECT_FALSE(DataFolder::Resolve(id).has_value()) << id;
    }
}

TEST(DataFolder, CreatesMissingFoldersOwnerOnly) {
    testsupport::TempDir dir;
    const fs::path folder = dir.Path() / "share" / "app";
    ASSERT_TRUE(DataFolder::Create(folder));
    struct stat info {};
    ASSERT_EQ(::stat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_TRUE(DataFolder::Create(folder));  // already there
    std::ofstream(dir.Path() / "file") << "x";
    EXPECT_FALSE(DataFolder::Create(dir.Path() / "file"));
    // Nothing can be created below a regular file, so this has to report failure too.
    EXPECT_FALSE(DataFolder::Create(dir.Path() / "file" / "below"));
}

}  // namespace
}  // namespace engine::platform
