// The hand grenade: its throw and fuse, the blast it sets off through the pool, the control's
// cool-down, and the HUD control that throws where the player looks.

#include "game/combat/GrenadeFireControl.h"
#include "game/combat/QX_Explosion.h"
#include "game/combat/QX_GrenadeFireBtnSet.h"
#include "game/combat/QX_GrenadeThrow.h"

#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Button.h"
#include "game/common/QX_Utility.h"
#include "game/state/QX_Data.h"

#include "CombatFixture.h"

namespace {

using combat_test::DamageProbe;
using engine::GameObject;
using engine::Vec3;

// Builds an explosion template and a grenade template that refers to it, so that a test can follow
// a throw from launch to damage. Tests that need reuse call Pool() themselves.
class GrenadeTest : public combat_test::CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        // The throw direction and its neighbours are static, so a value left by an earlier test
        // would otherwise reach this one.
        game::QX_Data::ResetToInitialValues();
        // The floor is on the map layer, which the blast's mask leaves out, so it carries the
        // grenade without counting as something to hurt.
        Box("Floor", Vec3(0, -0.5f, 0), Vec3(60, 1, 60), kMapMod).SetStatic(true);
        // The blast: 100 at the centre over 5 m, on the enemy layer.
        blast = &Template("Blast");
        auto& explosion = blast->AddComponent<game::QX_Explosion>();
        explosion.radius = 5.0f;
        explosion.damage = 100.0f;
        explosion.damageLayer = Mask({"Enemy"});
        // The grenade: a ball with its model and its flash.
        grenade = &Template("Grenade");
        grenade->SetLayer(engine::Layers::NameToLayer("Projectile"));
        grenade->AddComponent<engine::Rigidbody>();
        grenade->AddComponent<engine::SphereCollider>().SetRadius(0.07f);
        // The model and the flash are created in the template scene and hung below the template,
        // so that they are part of what is copied for a throw. The flash starts inactive because
        // it may show only after the fuse has run out.
        GameObject& model = engine::GameObject::Create("Body", &world.scenes().templateScene());
        model.transform().SetParent(&grenade->transform(), false);
        GameObject& flash = engine::GameObject::Create("Flash", &world.scenes().templateScene());
        flash.transform().SetParent(&grenade->transform(), false);
        flash.SetActive(false);
        // This is the component on the template. Settings made through it reach grenades thrown
        // afterwards, while the state of a grenade in flight has to be read from the copy's own
        // component.
        throwing = &grenade->AddComponent<game::QX_GrenadeThrow>();
        throwing->throwPower = 10.0f;
        throwing->explosionTime = 2.0f;
        throwing->grenadeAlone = &model;
        throwing->explosionFX = &flash;
        throwing->explosionPrefab = engine::TemplateRef{"Blast", blast};
    }
    // Converts seconds to whole frames of a sixtieth of a second: 1.5 gives 90 and 0.4 gives 24.
    // Rounding matters because the float division can land just under a whole number, where a
    // plain cast would lose a frame.
    void Run(float seconds) { world.StepFrames(static_cast<int>(std::lround(seconds / kFrame))); }
    GameObject* Throw(const Vec3& from, const Vec3& direction) {
        // The direction travels through static data and not as an argument. It must be set before
        // Instantiate, as the grenade already has its velocity when that call returns.
        game::QX_Data::throwDir = direction;
        Sync();
        return game::QX_Utility::Instantiate(grenade, from, engine::QuatIdentity(), nullptr);
    }

    GameObject* blast = nullptr;
    GameObject* grenade = nullptr;
    game::QX_GrenadeThrow* throwing = nullptr;
};

// Follows one grenade along its two-second fuse: a look at 1.5 s, another at 1.9 s with nothing
// exploded yet, then single frames until it goes off. Afterwards the same object is thrown again
// to show that its state was reset.
TEST_F(GrenadeTest, FliesAlongTheThrowThenExplodesWhereItLiesWhenTheFuseRunsOut) {
    Pool();
    GameObject* g = Throw(Vec3(0, 1, 0), Vec3(0, 0.6f, 0.8f));
    ASSERT_NE(g, nullptr);
    auto* fuse = g->GetComponent<game::QX_GrenadeThrow>();
    // Read before a frame has run, so gravity has not yet changed it. The direction (0, 0.6, 0.8)
    // has length 1, and a throw power of 10 makes it (0, 6, 8).
    const Vec3 v = fuse->myRigidbody()->velocity();
    EXPECT_NEAR(v.y, 6.0f, 0.01f);
    EXPECT_NEAR(v.z, 8.0f, 0.01f);
    EXPECT_TRUE(fuse->grenadeAlone->activeSelf());
    EXPECT_FALSE(fuse->explosionFX->activeSelf());

    // A zombie-sized target where the grenade will have come to rest: nothing until the fuse.
    Run(1.5f);
    const Vec3 resting = g->transform().position();
    EXPECT_GT(resting.z, 3.0f);
    // Placed from the measured resting point, because rolling and bouncing make it hard to
    // predict. The offset (1, 0.5, 0) is about 1.12 long, so a grenade that stays put should deal
    // about 100 * (1 - 1.12 / 5) = 77.6.
    DamageProbe& target = Box("Target", resting + Vec3(1.0f, 0.5f, 0), Vec3(0.5f), kEnemy).AddComponent<DamageProbe>();
    Run(0.4f);
    EXPECT_TRUE(target.damages.empty());
    EXPECT_FALSE(fuse->hasExploded());
    // Steps one frame at a time and stops at the first one that reports the explosion, so the
    // checks below see the grenade before its flash has ended. Twelve frames are 0.2 s, which
    // takes the search from 1.9 s to 2.1 s at most.
    ASSERT_TRUE([&] {
        for (int i = 0; i < 12 && !fuse->hasExploded(); ++i) world.StepFrames(1);
        return fuse->hasExploded();
    }());
    // Measured at the moment of the explosion, as the grenade may have moved a little since the
    // target was placed.
    const float distance = glm::length(g->transform().position() - target.transform().position());
    EXPECT_FALSE(fuse->grenadeAlone->activeSelf());
    EXPECT_TRUE(fuse->explosionFX->activeSelf());
    Run(2.0f / 60.0f);  // the blast goes off on its first frame
    ASSERT_EQ(target.damages.size(), 1u);
    EXPECT_NEAR(target.damages[0], 100.0f * (1.0f - distance / 5.0f), 1.0f);

    // The grenade goes back to the pool after its flash, and its next throw starts afresh.
    Run(0.3f);
    EXPECT_FALSE(g->activeSelf());
    GameObject* again = Throw(Vec3(0, 1, 0), Vec3(1, 0, 0));
    // Getting the same object back is what keeps the pointers g and fuse meaningful for the checks
    // that follow.
    EXPECT_EQ(again, g);
    EXPECT_FALSE(fuse->hasExploded());
    EXPECT_TRUE(fuse->grenadeAlone->activeSelf());
    EXPECT_NEAR(fuse->myRigidbody()->velocity().x, 10.0f, 0.01f);
    // The first throw had 8 along z, so a zero here shows that none of the old motion is left.
    EXPECT_NEAR(fuse->myRigidbody()->velocity().z, 0.0f, 0.01f);
}

// The two waits lie on either side of 2.9 s. After 171 frames (2.85 s) the button is still off,
// and after 6 more (2.95 s) it is on again.
TEST_F(GrenadeTest, TheGrenadeControlIsOffForTwoPointNineSecondsAfterAThrow) {
    GameObject& control = GameObject::Create("GrenadeBtn");
    auto& button = control.AddComponent<engine::ui::Button>();
    auto& coolDown = control.AddComponent<game::QX_GrenadeFireBtnSet>();
    world.Step(kFrame);  // Start binds the control
    EXPECT_EQ(coolDown.myCollider.Get(), &button);
    button.Click();
    EXPECT_FALSE(button.interactable);
    Run(2.85f);
    EXPECT_FALSE(button.interactable);
    Run(0.1f);
    EXPECT_TRUE(button.interactable);
}

// Clicks once and then throws directly, with two grenades for the level, and checks the aim, the
// starting point and the count.
TEST_F(GrenadeTest, TheHudControlThrowsWhereThePlayerLooksWhileGrenadesAreLeft) {
    game::GameData::CurrentGameMode = game::GameMode::ZombieMode;
    GameObject& player = GameObject::Create("Player");
    player.SetTag("Player");
    GameObject& camera = GameObject::Create("Camera");
    camera.SetTag("MainCamera");
    camera.transform().SetParent(&player.transform(), false);
    camera.transform().SetPosition(Vec3(0, 1.6f, 0));
    // Turning the default forward direction, +z, by 90 degrees about the up axis gives +x.
    camera.transform().SetRotation(engine::AngleAxis(90.0f, engine::vec3::up));  // looking along +x
    GameObject& control = GameObject::Create("GrenadeBtn");
    auto& button = control.AddComponent<engine::ui::Button>();
    auto& fire = control.AddComponent<game::GrenadeFireControl>();
    fire.grenadePrefab = engine::TemplateRef{"Grenade", grenade};
    fire.grenadesPerLevel = 2;
    world.Step(kFrame);
    EXPECT_TRUE(control.activeSelf());
    EXPECT_EQ(fire.grenadesLeft(), 2);

    button.Click();
    EXPECT_EQ(fire.grenadesLeft(), 1);
    const Vec3 dir = game::QX_Data::throwDir;
    // The expected throw is the view direction (1, 0, 0) raised by 0.25 and brought back to length
    // 1. Its length is sqrt(1.0625), about 1.031, which gives roughly (0.970, 0.243, 0).
    EXPECT_NEAR(dir.x, 1.0f / std::sqrt(1.0f + 0.25f * 0.25f), 1e-4f);
    EXPECT_NEAR(dir.y, 0.25f / std::sqrt(1.0f + 0.25f * 0.25f), 1e-4f);
    // Searched for before the second throw, while there is just one grenade in the scene to find.
    auto* fuse = engine::FindObjectOfType<game::QX_GrenadeThrow>();
    ASSERT_NE(fuse, nullptr);
    GameObject* thrown = &fuse->gameObject();
    // No frame has run since the click, so the grenade is still at its starting point:
    // spawnDistance along the view and at camera height. The upward tilt of the throw does not
    // enter into that point.
    EXPECT_NEAR(thrown->transform().position().x, fire.spawnDistance, 1e-3f);
    EXPECT_NEAR(thrown->transform().position().y, 1.6f, 1e-3f);

    // The click used the first of two grenades and this call uses the last. The next one returns
    // false and leaves the count at 0.
    EXPECT_TRUE(fire.Throw());
    EXPECT_FALSE(fire.Throw());  // none left
    EXPECT_EQ(fire.grenadesLeft(), 0);
}

TEST_F(GrenadeTest, TheHudControlHidesItselfInSoldierLevels) {
    // The mode is static and has to be set before the first step, during which the control decides
    // whether to stay visible.
    game::GameData::CurrentGameMode = game::GameMode::LevelMode;
    GameObject& control = GameObject::Create("GrenadeBtn");
    control.AddComponent<engine::ui::Button>();
    control.AddComponent<game::GrenadeFireControl>();
    world.Step(kFrame);
    EXPECT_FALSE(control.activeSelf());
}

}  // namespace
