/*
 * Keeps achievement percentages and best scores in two tables and saves them from a background
 * thread. A report changes a table under mutex_, then Save raises dirty_ and wakes RunWriter,
 * which copies both tables under the lock and writes the file without it. The same file holds the
 * process-wide backend, created on demand when none was installed.
 */
#include "sdk/backends/LocalGameServices.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace OrloSDK {

namespace {
std::unique_ptr<GameServices>& Installed() {
    static std::unique_ptr<GameServices> backend;
    return backend;
}
// Kept apart from the pointer because Current() fills that with a fallback, so a non-null pointer
// does not prove that Install was called.
bool g_installed = false;
}  // namespace

GameServices& GameServices::Current() {
    auto& b = Installed();
    // Empty paths give a fallback with no file, no writer thread and no id table, so it accepts
    // every name.
    if (!b) b = std::make_unique<LocalGameServices>(std::filesystem::path{}, std::filesystem::path{});
    return *b;
}

void GameServices::Install(std::unique_ptr<GameServices> backend) {
    // Tested before the move on the next line, which leaves backend null.
    g_installed = backend != nullptr;
    Installed() = std::move(backend);
}

bool GameServices::HasInstalledBackend() { return g_installed; }

LocalGameServices::LocalGameServices(std::filesystem::path dataFolder, const std::filesystem::path& idsFile) {
    if (!dataFolder.empty()) {
        file_ = dataFolder / "gameservices.json";
    }
    if (!idsFile.empty()) {
        auto text = engine::platform::AtomicFile::Read(idsFile, 1u << 20);
        // A failed read and a failed parse both end as a null value, so the one is_object test
        // below covers both.
        const nlohmann::json j = text ? engine::json::Parse(*text).value_or(nlohmann::json()) : nlohmann::json();
        if (!j.is_object()) {
            engine::log::Warn("{}: not a table of game-services ids; achievements are not mapped", idsFile.string());
        } else {
            for (auto it = j.begin(); it != j.end(); ++it) {
                // Entries that are not text are left out; those whose key starts with '#' are
                // skipped without a warning.
                if (it.value().is_string()) {
                    ids_[it.key()] = it.value().get<std::string>();
                } else if (it.key().empty() || it.key()[0] != '#') {
                    engine::log::Warn("{}: {}: the id must be text; ignored", idsFile.string(), it.key());
                }
            }
        }
    }
    // Load fills the tables without the mutex, so it must finish before the writer thread starts.
    Load();
    if (!file_.empty()) writer_ = std::thread([this] { RunWriter(); });
}

bool LocalGameServices::Known(const std::string& name) {
    if (ids_.empty() || ids_.contains(name)) return true;  // no table: every name is its own id
    // insert reports true only for a name not yet in the set, which limits the warning to one per
    // name.
    if (warned_.insert(name).second) engine::log::Warn("game services: no id is configured for '{}'; ignored", name);
    return false;
}

void LocalGameServices::Authenticate(std::function<void(bool)> done) {
    signedIn_ = true;
    if (done) done(true);
}

// Progress only rises: with 40 stored, a report of 25 changes nothing and one of 130 is stored as
// 100. The callback gets false only for an unknown name; it does not wait for the disk or tell of
// a failed write.
void LocalGameServices::ReportProgress(const std::string& achievement, double progress,
                                       std::function<void(bool)> done) {
    const bool ok = Known(achievement);
    if (ok) {
        double before = 0.0;
        double now = 0.0;
        {
            std::lock_guard lock(mutex_);  // the writer reads the tables
            double& p = progress_[achievement];
            before = p;
            p = std::clamp(std::max(p, progress), 0.0, 100.0);
            now = p;
        }
        // Tests the step across 100, so repeated reports, or an achievement loaded at 100, do not
        // log the unlock again.
        if (now >= 100.0 && before < 100.0) engine::log::Info("achievement unlocked: {}", achievement);
        // Called after the lock's block has ended, because Save takes the same mutex and
        // std::mutex cannot be locked twice by one thread.
        if (now != before) Save();
    }
    if (done) done(ok);
}

void LocalGameServices::ReportScore(int64_t score, const std::string& leaderboard, std::function<void(bool)> done) {
    const bool ok = Known(leaderboard);
    if (ok) {
        bool better = false;
        {
            std::lock_guard lock(mutex_);
            // emplace leaves an existing entry alone, and inserted makes a first score count even
            // if it is 0 or negative. With 500 stored, 300 is dropped and 700 replaces it.
            auto [it, inserted] = scores_.emplace(leaderboard, score);
            better = inserted || score > it->second;
            if (better) it->second = score;
        }
        if (better) Save();
    }
    if (done) done(ok);
}

void LocalGameServices::ShowAchievementsUI() { ++screensShown_; }
void LocalGameServices::ShowLeaderboardUI() { ++screensShown_; }

// Reads without the lock, which holds because the writer thread only reads this table too; call it
// from the thread that makes the reports.
double LocalGameServices::Progress(const std::string& achievement) const {
    auto it = progress_.find(achievement);
    return it == progress_.end() ? 0.0 : it->second;
}

int64_t LocalGameServices::BestScore(const std::string& leaderboard) const {
    auto it = scores_.find(leaderboard);
    return it == scores_.end() ? 0 : it->second;
}

void LocalGameServices::Load() {
    // A missing file is the normal first start and must not be treated as an unreadable one.
    if (file_.empty() || !std::filesystem::exists(file_)) return;
    auto text = engine::platform::AtomicFile::Read(file_, 1u << 20);
    const nlohmann::json j = text ? engine::json::Parse(*text).value_or(nlohmann::json()) : nlohmann::json();
    if (!j.is_object()) {
        engine::log::Warn("{}: unreadable; kept aside and started afresh", file_.string());
        engine::platform::AtomicFile::MoveAside(file_, "unreadable game-services file");
        return;
    }
    if (auto a = j.find("achievements"); a != j.end() && a->is_object()) {
        for (auto it = a->begin(); it != a->end(); ++it) {
            if (it.value().is_number()) progress_[it.key()] = std::clamp(it.value().get<double>(), 0.0, 100.0);
        }
    }
    if (auto s = j.find("scores"); s != j.end() && s->is_object()) {
        for (auto it = s->begin(); it != s->end(); ++it) {
            // Scores must be whole numbers; an entry such as 12.5 is skipped and the others still
            // load.
            if (it.value().is_number_integer()) scores_[it.key()] = it.value().get<int64_t>();
        }
    }
}

LocalGameServices::~LocalGameServices() {
    if (!writer_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex, so the change cannot fall between the writer's test and its sleep,
        // where the wake-up would be lost and join would hang.
        stopping_ = true;
    }
    wake_.notify_one();
    writer_.join();
}

void LocalGameServices::WaitWritten() {
    std::unique_lock lock(mutex_);
    // Both flags are needed: dirty_ is already cleared while a write is under way, and writing_
    // covers that time. Without a file neither is set, so this returns at once.
    idle_.wait(lock, [this] { return !dirty_ && !writing_; });
}

void LocalGameServices::Save() {
    if (file_.empty()) return;
    // Only a flag and a wake-up here: the text is made and written on the writer's thread.
    {
        std::lock_guard lock(mutex_);
        dirty_ = true;
    }
    wake_.notify_one();
}

void LocalGameServices::RunWriter() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return dirty_ || stopping_; });
        // Tests dirty_ and not stopping_, so a change made just before shutdown still gets its
        // write.
        if (!dirty_) break;  // stopping, and everything is written
        // Cleared before the tables are copied: reports that arrive during the write set it again,
        // and however many they are, one further pass saves them.
        dirty_ = false;
        writing_ = true;
        nlohmann::json j;
        j["achievements"] = progress_;
        j["scores"] = scores_;
        // The disk work runs unlocked on the copy in j, so reports do not wait for it.
        lock.unlock();
        if (!engine::platform::AtomicFile::Write(file_, j.dump(1)))
            engine::log::Warn("{}: game-services progress could not be saved", file_.string());
        lock.lock();
        writing_ = false;
        idle_.notify_all();
    }
}

}  // namespace OrloSDK
