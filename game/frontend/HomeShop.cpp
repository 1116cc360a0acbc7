// The weapon shop of the home scene: the carousel of the seven weapon models, the animated stat
// bars, buying a weapon or a clip with coins, trials and ammunition by video, and coins by video.
// Every purchase and reward is written through to the stores the moment it happens.

#include "game/frontend/HomeUI.h"

#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/battle/GameUI.h"
#include "game/state/GameData.h"
#include "game/state/WeaponCatalogue.h"
#include "sdk/ads/Ads.h"
#include "sdk/social/GPGSIds.h"
#include "sdk/social/GameServices.h"

#include <algorithm>

namespace game {

namespace {

// Rows are looked up by Index(view) and, in OnRewardVideoCompleted, by the numeric value of the
// Weapon, so they must stay in the order of both enums.
constexpr std::array<HomeUI::ShopRules, kWeaponCount> kShopRules = {{
    {15, 11, 11, 10},   // W01Beretta92Fs
    {45, 3, 3, 2},      // W02M16A2
    {15, 3, 3, 2},      // W03W066
    {10, 3, 3, 2},      // W04RemingtonM870
    {100, 3, 12, 2},    // W05M134
    {5, 3, 3, 2},       // W06Bazooka
    {12, 3, 3, 2},      // W07Barrett
}};

// The names the trial messages use: the offer names the M16A2, the reward its older model.
constexpr std::array<std::string_view, kWeaponCount> kTrialOfferNames = {
    "", "M16A2", "W066", "RemingtonM870", "M134", "Bazooka", "Barrett"};
constexpr std::array<std::string_view, kWeaponCount> kTrialRewardNames = {
    "", "M16A1", "W066", "RemingtonM870", "M134", "Bazooka", "Barrett"};

constexpr std::string_view kNotReady = "Video is not ready. Try later.";

// Clamps a stray value to a valid array slot: -1 becomes 0 and 9 becomes kWeaponCount - 1.
int Index(WeaponView view) { return std::clamp(static_cast<int>(view), 0, kWeaponCount - 1); }

void SetText(const engine::Ref<engine::ui::Text>& label, std::string_view text) {
    if (engine::ui::Text* t = label.Get()) t->SetText(text);
}

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}

void SetBar(const engine::Ref<engine::ui::Slider>& bar, float value) {
    if (engine::ui::Slider* s = bar.Get()) s->SetValue(value);
}

}  // namespace

const HomeUI::ShopRules& HomeUI::RulesOf(WeaponView view) { return kShopRules[static_cast<size_t>(Index(view))]; }

// Gathers one weapon's separate fields into a single value. The braces fill by position: price,
// clip price, damage, rate, reload, bullets per clip. The first weapon gets a price of 0, as it
// counts as owned from the start.
HomeUI::WeaponValues HomeUI::ValuesOf(WeaponView view) const {
    switch (view) {
        case WeaponView::W01Beretta92Fs:
            return {0, w01Beretta92FsClipPrice, w01Beretta92FsDamageValue, w01Beretta92FsRateValue,
                    w01Beretta92FsReloadValue, w01Beretta92FsBulletValue};
        case WeaponView::W02M16A2:
            return {w02M16A2Price, w02M16A2ClipPrice, w02M16A2DamageValue, w02M16A2RateValue, w02M16A2ReloadValue,
                    w02M16A2BulletValue};
        case WeaponView::W03W066:
            return {w03W066Price, w03W066ClipPrice, w03W066DamageValue, w03W066RateValue, w03W066ReloadValue,
                    w03W066BulletValue};
        case WeaponView::W04RemingtonM870:
            return {w04RemingtonM870Price, w04RemingtonM870ClipPrice, w04RemingtonM870DamageValue,
                    w04RemingtonM870RateValue, w04RemingtonM870ReloadValue, w04RemingtonM870BulletValue};
        case WeaponView::W05M134:
            return {w05M134Price, w05M134ClipPrice, w05M134DamageValue, w05M134RateValue, w05M134ReloadValue,
                    w05M134BulletValue};
        case WeaponView::W06Bazooka:
            return {w06BazookaPrice, w06BazookaClipPrice, w06BazookaDamageValue, w06BazookaRateValue,
                    w06BazookaReloadValue, w06BazookaBulletValue};
        case WeaponView::W07Barrett:
            return {w07BarrettPrice, w07BarrettClipPrice, w07BarrettDamageValue, w07BarrettRateValue,
                    w07BarrettReloadValue, w07BarrettBulletValue};
    }
    // A value outside the enum takes the first weapon's values; the recursion goes one level deep,
    // since that view has a case.
    return ValuesOf(WeaponView::W01Beretta92Fs);
}

// Counts whole clips by integer division: with 30 bullets a clip, 75 bullets are 2 clips. A clip
// size of 0 or less gives 0 instead of a division by zero.
int HomeUI::ClipsHeld(WeaponView view) const {
    const int perClip = ValuesOf(view).bullets;
    return perClip > 0 ? GameData::Bullets(ToWeapon(view)) / perClip : 0;
}

engine::GameObject* HomeUI::ModelOf(WeaponView view) const {
    const std::array<const ObjectRef*, kWeaponCount> models = {&shopW01Beretta92Fs, &shopW02M16A2, &shopW03W066,
                                                               &shopW04RemingtonM870, &shopW05M134, &shopW06Bazooka,
                                                               &shopW07Barrett};
    return models[static_cast<size_t>(Index(view))]->Get();
}

bool HomeUI::needChangeValue() const {
    return _needChangeDamageValue || _needChangeRateValue || _needChangeReloadValue || _needChangeBulletValue ||
           _needChangePackBulletCount;
}

void HomeUI::SetNeedChangeValueTrue() {
    _needChangeDamageValue = _needChangeRateValue = _needChangeReloadValue = _needChangeBulletValue =
        _needChangePackBulletCount = true;
}

void HomeUI::RefreshCoins() { SetText(hasCoinCount, std::to_string(GameData::GetMoneyCount())); }

// ---- The weapon on screen ---------------------------------------------------------------

void HomeUI::SetShopWeaponShow() {
    // Redraws the shop panel from the stores for the weapon in CurrentWeaponView, so callers
    // change the view or save a purchase first and call this last. Texts and the ammunition bar
    // are set at once; the four stat bars are left to the sequence started at the end.
    const WeaponView view = GameData::CurrentWeaponView;
    const Weapon weapon = ToWeapon(view);
    const WeaponValues v = ValuesOf(view);
    const ShopRules& rules = RulesOf(view);
    // Only opening the shop resets the models: tweens stop, the models return to the centre and
    // just the chosen one shows. The arrows skip this, because it would cut off the slide
    // SlideModels has just started.
    if (_isClickMenuShopBtn) {
        for (int i = 0; i < kWeaponCount; ++i) {
            engine::GameObject* model = ModelOf(static_cast<WeaponView>(i));
            if (!model) continue;
            engine::KillTweens(*model);
            model->transform().SetLocalPosition(engine::Vec3(0.0f));
            model->SetActive(i == Index(view));
        }
    }
    SetText(weaponName, WeaponInfoOf(view).shopName);
    if (weapon != Weapon::W01Beretta92Fs) SetText(currentWeaponPrice, std::to_string(v.price));
    SetText(currentWeaponClipPrice, std::to_string(v.clipPrice));
    SetText(currentWeaponClipBullet, "+ " + std::to_string(v.bullets));
    SetText(currentWeaponVideoBullet, "+ " + std::to_string(rules.videoBullets));
    RefreshCoins();

    // ShowAmmo and UpdateWeaponValues read these copies, so they are set before either runs. The
    // full length of the ammunition bar is clip size times barSpan: 30 bullets with a span of 3
    // make 90.
    _currentWeaponDamageValue = v.damage;
    _currentWeaponRateValue = v.rate;
    _currentWeaponReloadValue = v.reload;
    _currentWeaponBulletValue = v.bullets;
    _currentPackWeaponBulletCount = GameData::Bullets(weapon);
    _currentPackCanTakeMaxBulletCount = v.bullets * rules.barSpan;
    ShowAmmo(_currentPackWeaponBulletCount);

    // Ownership above 0 means bought, 0 not owned, below 0 on trial. A trial weapon still shows
    // the panel for weapons not owned, and its ammunition reads 999 with the bar at 1, replacing
    // what ShowAmmo wrote just before.
    const int owned = GameData::Ownership(weapon);
    const bool hasIt = weapon == Weapon::W01Beretta92Fs || owned > 0;
    SetShown(shopHasWeapon, hasIt);
    SetShown(shopNotHasWeapon, !hasIt);
    if (!hasIt) {
        const int* tries = GameData::TrialUses(weapon);
        SetText(trialTime, std::to_string(tries ? *tries : 0) + "/3");
        if (owned < 0) {
            SetText(packBulletCount, "999");
            SetBar(packBulletCountSlider, 1.0f);
        }
    }
    StartSequence("UpdateWeaponValues", UpdateWeaponValues());  // replaces the running one
}

// Shows one clip plus the reserve. With a clip of 30 and a full length of 90, 100 bullets read
// 30+70 and set the bar to about 0.77, since the first clip does not count towards it. Less than a
// clip, say 20, reads 20+0 with the bar at 0. Testing c first avoids a division by zero.
void HomeUI::ShowAmmo(int bullets) {
    const int c = _currentWeaponBulletValue;
    const int m = _currentPackCanTakeMaxBulletCount;
    if (c <= 0 || bullets / c < 1) {
        SetText(packBulletCount, std::to_string(bullets) + "+0");
        SetBar(packBulletCountSlider, 0.0f);
        return;
    }
    SetText(packBulletCount, std::to_string(c) + "+" + std::to_string(bullets - c));
    SetBar(packBulletCountSlider, m > 0 ? GameUI::Truncate2(static_cast<float>(bullets - c) / static_cast<float>(m)) : 0.0f);
}

// Moves the four stat bars towards the targets that SetShopWeaponShow copied, one step per wait.
// The bars start from where the last weapon left them, and the loop ends when the four flags are
// down.
engine::Sequence HomeUI::UpdateWeaponValues() {
    _isClickMenuShopBtn = false;
    SetNeedChangeValueTrue();
    _needChangePackBulletCount = false;  // the ammunition bar is set at once, not animated
    // One bar: the shown value follows the slider a hundredth at a time until it reaches the
    // target, then the text shows the target itself and the bar stops.
    const auto step = [](const SliderRef& bar, const TextRef& label, bool& flag, float target, auto shown,
                         auto finalText) {
        engine::ui::Slider* s = bar.Get();
        // A missing slider drops its flag at once; otherwise the loop would never end.
        if (!flag || !s) {
            flag = false;
            return;
        }
        const float before = shown(s->value());
        const float was = s->value();
        if (before < target) {
            s->SetValue(was + 0.01f);
        } else if (before > target) {
            s->SetValue(was - 0.01f);
        }
        const float now = shown(s->value());
        // The side the bar came from decides the test: rising, it is done at or above the target;
        // falling or already level, at or below it. Rounding that carries the shown value past the
        // target therefore still ends the movement.
        const bool reached = before < target ? now >= target : now <= target;
        const bool stuck = s->value() == was;  // at an end of the bar, short of an out-of-range target
        SetText(label, reached || stuck ? finalText() : GameUI::FormatSetting(now));
        if (reached || stuck) flag = false;
    };
    const auto percent = [](float s) { return GameUI::Truncate2(s) * 100.0f; };
    while (_needChangeDamageValue || _needChangeBulletValue || _needChangeReloadValue || _needChangeRateValue) {
        co_await engine::Wait(kStatStepSeconds);
        step(damageSlider, damageValue, _needChangeDamageValue, static_cast<float>(_currentWeaponDamageValue), percent,
             [this] { return std::to_string(_currentWeaponDamageValue); });
        step(bulletSlider, bulletValue, _needChangeBulletValue, static_cast<float>(_currentWeaponBulletValue), percent,
             [this] { return std::to_string(_currentWeaponBulletValue); });
        // Each stat has its own scale. A damage of 35 stops near slider 0.35; a reload of 3 stops
        // near 0.6, as 0.6 * 0.5 * 10 = 3; a rate of 2 also stops near 0.6, as 0.6 / 3 * 10 = 2.
        step(reloadSlider, reloadValue, _needChangeReloadValue, _currentWeaponReloadValue,
             [](float s) { return GameUI::Truncate2(s * 0.5f) * 10.0f; },
             [this] { return GameUI::FormatSetting(_currentWeaponReloadValue); });
        step(rateSlider, rateValue, _needChangeRateValue, _currentWeaponRateValue,
             [](float s) { return GameUI::Truncate2(s / 3.0f) * 10.0f; },
             [this] { return GameUI::FormatSetting(_currentWeaponRateValue); });
    }
}

// ---- Carousel ---------------------------------------------------------------------------

void HomeUI::SetShopWeaponActiveFalse(WeaponView view) {
    if (engine::GameObject* model = ModelOf(view)) {
        model->SetActive(false);
        model->transform().SetLocalPosition(engine::Vec3(0.0f));
    }
}

// Moves the carousel by one weapon, wrapping at both ends. Adding kWeaponCount before the
// remainder keeps it from going negative: with 7 weapons, step -1 from slot 0 gives (0 - 1 + 7) %
// 7 = 6. The new model starts on the side opposite to where the old one leaves.
void HomeUI::SlideModels(int step) {
    const WeaponView leaving = GameData::CurrentWeaponView;
    const auto entering = static_cast<WeaponView>((Index(leaving) + step + kWeaponCount) % kWeaponCount);
    const float away = step > 0 ? -kSlideDistance : kSlideDistance;
    // Without a tween manager the models jump straight to their final state: the old one hidden,
    // the new one in the centre.
    const bool tweening = engine::TweenManager::Find() != nullptr;
    if (engine::GameObject* model = ModelOf(leaving)) {
        if (tweening) {
            // The callback holds a Ref and looks it up again, since the component may be gone when
            // the slide ends.
            const engine::Ref<HomeUI> self(this);
            engine::TweenLocalMoveX(model->transform(), away, kSlideSeconds)
                .SetEase(engine::Ease::OutQuad)
                .OnComplete([self, leaving] {
                    if (HomeUI* ui = self.Get()) ui->SetShopWeaponActiveFalse(leaving);
                });
        } else {
            SetShopWeaponActiveFalse(leaving);
        }
    }
    if (engine::GameObject* model = ModelOf(entering)) {
        // A quick change of direction can bring back a model that is still sliding out. Its old
        // tween must stop first, or two tweens would pull at one position.
        engine::KillTweens(*model);
        model->transform().SetLocalPosition(engine::Vec3(-away, 0.0f, 0.0f));
        model->SetActive(true);
        if (tweening) {
            engine::TweenLocalMoveX(model->transform(), 0.0f, kSlideSeconds).SetEase(engine::Ease::OutQuad);
        } else {
            model->transform().SetLocalPosition(engine::Vec3(0.0f));
        }
    }
    GameData::CurrentWeaponView = entering;
    SetShopWeaponShow();
}

void HomeUI::ClickNextWeaponBtn() {
    PlaySound(buttonSound);
    SlideModels(+1);
}

void HomeUI::ClickPreWeaponBtn() {
    PlaySound(buttonSound);
    SlideModels(-1);
}

// ---- Purchases --------------------------------------------------------------------------

void HomeUI::ReportPurchase(WeaponView view) {
    // Reports the shared achievement for a new weapon and the weapon's own one. A view without a
    // case returns before either report, so a null id is never sent.
    const char* own = nullptr;
    switch (view) {
        case WeaponView::W03W066: own = OrloSDK::GPGSIds::achievement_unlock_w066; break;
        case WeaponView::W04RemingtonM870: own = OrloSDK::GPGSIds::achievement_unlock_remington_m870; break;
        case WeaponView::W05M134: own = OrloSDK::GPGSIds::achievement_unlock_m134; break;
        case WeaponView::W06Bazooka: own = OrloSDK::GPGSIds::achievement_unlock_bazooka; break;
        case WeaponView::W07Barrett: own = OrloSDK::GPGSIds::achievement_unlock_barrett; break;
        default: return;
    }
    auto& services = OrloSDK::GameServices::Current();
    services.ReportProgress(OrloSDK::GPGSIds::achievement_unlock_new_weapon, 100.0, [](bool) {});
    services.ReportProgress(own, 100.0, [](bool) {});
}

void HomeUI::ClickBuyWeaponBtn() {
    const WeaponView view = GameData::CurrentWeaponView;
    const Weapon weapon = ToWeapon(view);
    const WeaponKeys& k = WeaponKeysOf(weapon);
    const int owned = GameData::Ownership(weapon);
    const int price = ValuesOf(view).price;
    // The order of the tests matters: an owned weapon only refreshes the coins, a weapon on trial
    // is refused, and only then is the price compared. Having exactly the price is enough.
    if (weapon == Weapon::W01Beretta92Fs || !k.ownership || owned > 0) {
        // owned already
    } else if (owned < 0) {
        PlaySound(warningSound);
        ShowTips("Tips", "You are in the trial period.");
    } else if (GameData::GetMoneyCount() < price) {
        PlaySound(warningSound);
        ShowTips("Warning", "Not enough coins!");
    } else {
        PlaySound(pickupSound);
        // Everything is saved before SetShopWeaponShow, which reads it back. The bullet count is
        // set to one clip, not added to what was stored.
        GameData::AddMoney(-price);
        GameData::Save(*k.ownership, 1);
        GameData::Save(*k.bullets, ValuesOf(view).bullets);
        SetShopWeaponShow();
        ReportPurchase(view);
    }
    RefreshCoins();
}

void HomeUI::ClickTrialWeaponBtn() {
    const WeaponView view = GameData::CurrentWeaponView;
    const Weapon weapon = ToWeapon(view);
    const int* tries = GameData::TrialUses(weapon);
    if (!tries) return;
    const int owned = GameData::Ownership(weapon);
    // The click only offers the video; the try is used up in OnRewardVideoCompleted. With no tries
    // left and no trial running, nothing happens.
    if (*tries > 0 && owned != -1) {
        PlaySound(buttonSound);
        OrloSDK::Ads* a = ads();
        if (a && a->HasRewardAd()) {
            // Must be set before the ad starts, because OnRewardVideoCompleted picks the reward
            // from it.
            GameData::RwdPlacement = WeaponInfoOf(view).trialPlacement;
            a->ShowRewardAd();
        } else {
            ShowTips("Sorry!", kNotReady);
        }
    }
    if (owned == -1) {
        PlaySound(warningSound);
        ShowTips("Tips", "You can trial " + std::string(kTrialOfferNames[static_cast<size_t>(Index(view))]) + " now!");
    }
}

void HomeUI::ClickBuyBulletBtn() {
    const WeaponView view = GameData::CurrentWeaponView;
    const Weapon weapon = ToWeapon(view);
    const WeaponValues v = ValuesOf(view);
    // The limit counts whole clips, so the stock can end above it: with a clip of 30 and a limit
    // of 3, 89 bullets are 2 clips and a purchase brings them to 119.
    if (ClipsHeld(view) >= RulesOf(view).buyClipLimit) {
        PlaySound(warningSound);
        ShowTips("Tips", "Can't take too much ammo!");
    } else if (GameData::GetMoneyCount() < v.clipPrice) {
        PlaySound(warningSound);
        ShowTips("Warning", "Not enough coins!");
    } else {
        PlaySound(pickupSound);
        GameData::AddMoney(-v.clipPrice);
        GameData::Save(*WeaponKeysOf(weapon).bullets, GameData::Bullets(weapon) + v.bullets);
        _currentPackWeaponBulletCount = GameData::Bullets(weapon);
        _currentPackCanTakeMaxBulletCount = v.bullets * RulesOf(view).barSpan;
        ShowAmmo(_currentPackWeaponBulletCount);
    }
    RefreshCoins();
}

void HomeUI::ClickVideoGetBulletBtn() {
    const WeaponView view = GameData::CurrentWeaponView;
    // Checked before the video is offered, since the reward is later added without another test.
    if (ClipsHeld(view) < RulesOf(view).videoClipLimit) {
        PlaySound(buttonSound);
        OrloSDK::Ads* a = ads();
        if (a && a->HasRewardAd()) {
            GameData::RwdPlacement = WeaponInfoOf(view).ammoPlacement;
            a->ShowRewardAd();
        } else {
            ShowTips("Sorry!", kNotReady);
        }
    } else {
        PlaySound(warningSound);
        ShowTips("Tips", "Can't take too much ammo!");
    }
}

void HomeUI::ClickAddCoinBtn() {
    PlaySound(buttonSound);
    OrloSDK::Ads* a = ads();
    if (a && a->HasRewardAd()) {
        GameData::RwdPlacement = AdPlacement::MenuGetCoins;
        a->ShowRewardAd();
    } else {
        ShowTips("Sorry!", "Video is not ready,Try later!");
    }
}

// Matches RwdPlacement against the coin reward, then against each weapon's trial and ammunition
// placements; the first match ends the search. The redraw afterwards shows the weapon in
// CurrentWeaponView.
void HomeUI::OnRewardVideoCompleted() {
    const AdPlacement placement = GameData::RwdPlacement;
    if (placement == AdPlacement::MenuGetCoins) {
        GameData::AddMoney(kVideoCoins);
        RefreshCoins();
        // The amount is written out in the text, so it must change together with kVideoCoins.
        ShowTips("Congratulations!", "Free add 500 coins!");
        return;
    }
    for (const WeaponInfo& info : kWeaponCatalogue) {
        const auto i = static_cast<size_t>(info.weapon);
        const WeaponKeys& k = WeaponKeysOf(info.weapon);
        // Null marks a weapon without a trial placement, so it must not count as a match. Both
        // keys are required because they stand for the ownership and the counter changed below.
        if (placement == info.trialPlacement && info.trialPlacement != AdPlacement::Null && k.ownership && k.trialUses) {
            GameData::Ownership(info.weapon) = -1;  // for the next battle only; never saved
            GameData::Save(*k.trialUses, GameData::Field(*k.trialUses) - 1);
            ShowTips("Congratulations!", "You can trail " + std::string(kTrialRewardNames[i]) + ", Play now!");
            SetShopWeaponShow();
            return;
        }
        if (placement == info.ammoPlacement) {
            const int amount = kShopRules[i].videoBullets;
            GameData::Save(*k.bullets, GameData::Bullets(info.weapon) + amount);
            ShowTips("Congratulations!",
                     "Free add " + std::to_string(amount) + " " + std::string(info.shopName) + " bullets!");
            SetShopWeaponShow();
            return;
        }
    }
    // Any other placement belongs to another screen.
}

}  // namespace game
