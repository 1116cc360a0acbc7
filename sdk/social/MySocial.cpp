/*
 * Keeps one sign-in object across scene loads and lets reports through only once its sign-in has
 * succeeded. Awake claims the instance, Start signs in when rankings are shown, and the callback
 * sets hasSignedIn, which the static calls read through Instance().
 */
#include "sdk/social/MySocial.h"

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "sdk/root/BuildConfig.h"
#include "sdk/root/MyGameConfig.h"
#include "sdk/root/Orlo.h"
#include "sdk/social/GameServices.h"

namespace OrloSDK {

ORLO_DEFINE_COMPONENT(MySocial)

void MySocial::Awake() {
    if (instance_ && instance_.Get() != this) {
        engine::Destroy(&gameObject());
        return;
    }
    instance_ = this;
    if (transform().parent()) transform().SetParent(nullptr, true);
    engine::DontDestroyOnLoad(gameObject());
}

void MySocial::Start() {
    // A duplicate that still reaches Start must not sign in as well.
    if (instance_.Get() == this && MyGameConfig::ShowRank()) SignIn();
}

void MySocial::OnDestroy() {
    // A duplicate's destruction leaves the reference to the live instance alone.
    if (instance_.Get() == this) instance_ = nullptr;
}

void MySocial::SignIn() {
    const Orlo* root = Orlo::Instance();
    const Channel channel = root ? root->curChannel : BuildConfig::Current().channel;
    if (channel != Channel::GooglePlay) return;
    // The answer may come after this component is gone, so the callback checks a Ref instead of
    // capturing this.
    const engine::Ref<MySocial> self(this);
    GameServices::Current().Authenticate([self](bool ok) {
        if (!ok) return;
        if (MySocial* s = self.Get()) s->hasSignedIn = true;
        engine::log::Info("Has Login");
    });
}

bool MySocial::MayReport(const std::string& id) {
    const MySocial* s = Instance();
    // The text "null" is refused as an id. A refused report is dropped, not queued for after
    // sign-in.
    return MyGameConfig::ShowRank() && id != "null" && s && s->hasSignedIn;
}

void MySocial::ReportProgress(const std::string& id, int progress) {
    if (MayReport(id)) GameServices::Current().ReportProgress(id, progress, [](bool) {});
}

void MySocial::ReportScore(int64_t score, const std::string& id) {
    if (MayReport(id)) GameServices::Current().ReportScore(score, id, [](bool) {});
}

void MySocial::ShowLeaderboardUI() {
    MySocial* s = Instance();
    if (s && s->hasSignedIn) {
        GameServices::Current().ShowLeaderboardUI();
    } else if (s) {
        // This call only starts the sign-in; the leaderboard needs another call after it succeeds.
        s->SignIn();
    }
}

void MySocial::ShowAchievementsUI() {
    MySocial* s = Instance();
    if (s && s->hasSignedIn) {
        GameServices::Current().ShowAchievementsUI();
    } else if (s) {
        s->SignIn();
    }
}

}  // namespace OrloSDK
