#pragma once
// The platform's game-services API as the game uses it: sign-in, achievement progress, scores,
// and the achievement and leaderboard screens. One backend is installed per process.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace OrloSDK {

class GameServices {
public:
    virtual ~GameServices() = default;

    /// Signs the local user in; `done(success)` follows on the main thread.
    virtual void Authenticate(std::function<void(bool)> done) = 0;
    virtual bool IsAuthenticated() const = 0;
    /// Reports progress in percent (100 unlocks) for an achievement named by a GPGSIds constant.
    virtual void ReportProgress(const std::string& achievement, double progress, std::function<void(bool)> done) = 0;
    /// Reports a score on a leaderboard named by a GPGSIds constant.
    virtual void ReportScore(int64_t score, const std::string& leaderboard, std::function<void(bool)> done) = 0;
    virtual void ShowAchievementsUI() = 0;
    virtual void ShowLeaderboardUI() = 0;

    /// The installed backend (the local one until another is installed).
    static GameServices& Current();
    /// Installs a backend for the rest of the run (null: back to a fresh local one).
    static void Install(std::unique_ptr<GameServices> backend);
    /// True when a backend was installed and not taken back since (the fresh local one made by
    /// Current() does not count).
    static bool HasInstalledBackend();
};

}  // namespace OrloSDK
