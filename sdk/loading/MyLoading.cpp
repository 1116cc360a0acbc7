/*
 * Runs a timed bar over the start-up screen, then hides the screen and asks for the banner.
 * OnEnable raises the root's isLoading flag and starts the sequence; Finish lowers it again.
 * Finish is reached from the end of the sequence or from the notice's close button, whichever
 * comes last, with shouldEnterGame carrying the notice's state between them.
 */
#include "sdk/loading/MyLoading.h"

#include "engine/core/ComponentType.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "sdk/ads/Ads.h"
#include "sdk/audio/MySound.h"
#include "sdk/root/Orlo.h"

#include <algorithm>

namespace OrloSDK {

ORLO_DEFINE_COMPONENT(MyLoading)

bool MyLoading::StartServices() {
    Orlo* root = Orlo::Instance();
    Ads* ads = root ? root->ads() : nullptr;
    if (!ads) {
        engine::log::Warn("loading: no services root is live; the ad services were not started");
        return false;
    }
    ads->InitServices();  // does nothing after the first call of the process
    return true;
}

void MyLoading::Awake() {
    // The handlers keep a Ref and look it up at each click, so a click that finds no component
    // does nothing.
    const engine::Ref<MyLoading> self(this);
    if (engine::ui::Button* b = ageTipsBtn.Get()) {
        b->onClick.Subscribe([self] {
            MyLoading* l = self.Get();
            if (!l) return;
            MySound::PlayBtnSound();
            if (engine::GameObject* notice = l->ageTipsUI.Get()) notice->SetActive(true);
            l->shouldEnterGame = false;
        });
    }
    if (engine::ui::Button* b = closeAgeTipsUIBtn.Get()) {
        b->onClick.Subscribe([self] {
            MyLoading* l = self.Get();
            if (!l) return;
            MySound::PlayBtnSound();
            if (engine::GameObject* notice = l->ageTipsUI.Get()) notice->SetActive(false);
            l->shouldEnterGame = true;
            const engine::ui::Slider* bar = l->loadingSlider.Get();
            // With the bar full the sequence has already ended without finishing, so closing must
            // do it; below 1 the running sequence finishes by itself.
            if (bar && bar->value() >= 1.0f) l->Finish();
        });
    }
}

void MyLoading::OnEnable() {
    Orlo* root = Orlo::Instance();
    if (root) root->isLoading = true;
    StartSequence("WaitLoadingStart", WaitLoadingStart());
    if (Ads* ads = root ? root->ads() : nullptr) ads->bannerNeedShow = false;
    StartServices();
}

engine::Sequence MyLoading::WaitLoadingStart() {
    if (engine::GameObject* notice = ageTipsUI.Get()) notice->SetActive(false);
    shouldEnterGame = true;
    float timer = 0.0f;
    loadingTime = Orlo::IsChinaVersion() ? 4.0f : 2.0f;
    engine::ui::Slider* bar = loadingSlider.Get();
    if (bar) bar->SetValue(0.0f);
    // Counted in steps so that the bar is full after exactly loadingTime / kStepSeconds waits.
    const int steps = static_cast<int>(loadingTime / kStepSeconds + 0.5f);
    // 2 s gives 100 steps and 4 s gives 200; the added 0.5 rounds a quotient that float division
    // may leave just below the whole number.
    for (int i = 1; i <= steps; ++i) {
        co_await engine::Wait(kStepSeconds);
        timer += kStepSeconds;
        // The slider is looked up again after each wait, as it may have gone meanwhile. The last
        // step sets exactly 1, which a sum of 0.02s might miss and the close handler tests for.
        if ((bar = loadingSlider.Get())) bar->SetValue(i == steps ? 1.0f : std::clamp(timer / loadingTime, 0.0f, 1.0f));
    }
    if (shouldEnterGame) Finish();
}

void MyLoading::Finish() {
    gameObject().SetActive(false);
    Orlo* root = Orlo::Instance();
    if (Ads* ads = root ? root->ads() : nullptr) ads->ShowBannerAd();
    if ((root = Orlo::Instance())) root->isLoading = false;
}

}  // namespace OrloSDK
