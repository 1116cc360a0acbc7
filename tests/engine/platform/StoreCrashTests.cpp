// A process that is killed at a random moment while it writes must leave every store readable,
// with each key holding either the value it had or the value being written, in write order.
#include "engine/platform/PrefsStore.h"
#include "engine/platform/SaveStore.h"
#include "engine/platform/SecureStore.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

namespace engine::platform {
namespace {

namespace fs = std::filesystem;

constexpr int kKeys = 4;
constexpr int kStores = 3;
constexpr int kRuns = 40;
constexpr int kRunBase = 1000000;  // values written in run r are r * kRunBase + iteration

std::string KeyName(int k) { return "crash-key-" + std::to_string(k); }

struct OpenStores {
    explicit OpenStores(const fs::path& folder)
        : prefs(PrefsStore::Open(folder / PrefsStore::kFileName)),
          secure(SecureStore::Open(folder)),
          save(SaveStore::Open(folder / SaveStore::kFileName)) {}

    // Slot order is the order the writer below uses: key by key, and P, T, S for each key.
    std::array<int, kKeys * kStores> Read(bool& allPresent) const {
        std::array<int, kKeys * kStores> values{};
        allPresent = true;
        for (int k = 0; k < kKeys; ++k) {
            const std::string key = KeyName(k);
            allPresent &= prefs->HasKey(key) && secure->HasKey(key) && save->KeyExists(key);
            values[k * kStores + 0] = prefs->GetInt(key, -1);
            values[k * kStores + 1] = secure->GetInt(key, -1);
            values[k * kStores + 2] = save->LoadInt(key, -1);
        }
        return values;
    }
    void WriteAll(int value) {
        for (int k = 0; k < kKeys; ++k) {
            const std::string key = KeyName(k);
            prefs->SetInt(key, value);
            secure->SetInt(key, value);
            save->SaveInt(key, value);
        }
    }

    std::unique_ptr<PrefsStore> prefs;
    std::unique_ptr<SecureStore> secure;
    std::unique_ptr<SaveStore> save;
};

// Opens the stores, tells the parent through the pipe, then writes until killed.
[[noreturn]] void WriteUntilKilled(const fs::path& folder, int base, int readyFd) {
    alarm(20);  // never outlive a parent that failed to kill us
    signal(SIGPIPE, SIG_IGN);  // a parent that did not wait has closed its end already
    OpenStores stores(folder);
    const char ready = 'r';
    [[maybe_unused]] const ssize_t ignored = write(readyFd, &ready, 1);
    for (int iteration = 1;; ++iteration) stores.WriteAll(base + iteration);
}

TEST(StoreCrash, EveryKeyHoldsItsOldOrNewValueAfterAKillAtAnyMoment) {
    testsupport::TempDir dir;
    OpenStores(dir.Path()).WriteAll(0);

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayMicroseconds(0, 40000);

    std::array<int, kKeys * kStores> before{};
    int runsThatWrote = 0;
    for (int run = 1; run <= kRuns; ++run) {
        SCOPED_TRACE(testing::Message() << "run " << run);
        const int base = run * kRunBase;
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            WriteUntilKilled(dir.Path(), base, ready[1]);
        }
        close(ready[1]);
        // Odd runs count from the fork, so some kills land while the stores open; even runs
        // count from the moment the child starts writing, however slow the machine is.
        if (run % 2 == 0) {
            char byte = 0;
            ASSERT_EQ(read(ready[0], &byte, 1), 1);
        }
        close(ready[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "writer ended by itself";

        OpenStores after(dir.Path());
        ASSERT_TRUE(after.prefs->IsPersistent() && after.secure->IsPersistent() && after.save->IsPersistent());
        bool allPresent = false;
        const auto values = after.Read(allPresent);
        ASSERT_TRUE(allPresent);
        // Iterations applied per slot: 0 means the value from before this run, exactly.
        std::array<int, kKeys * kStores> applied{};
        for (std::size_t slot = 0; slot < values.size(); ++slot) {
            if (values[slot] == before[slot]) continue;
            applied[slot] = values[slot] - base;
            ASSERT_GT(applied[slot], 0) << "slot " << slot << " holds " << values[slot];
        }
        // The writes that landed are a prefix of the write order: counts never rise along the
        // slots, and the last slot is at most one iteration behind the first.
        for (std::size_t slot = 1; slot < applied.size(); ++slot) {
            ASSERT_LE(applied[slot], applied[slot - 1]) << "slot " << slot;
        }
        ASSERT_GE(applied.back(), applied.front() - 1);
        if (applied.front() > 0) ++runsThatWrote;
        before = values;
    }
    // The check above saw real writes, not only kills during start-up.
    EXPECT_GT(runsThatWrote, 0);

    // An interrupted save leaves a temporary file; the next open clears it.
    OpenStores last(dir.Path());
    for (const auto& entry : fs::directory_iterator(dir.Path())) {
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos)
            << entry.path().filename();
    }
}

}  // namespace
}  // namespace engine::platform
