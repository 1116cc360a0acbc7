// The weapon shop on the real home scene: what it shows for a weapon, the carousel, the price,
// clip and trial rules, the rewarded videos, and that every purchase is in the stores at once.

#include "HomeFixture.h"

#include "engine/ui/Image.h"
#include "game/state/PersistentKeys.h"
#include "game/state/WeaponCatalogue.h"

namespace hometest {
namespace {

using engine::ui::PressResult;
using game::Weapon;
using game::WeaponView;
namespace keys = game::keys;

// Drives the weapon shop through its real buttons and compares three places after each step: the
// static GameData values, the labels on screen and the saved preferences. Shop() goes from the
// home screen to the shop, Show() jumps to a weapon, and Message() reads and closes the dialog a
// tap may have raised. Tests that write GameData directly call Show() afterwards, so the panel is
// drawn from the new values before the next tap. Reward tests follow the order of tap,
// WatchVideo(), then Message().
class HomeShopTest : public HomeTest {
protected:
    /// The shop open on `view`.
    HomeUI& Shop(WeaponView view) {
        HomeUI& ui = Home();
        EXPECT_EQ(Tap(ui.homePlayBtn), PressResult::Pressed);
        EXPECT_EQ(Tap(ui.shopBtn), PressResult::Pressed);
        EXPECT_TRUE(Shown(ui.shopUi));
        Show(ui, view);
        return ui;
    }
    void Show(HomeUI& ui, WeaponView view) {
        // The view is set directly instead of stepping through the carousel, and half a second (30
        // frames) is left for the panel to settle.
        GameData::CurrentWeaponView = view;
        ui.SetShopWeaponShow();
        Run(0.5);
    }
    /// The tips dialog's message, closed again.
    std::string Message(HomeUI& ui) {
        // An empty result means no dialog was open, which the tests use to prove that a tap raised
        // none.
        if (!Shown(ui.tipsUi)) return "";
        std::string m = TextOf(ui.tipsUiTipsName) + " / " + TextOf(ui.tipsUiTipsText);
        Tap(ui.tipsUiOkBtn);
        return m;
    }
    OrloSDK::Ads& Ads() { return *OrloSDK::Orlo::Instance()->ads(); }
    void WatchVideo() {
        // The rewarded video is earned after 1 second on screen, so 1.3 s passes that point before
        // the close button is pressed; the last 0.1 s gives the reward 6 frames to arrive.
        Run(1.3);
        EXPECT_EQ(engine::ui::Press("AdOverlay/CloseBtn"), PressResult::Pressed);
        Run(0.1);
    }
};

TEST_F(HomeShopTest, ClipsMayBeBoughtAndEarnedOnlyBelowEachWeaponsLimits) {
    struct Case {
        WeaponView view;
        int clips;
        bool mayBuy;
        bool mayEarn;
    };
    // Buying and earning have separate limits, and the rows sit on both sides of them: the M134
    // may be bought up to 2 clips held but earned by video up to 11, while the Beretta stops at 11
    // for both.
    const Case cases[] = {
        {WeaponView::W01Beretta92Fs, 10, true, true},
        {WeaponView::W01Beretta92Fs, 11, false, false},
        {WeaponView::W05M134, 2, true, true},
        {WeaponView::W05M134, 3, false, true},
        {WeaponView::W05M134, 11, false, true},
        {WeaponView::W05M134, 12, false, false},
        {WeaponView::W02M16A2, 3, false, false},
    };
    // Plenty of coins, so that a refused clip comes from the ammunition limit and not from the
    // price.
    GameData::AddMoney(100000);
    HomeUI& ui = Shop(WeaponView::W01Beretta92Fs);
    Run(0.2);  // the quick network has a video by now
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "weapon " << static_cast<int>(c.view) << " holding " << c.clips << " clips");
        const Weapon w = game::ToWeapon(c.view);
        const int perClip = ui.ValuesOf(c.view).bullets;
        if (w != Weapon::W01Beretta92Fs) GameData::Ownership(w) = 1;  // the clip buttons sit on the owned panel
        GameData::Bullets(w) = c.clips * perClip;
        Show(ui, c.view);
        const int coins = GameData::GetMoneyCount();
        ASSERT_EQ(Tap(ui.buyBulletBtn), PressResult::Pressed);
        // With the Beretta at 10 clips the purchase leaves 11 clips' worth of bullets; at 11 the
        // count and the coins both stay as they were.
        EXPECT_EQ(GameData::Bullets(w), (c.clips + (c.mayBuy ? 1 : 0)) * perClip);
        EXPECT_EQ(GameData::GetMoneyCount(), coins - (c.mayBuy ? ui.ValuesOf(c.view).clipPrice : 0));
        EXPECT_EQ(Message(ui), c.mayBuy ? "" : "Tips / Can't take too much ammo!");
        // The stock goes back to the row's count, or the purchase would spoil the video check: a
        // Beretta at 10 would now hold 11, where videos are refused.
        GameData::Bullets(w) = c.clips * perClip;
        Show(ui, c.view);
        ASSERT_EQ(Tap(ui.videoGetBulletBtn), PressResult::Pressed);
        EXPECT_EQ(services->adNetwork().shownAd() != nullptr, c.mayEarn);
        if (c.mayEarn) {
            WatchVideo();
            EXPECT_EQ(GameData::Bullets(w), c.clips * perClip + ui.RulesOf(c.view).videoBullets);
            EXPECT_EQ(SavedInt(game::WeaponKeysOf(w).bullets->name), GameData::Bullets(w));
            // A result of 0 from rfind with start 0 means the message begins with this text; the
            // amount after it differs by weapon and is left open.
            EXPECT_EQ(Message(ui).rfind("Congratulations! / Free add ", 0), 0u);
            // Leaves 12 frames for the next video to load before the following row asks for one.
            Run(0.2);
        } else {
            EXPECT_EQ(Message(ui), "Tips / Can't take too much ammo!");
        }
    }
}

TEST_F(HomeShopTest, TheAmmunitionLabelShowsTheLoadedClipAndTheSpareBullets) {
    HomeUI& ui = Shop(WeaponView::W01Beretta92Fs);
    struct Case {
        int bullets;
        const char* label;
        float bar;
    };
    // The M16A2: 30 bullets a clip, the bar spans two clips.
    for (const Case& c : {Case{0, "0+0", 0.0f}, Case{29, "29+0", 0.0f}, Case{45, "30+15", 0.25f}, Case{90, "30+60", 1.0f}}) {
        SCOPED_TRACE(c.bullets);
        // Bullets beyond the first 30 count as spare: 45 shows 30+15 and a bar of 15/60 = 0.25,
        // while 29 do not fill a clip and leave the bar at 0.
        GameData::HasW02M16A2Bullet = c.bullets;
        Show(ui, WeaponView::W02M16A2);
        EXPECT_EQ(TextOf(ui.packBulletCount), c.label);
        EXPECT_FLOAT_EQ(ui.packBulletCountSlider->value(), c.bar);
    }
}

TEST_F(HomeShopTest, BuyingAWeaponSpendsItsPriceAndGivesExactlyOneClipWrittenAtOnce) {
    GameData::AddMoney(6500);
    HomeUI& ui = Shop(WeaponView::W03W066);
    GameData::HasW03W066Bullet = 40;  // earned by video before the purchase
    Show(ui, WeaponView::W03W066);
    EXPECT_TRUE(Shown(ui.shopNotHasWeapon));
    EXPECT_EQ(TextOf(ui.currentWeaponPrice), "6000");
    Tap(ui.buyWeaponBtn);
    // 6500 coins less the price of 6000.
    EXPECT_EQ(GameData::GetMoneyCount(), 500);
    EXPECT_EQ(TextOf(ui.hasCoinCount), "500");
    EXPECT_EQ(SavedInt(keys::HasW03W066Count.name), 1);
    EXPECT_EQ(SavedInt(keys::HasW03W066Bullet.name), 12) << "one clip replaces the stock";
    EXPECT_TRUE(Shown(ui.shopHasWeapon));
    EXPECT_FALSE(Shown(ui.shopNotHasWeapon));
    // Not enough for the next one: refused with a warning, nothing changes.
    Show(ui, WeaponView::W04RemingtonM870);
    Tap(ui.buyWeaponBtn);
    EXPECT_EQ(Message(ui), "Warning / Not enough coins!");
    EXPECT_EQ(GameData::GetMoneyCount(), 500);
    // SavedInt gives -12345 for a key that was never written, so the refused purchase left no
    // trace in the store.
    EXPECT_EQ(SavedInt(keys::HasW04RemingtonM870Count.name), -12345);
    // A clip of the bought weapon.
    Show(ui, WeaponView::W03W066);
    Tap(ui.buyBulletBtn);
    // The clip cost 400 of the 500 coins, and its 12 bullets are added to the stock, unlike the
    // weapon purchase, which sets it.
    EXPECT_EQ(GameData::GetMoneyCount(), 100);
    EXPECT_EQ(SavedInt(keys::HasW03W066Bullet.name), 24);
    EXPECT_EQ(TextOf(ui.packBulletCount), "12+12");
}

TEST_F(HomeShopTest, ATrialTakesAVideoLastsOneBattleAndThreeAtMostSurviveARestart) {
    HomeUI& ui = Shop(WeaponView::W05M134);
    Run(0.2);
    for (int attempt = 1; attempt <= 3; ++attempt) {
        SCOPED_TRACE(attempt);
        Tap(ui.trialWeaponBtn);
        ASSERT_NE(services->adNetwork().shownAd(), nullptr);
        EXPECT_EQ(GameData::RwdPlacement, game::AdPlacement::TrialW05M134);
        WatchVideo();
        EXPECT_EQ(Message(ui), "Congratulations! / You can trail M134, Play now!");
        // A count of -1 marks a weapon on trial, neither owned (1) nor absent (0), so the panel
        // for weapons not owned stays up.
        EXPECT_EQ(GameData::HasW05M134Count, -1);
        EXPECT_EQ(SavedInt(keys::HasW05M134Count.name), -12345) << "a trial is never saved";
        // The tries left are saved, though the trial itself is not: 2, 1 and 0 over the three
        // rounds.
        EXPECT_EQ(SavedInt(keys::CanTrialW05M134Time.name), 3 - attempt);
        EXPECT_TRUE(Shown(ui.shopNotHasWeapon));
        EXPECT_EQ(TextOf(ui.trialTime), std::to_string(3 - attempt) + "/3");
        EXPECT_EQ(TextOf(ui.packBulletCount), "999");
        EXPECT_FLOAT_EQ(ui.packBulletCountSlider->value(), 1.0f);
        // While the trial stands: no second video, and no purchase.
        Tap(ui.trialWeaponBtn);
        EXPECT_EQ(services->adNetwork().shownAd(), nullptr);
        EXPECT_EQ(Message(ui), "Tips / You can trial M134 now!");
        Tap(ui.buyWeaponBtn);
        EXPECT_EQ(Message(ui), "Tips / You are in the trial period.");
        // Stands in for the battle by clearing the trial mark; without it the next round would be
        // turned away as already on trial.
        GameData::HasW05M134Count = 0;  // the battle ends the trial
        Show(ui, WeaponView::W05M134);
        Run(0.2);
    }
    Tap(ui.trialWeaponBtn);
    EXPECT_EQ(services->adNetwork().shownAd(), nullptr) << "the fourth attempt does nothing";
    EXPECT_EQ(Message(ui), "");
    // Read back as a new launch would.
    GameData::ResetToInitialValues();
    // The reset wipes the values in memory first, so the 0 below can only come from the store.
    GameData::ReadGameData();
    EXPECT_EQ(GameData::CanTrialW05M134Time, 0);
}

TEST_F(HomeShopTest, TheCoinsVideoPaysFiveHundredAndAMissingVideoChangesNothing) {
    HomeUI& ui = Shop(WeaponView::W01Beretta92Fs);
    Run(0.2);
    Tap(ui.addCoinBtn);
    WatchVideo();
    EXPECT_EQ(GameData::GetMoneyCount(), 500);
    EXPECT_EQ(TextOf(ui.hasCoinCount), "500");
    EXPECT_EQ(Message(ui), "Congratulations! / Free add 500 coins!");
    // Straight away no video is loaded yet.
    const auto placement = GameData::RwdPlacement;
    // The refusal can be seen only while no video is loaded, and the quick network answers a load
    // in the next frame, so the step is taken only if none is there. The placement must then keep
    // its earlier value.
    if (!Ads().HasRewardAd()) {
        Tap(ui.addCoinBtn);
        EXPECT_EQ(Message(ui), "Sorry! / Video is not ready,Try later!");
        EXPECT_EQ(GameData::RwdPlacement, placement);
    }
}

TEST_F(HomeShopTest, TheShopTabPressedAgainChangesNothingAndTheArrowsGoRoundBothWays) {
    HomeUI& ui = Shop(WeaponView::W04RemingtonM870);
    Tap(ui.shopBtn);
    EXPECT_EQ(GameData::CurrentWeaponView, WeaponView::W04RemingtonM870);
    EXPECT_EQ(TextOf(ui.weaponName), "RemingtonM870");
    // The Barrett is the last weapon, so one step forward must wrap to the Beretta and one step
    // back must return.
    Show(ui, WeaponView::W07Barrett);
    Tap(ui.nextWeaponBtn);
    Run(0.4);
    EXPECT_EQ(GameData::CurrentWeaponView, WeaponView::W01Beretta92Fs);
    EXPECT_TRUE(ui.shopW01Beretta92Fs->activeSelf());
    EXPECT_FALSE(ui.shopW07Barrett->activeSelf()) << "the model that left is put away";
    // A local x of 0 is the resting place of the model on show, reached within the 0.4 s.
    EXPECT_FLOAT_EQ(ui.shopW01Beretta92Fs->transform().localPosition().x, 0.0f);
    Tap(ui.preWeaponBtn);
    Run(0.4);
    EXPECT_EQ(GameData::CurrentWeaponView, WeaponView::W07Barrett);
    EXPECT_EQ(TextOf(ui.weaponName), "Barrett");
    // The stat bars run to the weapon's values and stop there.
    Run(2.0);
    EXPECT_EQ(TextOf(ui.damageValue), std::to_string(ui.w07BarrettDamageValue));
    EXPECT_EQ(TextOf(ui.bulletValue), std::to_string(ui.w07BarrettBulletValue));
    EXPECT_EQ(TextOf(ui.reloadValue), "3.2");
    EXPECT_EQ(TextOf(ui.rateValue), "0.3");
    // The flag drops once the bars have arrived, so they are no longer being moved.
    EXPECT_FALSE(ui.needChangeValue());
}

}  // namespace
}  // namespace hometest
