/*
 * Wires a consent panel's buttons to their handlers and hides the banner when the panel opens.
 * Awake subscribes and OnDestroy unsubscribes with the subscriptions kept in between. OnAccept is
 * the handler that stores consent and removes the panel; reject and back merely switch the quit
 * view on and off.
 */
#include "sdk/privacy/PrivacyPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/Stores.h"
#include "sdk/ads/Ads.h"
#include "sdk/audio/MySound.h"
#include "sdk/privacy/MyPrivacy.h"
#include "sdk/root/MyGameConfig.h"
#include "sdk/root/Orlo.h"

namespace OrloSDK {

namespace {

engine::Subscription Connect(engine::Ref<engine::ui::Button>& button, std::function<void()> action) {
    // A panel may lack a button: its subscription then stays empty and Disconnect skips it.
    if (engine::ui::Button* b = button.Get()) return b->onClick.Subscribe(std::move(action));
    return {};
}

void Disconnect(engine::Ref<engine::ui::Button>& button, engine::Subscription& sub) {
    if (engine::ui::Button* b = button.Get()) b->onClick.Unsubscribe(sub);
}

}  // namespace

void PrivacyPanel::Awake() {
    if (!acceptBtn) engine::log::Warn("{}: the privacy panel has no accept button", gameObject().name());
    // The handlers capture a bare this, so OnDestroy must drop them, or a button that outlives the
    // panel would call into a destroyed object.
    acceptSub_ = Connect(acceptBtn, [this] { OnAccept(); });
    rejectSub_ = Connect(rejectBtn, [this] { OnReject(); });
    quitSub_ = Connect(quitGameBtn, [this] { OnQuit(); });
    backSub_ = Connect(backGameBtn, [this] { OnBack(); });
    const bool orlo = MyGameConfig::IsOrloGames();
    if (engine::GameObject* o = orloGamesTextContent.Get()) o->SetActive(orlo);
    if (engine::GameObject* o = tevraStudioTextContent.Get()) o->SetActive(!orlo);
}

void PrivacyPanel::OnEnable() {
    if (Orlo* root = Orlo::Instance()) {
        if (Ads* ads = root->ads()) ads->HideBannerAd();
    }
}

void PrivacyPanel::OnDestroy() {
    Disconnect(acceptBtn, acceptSub_);
    Disconnect(rejectBtn, rejectSub_);
    Disconnect(quitGameBtn, quitSub_);
    Disconnect(backGameBtn, backSub_);
}

void PrivacyPanel::OnAccept() {
    engine::Time::SetTimeScale(1.0f);
    MySound::PlayBtnSound();
    // Stored before the banner request below, because ad networks wait for HasConsent, which reads
    // this value.
    engine::platform::Stores::Prefs().SetInt(MyPrivacy::SHOW_PRIVACY, 1);
    // While the loading screen is up, its Finish makes the banner request instead.
    if (Orlo* root = Orlo::Instance(); root && !root->isLoading) {
        if (Ads* ads = root->ads()) ads->ShowBannerAd();
    }
    engine::Destroy(&gameObject());
}

void PrivacyPanel::OnReject() {
    MySound::PlayBtnSound();
    if (engine::GameObject* o = quitGameUI.Get()) o->SetActive(true);
}

void PrivacyPanel::OnQuit() {
    MySound::PlayBtnSound();
    // Nothing is stored on the way out, so unset consent is still unset at the next start.
    engine::Application::Quit();
}

void PrivacyPanel::OnBack() {
    MySound::PlayBtnSound();
    if (engine::GameObject* o = quitGameUI.Get()) o->SetActive(false);
}

}  // namespace OrloSDK
