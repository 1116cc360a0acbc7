#pragma once
// Game services kept on this machine: achievements (percent, unlocked at 100) and best scores
// in gameservices.json of the data folder, written atomically on a thread of their own, so a
// report made in a battle frame never waits for the disk (a platform's client queues its
// reports the same way; the game reports again at every kill, which mends a report lost to a
// crash). Names of achievements and
// leaderboards are mapped to account ids from content/config/gameservices.json; an unknown
// name is reported once and ignored.

#include "sdk/social/GameServices.h"

#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>

namespace OrloSDK {

class LocalGameServices final : public GameServices {
public:
    /// `dataFolder` empty: kept in memory only. `idsFile`: the name-to-id table.
    LocalGameServices(std::filesystem::path dataFolder, const std::filesystem::path& idsFile);
    /// Writes what is still waiting, then stops its thread.
    ~LocalGameServices() override;
    LocalGameServices(const LocalGameServices&) = delete;
    LocalGameServices& operator=(const LocalGameServices&) = delete;

    void Authenticate(std::function<void(bool)> done) override;
    bool IsAuthenticated() const override { return signedIn_; }
    void ReportProgress(const std::string& achievement, double progress, std::function<void(bool)> done) override;
    void ReportScore(int64_t score, const std::string& leaderboard, std::function<void(bool)> done) override;
    void ShowAchievementsUI() override;
    void ShowLeaderboardUI() override;

    /// Percent reached for an achievement name (0 when never reported).
    double Progress(const std::string& achievement) const;
    /// Best score on a leaderboard name (0 when none).
    int64_t BestScore(const std::string& leaderboard) const;
    /// How often the screens were asked for (for tests; the screens come with the social UI).
    int screensShown() const { return screensShown_; }
    /// Blocks until every change reported so far is on disk (or its write failed).
    void WaitWritten();

private:
    bool Known(const std::string& name);
    void Load();
    void Save();
    void RunWriter();

    std::filesystem::path file_;
    // The writer thread makes the text from the tables and writes it whenever they changed, so
    // a burst of reports is one write. The main thread changes the tables under the mutex.
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    bool dirty_ = false;
    bool writing_ = false;
    bool stopping_ = false;
    std::thread writer_;
    std::map<std::string, std::string> ids_;
    std::map<std::string, double> progress_;
    std::map<std::string, int64_t> scores_;
    std::set<std::string> warned_;
    bool signedIn_ = false;
    int screensShown_ = 0;
};

}  // namespace OrloSDK
