#pragma once
// Sign-in to the platform's game services and the guarded reports of achievements and
// scores. Only rows that show rankings sign in, and only on GooglePlay.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <string>

namespace OrloSDK {

class MySocial final : public engine::Component {
    ORLO_COMPONENT(MySocial)
public:
    /// The one live instance, or null.
    static MySocial* Instance() { return instance_.Get(); }
    /// The platform sign-in succeeded in this process.
    bool hasSignedIn = false;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    /// Signs in (GooglePlay only); "Has Login" is logged on success.
    void SignIn();
    /// Reports achievement progress (100 unlocks) when rankings are shown and signed in.
    static void ReportProgress(const std::string& id, int progress);
    /// Reports a score when rankings are shown and signed in.
    static void ReportScore(int64_t score, const std::string& id);
    static void ShowLeaderboardUI();
    static void ShowAchievementsUI();
    /// Does nothing.
    void ReportAllScores() {}

private:
    static bool MayReport(const std::string& id);
    static inline engine::Ref<MySocial> instance_;
};

}  // namespace OrloSDK
