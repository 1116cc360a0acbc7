/*
 * Checks that the JSON save file gives back exactly what was stored, and that damaged content
 * costs as little as possible. Tests either save through the fixture's store or plant raw text
 * with WriteFile, then reopen and read. A file that is unusable as a whole is set aside and the
 * store starts empty; a file with some bad entries keeps its good ones, and a copy of the original
 * stays. Messages logged during opening are captured to confirm that the loss is reported.
 */
#include "engine/platform/SaveStore.h"

#include "engine/core/Log.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

namespace engine::platform {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class SaveStoreTest : public ::testing::Test {
protected:
    fs::path File() const { return dir.Path() / SaveStore::kFileName; }
    void Reopen() {
        store.reset();
        store = SaveStore::Open(File());
    }
    // Closes the store before planting the text, so no open store stands between the file and the
    // next Reopen. The stream is a temporary that ends with its statement, which flushes the text
    // to disk before the function returns.
    void WriteFile(std::string_view text) {
        store.reset();
        std::ofstream(File(), std::ios::binary | std::ios::trunc) << text;
    }
    int CountAside() const {
        int n = 0;
        for (const auto& entry : fs::directory_iterator(dir.Path())) {
            if (entry.path().filename().string().starts_with("save.json.corrupt-")) ++n;
        }
        return n;
    }

    // Declared before store, whose initialiser calls File() and so needs dir ready.
    testsupport::TempDir dir;
    std::unique_ptr<SaveStore> store = SaveStore::Open(File());
};

TEST_F(SaveStoreTest, ValuesOfEveryTypeSurviveCloseAndReopen) {
    // A date-time with nanoseconds and a span with microseconds must come back exactly.
    const SaveStore::DateTime moment = SaveStore::DateTime{1709295307s} + 123456789ns;
    // Negative and with a fraction: -12307.654321 seconds. A format that kept whole seconds or
    // lost the sign would fail here.
    const SaveStore::TimeSpan offset = -(3h + 25min + 7s + 654321us);
    store->SaveBool("hasShowRemoveAdsUI", true);
    store->SaveBool("off", false);
    // The lowest int, written as a subtraction because 2147483648 alone does not fit an int.
    store->SaveInt("int", -2147483647 - 1);
    // 0.1f has no exact binary form, so the text in the file needs enough digits to lead back to
    // the same float.
    store->SaveFloat("float", 0.1f);
    store->SaveString("string", "tab\tquote\" newline\n \xe4\xb8\xad");
    store->SaveDateTime("LoseFocusTime", moment);
    store->SaveTimeSpan("DateTimeOffset", offset);
    Reopen();
    EXPECT_TRUE(store->LoadBool("hasShowRemoveAdsUI"));
    // The default is true, so only a stored false can make this pass.
    EXPECT_FALSE(store->LoadBool("off", true));
    EXPECT_EQ(store->LoadInt("int"), -2147483647 - 1);
    EXPECT_EQ(store->LoadFloat("float"), 0.1f);
    EXPECT_EQ(store->LoadString("string"), "tab\tquote\" newline\n \xe4\xb8\xad");
    EXPECT_EQ(store->LoadDateTime("LoseFocusTime"), moment);
    EXPECT_EQ(store->LoadTimeSpan("DateTimeOffset"), offset);
    EXPECT_TRUE(store->KeyExists("off"));
    EXPECT_FALSE(store->KeyExists("FirstLogin"));
}

TEST_F(SaveStoreTest, AbsentKeysAndOtherTypesReadAsTheDefault) {
    store->SaveInt("number", 3);
    const SaveStore::DateTime fallback{5s};
    // A value of another type gives the caller's default, just as an absent key does.
    EXPECT_EQ(store->LoadDateTime("number", fallback), fallback);
    EXPECT_EQ(store->LoadBool("number", true), true);
    EXPECT_EQ(store->LoadString("missing", "x"), "x");
    EXPECT_EQ(store->LoadTimeSpan("missing", 2s), SaveStore::TimeSpan{2s});
}

TEST_F(SaveStoreTest, DeletedKeysStayDeleted) {
    store->SaveBool("FirstLogin", true);
    store->DeleteKey("FirstLogin");
    Reopen();
    EXPECT_FALSE(store->KeyExists("FirstLogin"));
}

TEST_F(SaveStoreTest, TheFileIsOwnerOnlyAndNoTemporaryFileStays) {
    store->SaveInt("a", 1);
    struct stat info {};
    ASSERT_EQ(::stat(File().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // Counts the folder's entries. One means the save file alone; a leftover temporary file would
    // make it two.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);
}

TEST_F(SaveStoreTest, AnUnusableFileIsSetAsideAndTheStoreStartsEmpty) {
    // Different ways to be unusable: no content, JSON cut short, the wrong top-level type, another
    // format name, a version the store does not accept, and bytes that are not valid UTF-8.
    const char* cases[] = {
        "",
        "{\"format\": \"orlo-save\", \"version\": 1, \"values\": {\"a\": ",  // cut short
        "[1, 2, 3]",
        "{\"format\": \"other\", \"version\": 1, \"values\": {}}",
        "{\"format\": \"orlo-save\", \"version\": 99, \"values\": {}}",
        "\xff\xfe garbage",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        // The cases share one folder and the files set aside pile up, so each case compares with
        // the count before it rather than with 1.
        const int before = CountAside();
        WriteFile(text);
        log::Capture capture;
        Reopen();
        EXPECT_FALSE(store->KeyExists("a"));
        EXPECT_EQ(CountAside(), before + 1);
        EXPECT_TRUE(capture.Contains("kept as save.json.corrupt-"));
        // The store must also work after the recovery, so a value is saved and read back through a
        // new file.
        store->SaveInt("b", 2);
        Reopen();
        EXPECT_EQ(store->LoadInt("b"), 2);
        fs::remove(File());
    }
}

TEST_F(SaveStoreTest, UnreadableEntriesAreSkippedAndTheOriginalIsKept) {
    // Only "good" is valid. 9999999999 is past the int limit of 2147483647, 1e300 is past the
    // largest float (about 3.4e38), "yes" is a string under a bool type, 12 is not an object, and
    // "colour" is not a known type.
    WriteFile(R"({"format": "orlo-save", "version": 1, "values": {
        "good": {"type": "int", "value": 5},
        "huge": {"type": "int", "value": 9999999999},
        "wrong": {"type": "bool", "value": "yes"},
        "odd": 12,
        "farFloat": {"type": "float", "value": 1e300},
        "unknown": {"type": "colour", "value": 1}}})");
    log::Capture capture;
    Reopen();
    EXPECT_EQ(store->LoadInt("good"), 5);
    for (const char* key : {"huge", "wrong", "odd", "farFloat", "unknown"}) EXPECT_FALSE(store->KeyExists(key)) << key;
    // One message for each of the five bad entries, and none for "good".
    EXPECT_EQ(capture.Count("reads as absent"), 5);
    // The next save would write only the entries that were read, so the copy is what preserves the
    // other five.
    EXPECT_EQ(CountAside(), 1);
}

TEST_F(SaveStoreTest, AnInMemoryStoreWritesNothing) {
    auto memory = SaveStore::InMemory();
    memory->SaveInt("a", 1);
    EXPECT_EQ(memory->LoadInt("a"), 1);
    EXPECT_FALSE(memory->IsPersistent());
    // The fixture's own store is open on this folder too but has saved nothing, so an empty folder
    // also shows that opening alone creates no file.
    EXPECT_TRUE(fs::is_empty(dir.Path()));
}

}  // namespace
}  // namespace engine::platform
