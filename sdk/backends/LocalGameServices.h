#pragma once
// Game services kept on this machine: achievements (percent, unlocked at 100) and best scores
// in gameservices.json of the data folder, written atomically. Names of achievements and
// leaderboards are mapped to account ids from content/config/gameservices.json; an unknown
// name is reported once and ignored.

#include "sdk/social/GameServices.h"

#include <filesystem>
#include <map>
#include <set>
#include <string>

namespace OrloSDK {

class LocalGameServices final : public GameServices {
public:
    /// `dataFolder` empty: kept in memory only. `idsFile`: the name-to-id table.
    LocalGameServices(std::filesystem::path dataFolder, const std::filesystem::path& idsFile);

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

private:
    bool Known(const std::string& name);
    void Load();
    void Save() const;

    std::filesystem::path file_;
    std::map<std::string, std::string> ids_;
    std::map<std::string, double> progress_;
    std::map<std::string, int64_t> scores_;
    std::set<std::string> warned_;
    bool signedIn_ = false;
    int screensShown_ = 0;
};

}  // namespace OrloSDK
