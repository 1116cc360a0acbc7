// The weapons' HUD and model switches: the sniper's controls while it is in hand, and the
// M4A1's silencer with its two sets of clips and fire sounds.

#include "game/combat/QX_M4A1Set.h"
#include "game/combat/QX_SniperGun.h"

#include "engine/animation/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "framework/weapons/Weapon.h"
#include "framework/weapons/WeaponReloader.h"
#include "framework/weapons/WeaponShooter.h"
#include "game/state/QX_Data.h"

#include <gtest/gtest.h>

namespace {

using engine::GameObject;

// The gun's own activation drives the buttons, and no frame is stepped, so each switch must be
// complete when SetActive returns.
TEST(QX_SniperGun, TheSniperInHandSwapsTheFireControlsAndPuttingItAwayRestoresThem) {
    engine::World world{{.seed = 1, .headless = true}};
    GameObject& zoom = GameObject::Create("ZoomBtn");
    GameObject& sniperFire = GameObject::Create("SniperFireBtn");
    GameObject& fire = GameObject::Create("FireBtn");
    GameObject& grenade = GameObject::Create("GrenadeBtn");
    // Both sniper controls start hidden, so the checks after activation prove that the gun showed
    // them.
    zoom.SetActive(false);
    sniperFire.SetActive(false);
    GameObject& gun = GameObject::Create("7Barrett");
    // The button pointers must be set before the gun is first enabled, because enabling it already
    // uses them.
    gun.SetActive(false);
    auto& sniper = gun.AddComponent<game::QX_SniperGun>();
    sniper.zoomButton = &zoom;
    sniper.sniperGunFireButton = &sniperFire;
    sniper.fireButton = &fire;
    sniper.grenadeFireButton = &grenade;

    gun.SetActive(true);
    EXPECT_TRUE(zoom.activeSelf());
    EXPECT_TRUE(sniperFire.activeSelf());
    EXPECT_FALSE(fire.activeSelf());
    EXPECT_FALSE(grenade.activeSelf());
    gun.SetActive(false);
    EXPECT_FALSE(zoom.activeSelf());
    EXPECT_FALSE(sniperFire.activeSelf());
    EXPECT_TRUE(fire.activeSelf());
    // Putting the gun away brings back the normal fire button only; the grenade button stays
    // hidden.
    EXPECT_FALSE(grenade.activeSelf());
}

// The silencer flag is static and survives the models and the world, so it is cleared around every
// test. Otherwise a test that ends silenced, as the last one does, would change how the next model
// starts.
class QX_M4A1SetTest : public ::testing::Test {
protected:
    void SetUp() override { game::QX_Data::hasSliencer_b = false; }
    void TearDown() override { game::QX_Data::hasSliencer_b = false; }

    /// An M4A1 model: the framework's weapon parts, its clips in a child, and the HUD's button.
    game::QX_M4A1Set& Model() {
        GameObject& gun = GameObject::Create("M4A1");
        // Kept inactive until the three weapon parts and the button are assigned, since enabling
        // the set shows the button.
        gun.SetActive(false);
        GameObject& model = GameObject::Create("Model");
        // The clips sit on a child object, so M4A1Animation() has to look below the gun itself.
        model.transform().SetParent(&gun.transform(), false);
        auto& clips = model.AddComponent<engine::Animation>();
        for (const char* name : {"add_silencer", "detach_silencer"}) {
            engine::AnimationClip clip;
            clip.name = name;
            clip.length = 1.0f;
            clips.clips.push_back(clip);
        }
        // With automatic play off, a clip found playing can only have been started by a press.
        clips.playAutomatically = false;
        auto& set = gun.AddComponent<game::QX_M4A1Set>();
        set.my_VP_FPWeapon = &gun.AddComponent<framework::Weapon>();
        set.my_VP_FPWeaponShoot = &gun.AddComponent<framework::WeaponShooter>();
        set.my_VP_FPWeaponReloader = &gun.AddComponent<framework::WeaponReloader>();
        set.M4A1SliBtn = &button;
        gun.SetActive(true);
        world.StepFrames(1);  // Start picks the set
        return set;
    }
    // The four names must change together, so all are compared; a set that switched only some of
    // them would mix silenced and unsilenced parts.
    void ExpectSet(const game::QX_M4A1Set& set, bool silenced) {
        EXPECT_EQ(set.my_VP_FPWeaponReloader->AnimationReload, silenced ? "reload" : "reload_unsil");
        EXPECT_EQ(set.my_VP_FPWeaponShoot->AnimationFire, silenced ? "shoot" : "shoot_unsil");
        EXPECT_EQ(set.my_VP_FPWeaponShoot->FireSound, silenced ? "m4a1_shoot" : "m4a1_unsil_shoot");
        EXPECT_EQ(set.my_VP_FPWeapon->AnimationWield, silenced ? "draw" : "draw_unsil");
    }

    engine::World world{{.seed = 1, .headless = true}};
    // Declared after the world because creating an object needs one. Every model of a test shares
    // this button.
    GameObject& button = GameObject::Create("M4A1SliBtn");
};

TEST_F(QX_M4A1SetTest, TheSilencerButtonTogglesTheSetAndTwoPressesReturnToTheFirst) {
    // Hidden first, so that seeing it active afterwards shows that enabling the model turned it
    // on.
    button.SetActive(false);
    game::QX_M4A1Set& set = Model();
    EXPECT_TRUE(button.activeSelf());
    ExpectSet(set, false);

    // A press flips the static flag, starts the matching clip and swaps the names at once; no
    // frame passes before the checks.
    set.OnClickM4A1SliBtn();
    EXPECT_TRUE(game::QX_Data::hasSliencer_b);
    EXPECT_TRUE(set.M4A1Animation()->IsPlaying("add_silencer"));
    ExpectSet(set, true);

    set.OnClickM4A1SliBtn();
    EXPECT_FALSE(game::QX_Data::hasSliencer_b);
    EXPECT_TRUE(set.M4A1Animation()->IsPlaying("detach_silencer"));
    ExpectSet(set, false);

    // Disabling the gun hides its button again.
    set.gameObject().SetActive(false);
    EXPECT_FALSE(button.activeSelf());
}

// The second model is never pressed. It starts silenced only because its Start reads the static
// flag that the first model's press left true.
TEST_F(QX_M4A1SetTest, ANewModelStartsWithTheSilencerAsTheLastOneLeftIt) {
    game::QX_M4A1Set& first = Model();
    first.OnClickM4A1SliBtn();
    game::QX_M4A1Set& second = Model();
    ExpectSet(second, true);
}

}  // namespace
