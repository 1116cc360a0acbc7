/*
 * Shows one cached house video in the layout its record asks for. ShowMyVideoAd has MyAds choose a
 * video, fills the player and texts of that layout, and schedules the layout to appear after a
 * short delay; only then does the clip play and the impression get logged. A tap or a close button
 * hides both layouts and cancels a showing still pending.
 */
#include "sdk/houseads/MyVideoAD.h"

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Browser.h"
#include "sdk/analytics/MyEvents.h"
#include "sdk/houseads/MyAds.h"
#include "sdk/root/Orlo.h"

namespace OrloSDK {

ORLO_DEFINE_COMPONENT(MyVideoAD)

namespace {

MyAds* HouseAds() {
    Orlo* root = Orlo::Instance();
    return root ? root->myAds() : nullptr;
}

// A layout without this button is fine: the empty subscription just fills its slot.
engine::Subscription Connect(engine::Ref<engine::ui::Button>& button, std::function<void()> action) {
    if (engine::ui::Button* b = button.Get()) return b->onClick.Subscribe(std::move(action));
    return {};
}

}  // namespace

void MyVideoAD::Awake() {
    subs_[0] = Connect(HPAdBtn, [this] { OnClickVideoAdBtn(); });
    subs_[1] = Connect(SPAdBtn, [this] { OnClickVideoAdBtn(); });
    subs_[2] = Connect(CloseHPAdBtn, [this] { HideMyVideoAd(); });
    subs_[3] = Connect(CloseSPAdBtn, [this] { HideMyVideoAd(); });
}

void MyVideoAD::OnDestroy() {
    // The order must match the subs_ indexes given out in Awake, or a button would be handed
    // another one's subscription.
    engine::Ref<engine::ui::Button>* buttons[4] = {&HPAdBtn, &SPAdBtn, &CloseHPAdBtn, &CloseSPAdBtn};
    for (int i = 0; i < 4; ++i) {
        if (engine::ui::Button* b = buttons[i]->Get()) b->onClick.Unsubscribe(subs_[i]);
    }
}

// A layout is the parent object of its ad button, so moving that button in the hierarchy changes
// what is shown and hidden. Null without a button or parent.
engine::GameObject* MyVideoAD::Layout(bool hp) const {
    const engine::ui::Button* b = (hp ? HPAdBtn : SPAdBtn).Get();
    engine::Transform* parent = b ? b->transform().parent() : nullptr;
    return parent ? &parent->gameObject() : nullptr;
}

void MyVideoAD::ShowMyVideoAd() {
    MyAds* ads = HouseAds();
    // HasVideoAd comes last because a true result uses up a video; with video ads switched off
    // none is lost.
    if (!ads || !ads->showVideoAd || !ads->HasVideoAd()) return;
    const bool hp = ads->isHPAd;
    if (engine::video::VideoPlayer* player = (hp ? HPAdVideoPlayer : SPAdVideoPlayer).Get()) player->url = ads->curVideoPlayerURL;
    if (engine::ui::Text* t = (hp ? HPAdNameText : SPAdNameText).Get()) t->SetText(ads->curVideoAdName);
    if (engine::ui::Text* t = (hp ? HPAdTitleText : SPAdTitleText).Get()) t->SetText(ads->curVideoAdTitle);
    // Copied for the delayed call, since MyAds may have chosen another video by then.
    const std::string name = ads->curVideoAdName;
    Invoke(
        "ShowVideoAdLayout",
        [this, hp, name] {
            if (hp) {
                ShowHPAD();
            } else {
                ShowSPAD();
            }
            MyEvents::LogHouseAdImpressionEvent("video", name);
        },
        kShowDelaySeconds);
}

void MyVideoAD::HideMyVideoAd() {
    // Without this, closing within the delay would still be followed by the layout popping up.
    CancelInvoke("ShowVideoAdLayout");
    for (bool hp : {true, false}) {
        if (engine::GameObject* layout = Layout(hp)) layout->SetActive(false);
    }
}

void MyVideoAD::ShowHPAD() {
    if (engine::GameObject* sp = Layout(false)) sp->SetActive(false);
    if (engine::GameObject* hp = Layout(true)) hp->SetActive(true);
    if (engine::video::VideoPlayer* player = HPAdVideoPlayer.Get()) player->Play();
}

void MyVideoAD::ShowSPAD() {
    if (engine::GameObject* hp = Layout(true)) hp->SetActive(false);
    if (engine::GameObject* sp = Layout(false)) sp->SetActive(true);
    if (engine::video::VideoPlayer* player = SPAdVideoPlayer.Get()) player->Play();
}

void MyVideoAD::OnClickVideoAdBtn() {
    // Opened before hiding, with the store address of the latest chosen video.
    if (MyAds* ads = HouseAds()) engine::Browser::OpenURL(ads->curVideoAdStoreURL);
    HideMyVideoAd();
}

}  // namespace OrloSDK
