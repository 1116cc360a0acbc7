/*
 * Rotates cached house icons on a button for as long as showIconAd is set. Showing starts a
 * sequence that asks MyAds for an icon, fills the picture and name, pops the button in, waits,
 * hides it and begins again. Hiding or a tap stops that sequence. The name and store address are
 * read from MyAds, where the latest choice has put them.
 */
#include "sdk/houseads/MyIconAD.h"

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Browser.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "sdk/analytics/MyEvents.h"
#include "sdk/houseads/MyAds.h"
#include "sdk/root/Orlo.h"

namespace OrloSDK {

ORLO_DEFINE_COMPONENT(MyIconAD)

namespace {

MyAds* HouseAds() {
    Orlo* root = Orlo::Instance();
    return root ? root->myAds() : nullptr;
}

}  // namespace

void MyIconAD::Awake() {
    if (engine::ui::Button* b = myIconAdBtn.Get()) clickSub_ = b->onClick.Subscribe([this] { OnClickMyIconBtn(); });
}

void MyIconAD::OnDestroy() {
    if (engine::ui::Button* b = myIconAdBtn.Get()) b->onClick.Unsubscribe(clickSub_);
}

void MyIconAD::ShowMyIconAd() {
    MyAds* ads = HouseAds();
    if (!ads || !ads->showIconAd || !ads->HasIconAd()) return;
    showIconAd = true;
    StartSequence("StartShowIconAD", StartShowIconAD());
}

void MyIconAD::HideMyIconAd() {
    if (myIconAdBtn) myIconAdBtn->gameObject().SetActive(false);
    showIconAd = false;
    // Stopping the sequence also ends its wait; clearing the flag alone would let it sleep on
    // until the loop test.
    StopSequence("StartShowIconAD");
}

void MyIconAD::OnClickMyIconBtn() {
    // The address is that of the icon MyAds chose last.
    if (MyAds* ads = HouseAds()) engine::Browser::OpenURL(ads->curIconAdStoreURL);
    HideMyIconAd();
}

engine::Sequence MyIconAD::StartShowIconAD() {
    while (showIconAd) {
        MyAds* ads = HouseAds();
        engine::ui::Button* button = myIconAdBtn.Get();
        if (!ads || !button) co_return;
        engine::Transform& t = button->transform();
        // Shrunk to nothing before the button is activated, so it does not flash at full size
        // ahead of the tween.
        t.SetLocalScale(engine::Vec3(0.0f));
        const auto picture = ads->GetCurIconSprite();
        if (engine::ui::Image* image = myIconAdImage.Get()) {
            // An icon that does not decode shows without a picture.
            const bool painted = picture && engine::render::SpriteAtlas::Main().WritePixels(kIconSprite, *picture);
            image->sprite = picture ? kIconSprite : "";
            image->color = painted || picture ? engine::Color(1.0f) : engine::Color(0.0f);
        }
        // Has to follow GetCurIconSprite, which sets the name.
        if (engine::ui::Text* name = myIconAdName.Get()) name->SetText(ads->curIconAdName);
        button->gameObject().SetActive(true);
        MyEvents::LogHouseAdImpressionEvent("icon", ads->curIconAdName);
        if (engine::TweenManager::Find()) {
            engine::TweenScale(t, 1.0f, 0.3f).SetEase(engine::Ease::OutQuad);
        } else {
            t.SetLocalScale(engine::Vec3(1.0f));  // no tweens in this world: it is simply there
        }
        co_await engine::Wait(kShowSeconds);
        // The reference is tested again because the button may have gone during the wait.
        if (myIconAdBtn) myIconAdBtn->gameObject().SetActive(false);
    }
}

}  // namespace OrloSDK
