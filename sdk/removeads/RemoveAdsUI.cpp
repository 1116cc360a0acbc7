/*
 * Drives the ad-removal panel: colours the current level, switches between the offer and the
 * running view, and counts a removal down. The button handlers live from OnEnable to OnDisable.
 * UpdateRemovedAdsLeftTimeShow puts the seconds in removeAdsLeftTimeSeconds and starts the
 * sequence that counts that same field down and ends the video removal at zero. The ad service is
 * looked up through the root at each use.
 */
#include "sdk/removeads/RemoveAdsUI.h"

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Localization.h"
#include "sdk/ads/Ads.h"
#include "sdk/audio/MySound.h"
#include "sdk/removeads/MyRemoveAds.h"
#include "sdk/root/Host.h"
#include "sdk/root/Orlo.h"

namespace OrloSDK {

ORLO_DEFINE_COMPONENT(RemoveAdsUI)

namespace {

constexpr engine::Color kCurrent{0.0f, 1.0f, 0.0f, 1.0f};
constexpr engine::Color kOther{0.5f, 0.5f, 0.5f, 1.0f};

// Null when no root exists yet or the root's object has no Ads, so callers test the result.
Ads* TheAds() {
    Orlo* root = Orlo::Instance();
    return root ? root->ads() : nullptr;
}

}  // namespace

std::string RemoveAdsUI::FormatLeftTime(int seconds) {
    // Minutes do not roll over into hours: 65 gives "01:05" and 3661 gives "61:01". Below 600
    // seconds the minutes have one digit and need the leading zero.
    const int m = seconds / 60;
    const int s = seconds % 60;
    return (seconds < 600 ? "0" : "") + std::to_string(m) + (s < 10 ? ":0" : ":") + std::to_string(s);
}

void RemoveAdsUI::OnEnable() {
    if (engine::ui::Button* b = watchBtn.Get()) watchSub_ = b->onClick.Subscribe([this] { OnWatch(); });
    if (engine::ui::Button* b = closeBtn.Get()) closeSub_ = b->onClick.Subscribe([this] { OnClose(); });
    if (engine::ui::Button* b = okBtn.Get()) okSub_ = b->onClick.Subscribe([this] { OnOk(); });
    if (const Ads* ads = TheAds()) {
        if (engine::ui::Text* t = removeAdsTimeAText.Get()) t->SetText(std::to_string(ads->noAdsTimeA));
        if (engine::ui::Text* t = removeAdsTimeBText.Get()) t->SetText(std::to_string(ads->noAdsTimeB));
        if (engine::ui::Text* t = removeAdsTimeCText.Get()) t->SetText(std::to_string(ads->noAdsTimeC));
    }
}

void RemoveAdsUI::OnDisable() {
    // The handlers capture `this`, so they must not stay subscribed after the component goes away.
    if (engine::ui::Button* b = watchBtn.Get()) b->onClick.Unsubscribe(watchSub_);
    if (engine::ui::Button* b = closeBtn.Get()) b->onClick.Unsubscribe(closeSub_);
    if (engine::ui::Button* b = okBtn.Get()) b->onClick.Unsubscribe(okSub_);
}

void RemoveAdsUI::UpdateRemoveAdsLevelShow(int level) {
    if (level < 1 || level > 3) return;
    const std::array<engine::ui::Text*, 3> labels = {removeAdsTimeAText.Get(), removeAdsTimeBText.Get(),
                                                     removeAdsTimeCText.Get()};
    const std::array<engine::ui::Image*, 3> points = {pointA.Get(), pointB.Get(), pointC.Get()};
    for (int i = 0; i < 3; ++i) {
        // Levels count from 1 and the arrays from 0: level 2 turns index 1 green and greys 0 and
        // 2.
        const engine::Color& c = (i + 1 == level) ? kCurrent : kOther;
        if (labels[static_cast<size_t>(i)]) labels[static_cast<size_t>(i)]->color = c;
        if (points[static_cast<size_t>(i)]) points[static_cast<size_t>(i)]->color = c;
    }
}

void RemoveAdsUI::UpdateRemovedAdsLeftTimeShow(int leftTimeSeconds) {
    removeAdsLeftTimeSeconds = leftTimeSeconds;
    // The name must match the one OnOk passes to StopSequence.
    StartSequence("IEStartUpdateRemoveAdsLeftTimeShow", IEStartUpdateRemoveAdsLeftTimeShow());
}

void RemoveAdsUI::ShowRunningView(bool running) {
    if (engine::GameObject* o = removeAdsPanel.Get()) o->SetActive(!running);
    if (engine::GameObject* o = removedAdsPanel.Get()) o->SetActive(running);
}

engine::Sequence RemoveAdsUI::IEStartUpdateRemoveAdsLeftTimeShow() {
    // A start value below 1 skips the loop, leaving the label and the removal state as they are.
    while (removeAdsLeftTimeSeconds >= 1) {
        removeAdsTimeLeftString = FormatLeftTime(removeAdsLeftTimeSeconds);
        co_await engine::EndOfFrame();
        if (engine::ui::Text* t = removedAdsLeftTimeText.Get()) {
            t->SetText(engine::Localization::Get("Orlo.TimeLeft") + removeAdsTimeLeftString);
        }
        co_await engine::Wait(1.0f);
        --removeAdsLeftTimeSeconds;
        // Starting from 2, the label shows 00:02 and 00:01, then this branch ends the removal and
        // writes 00:00 itself, because the loop would not run again for zero.
        if (removeAdsLeftTimeSeconds == 0) {
            if (Orlo* root = Orlo::Instance()) {
                if (MyRemoveAds* removal = root->myRemoveAds()) removal->SetVideoRemovedAds(false);
            }
            removeAdsTimeLeftString = "00:00";
            if (engine::ui::Text* t = removedAdsLeftTimeText.Get()) {
                t->SetText(engine::Localization::Get("Orlo.TimeLeft") + removeAdsTimeLeftString);
            }
            co_return;
        }
    }
}

void RemoveAdsUI::OnWatch() {
    MySound::PlayBtnSound();
    Ads* ads = TheAds();
    if (!ads) return;
    // Named before the ad is requested, so that the host already reports this placement when the
    // video is shown.
    Host::Current().SetRwdPlacementName(MyRemoveAds::kPlacement);
    if (ads->HasRewardAd()) {
        ads->ShowRewardAd();
    } else {
        ads->ShowVideoNotReadyUI();
    }
}

void RemoveAdsUI::OnClose() {
    MySound::PlayBtnSound();
    if (Ads* ads = TheAds()) ads->ShowBannerAd();
    engine::Destroy(&gameObject());
}

void RemoveAdsUI::OnOk() {
    MySound::PlayBtnSound();
    // Ends the countdown before the object that owns its label and counter is destroyed.
    StopSequence("IEStartUpdateRemoveAdsLeftTimeShow");
    if (Ads* ads = TheAds()) ads->ShowBannerAd();
    engine::Destroy(&gameObject());
}

}  // namespace OrloSDK
