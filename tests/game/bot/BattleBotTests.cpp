// The bot in a small arena built in code: it turns like a person, shoots only with the
// crosshair on a soldier it can see, walks the navigation mesh to soldiers behind walls,
// reloads, changes an empty weapon and goes to cover when hurt.

#include "BotArena.h"

#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/player/TouchButton.h"
#include "framework/weapons/WeaponShooter.h"

#include <cmath>
#include <vector>

namespace {

using bottest::BotArena;
using engine::GameObject;
using engine::Vec3;
using game::bot::BattleBot;

// Records, for every shot of the player, whether the shot's line (from the gun's muzzle toward
// the crosshair's mark) met a soldier first.
class ShotLog {
public:
    // Plays BattleBot against soldiers in the BotArena fixture and judges it by what its hands do
    // to the input, the player and the weapon. A test builds the scene, adjusts the skill, calls
    // StartBot and lets Play run frames until a condition holds or the frames run out. ShotLog
    // listens to the event for fired shots from its construction on and repeats each shot as a
    // raycast, so that shots and onTarget can be compared.
    explicit ShotLog(int enemyLayer, int mapLayer)
        : mask_{(1u << enemyLayer) | (1u << mapLayer)}, enemyLayer_(enemyLayer) {
        sub_ = framework::WeaponShooter::ShotFired().Subscribe([this](framework::WeaponShooter& s) { OnShot(s); });
    }
    // The subscribed function holds a pointer to this object, so it must be withdrawn before the
    // object goes.
    ~ShotLog() { framework::WeaponShooter::ShotFired().Unsubscribe(sub_); }
    // A copy would hold the same subscription and withdraw it a second time.
    ShotLog(const ShotLog&) = delete;
    ShotLog& operator=(const ShotLog&) = delete;
    // The transform is not owned and must outlive the shots. Until it is set, shots are counted
    // but none can be on target.
    void SetAim(const engine::Transform* aim) { aim_ = aim; }
    int shots = 0;
    int onTarget = 0;

private:
    void OnShot(framework::WeaponShooter& shooter) {
        ++shots;
        if (!aim_) return;
        // Origin and direction come from the shooter itself, so the ray follows the gun's line and
        // not the camera's. The mask takes in the map as well as soldiers: a wall in front is hit
        // first and the shot does not count as on target.
        const Vec3 from = shooter.ShotOrigin(aim_->position());
        const Vec3 direction = shooter.ShotDirection(aim_->position(), aim_->forward(), from);
        engine::RaycastHit hit;
        if (engine::Physics::Raycast(from, direction, hit, 200.0f, mask_) &&
            hit.gameObject()->layer() == enemyLayer_)
            ++onTarget;
    }
    engine::LayerMask mask_;
    int enemyLayer_;
    const engine::Transform* aim_ = nullptr;
    engine::Subscription sub_;
};

TEST_F(BotArena, TurnsToASoldierBehindItAtAHumanRateAfterAReactionAndShootsOnlyOnTarget) {
    AddPlayer(Vec3(0, 0, 0), 0.0f);
    GameObject& soldier = AddSoldier(Vec3(0, 0, -7));  // behind, close enough to be heard
    // Kept inactive at first, to give a stretch in which the bot has nothing to react to.
    soldier.SetActive(false);
    ShotLog log(enemyLayer, mapLayer);
    log.SetAim(&camera().transform());
    skill.strafeChance = 0.0f;
    StartBot();
    // With no soldier about it stands still.
    Play(60);
    EXPECT_EQ(bot->target(), -1);
    EXPECT_NEAR(camera().yaw(), 0.0f, 0.01f);
    EXPECT_FALSE(hands.stickDown());
    // One shows up behind it: it turns round.
    soldier.SetActive(true);
    const int appeared = static_cast<int>(engine::Time::frameCount());

    float lastYaw = camera().yaw();
    float fastest = 0.0f;
    int firstTurn = -1;
    // Play returns the frames it used; 240, four seconds, means the condition never held.
    int frames = Play(240, [&] {
        const float yaw = camera().yaw();
        // DeltaAngle takes the short way round, so a step from 179 to -179 degrees counts as 2 and
        // not 358. Times 60 frames, that is 120 degrees a second.
        const float step = std::abs(game::bot::DeltaAngle(lastYaw, yaw));
        if (step > 0.01f && firstTurn < 0) firstTurn = static_cast<int>(engine::Time::frameCount());
        fastest = std::max(fastest, step * 60.0f);
        lastYaw = yaw;
        return log.shots > 0;
    });
    EXPECT_LT(frames, 240) << "never shot";
    // The reaction time passes before the view moves, and no turn is faster than the cap.
    EXPECT_GE(firstTurn - appeared, static_cast<int>(skill.reactionMin * 60.0f));
    EXPECT_LE(fastest, skill.maxTurnRate * 1.05f);
    // The turn must also pass half the cap, or a bot that creeps round would satisfy the limit
    // above.
    EXPECT_GT(fastest, skill.maxTurnRate * 0.5f);
    Play(120);
    EXPECT_GT(log.shots, 2);
    EXPECT_EQ(log.onTarget, log.shots);
    EXPECT_EQ(bot->mode(), BattleBot::Mode::Fight);
}

TEST_F(BotArena, FiresThroughTheHudsFireButtonAndLooksFromWhereNoWidgetIs) {
    // A HUD: the fire button low on the right, and a panel over the middle of the look area.
    auto& canvas = engine::ui::RectTransform::CreateObject("Hud");
    canvas.gameObject().AddComponent<engine::ui::Canvas>();
    // Measured from the canvas centre, the button covers x 310 to 450 and y -290 to -150, the
    // panel x 0 to 300 and y -150 to 150. They do not overlap, so a finger on one is not on the
    // other.
    auto& fire = engine::ui::RectTransform::CreateObject("FireBtn", &canvas.transform(), engine::Vec2(0.5f),
                                                         engine::Vec2(0.5f), engine::Vec2(0.5f),
                                                         engine::Vec2(380, -220), engine::Vec2(140, 140));
    fire.gameObject().AddComponent<engine::ui::Image>();
    auto& button = fire.gameObject().AddComponent<framework::TouchButton>();
    auto& panel = engine::ui::RectTransform::CreateObject("Panel", &canvas.transform(), engine::Vec2(0.5f),
                                                          engine::Vec2(0.5f), engine::Vec2(0.5f),
                                                          engine::Vec2(150, 0), engine::Vec2(300, 300));
    panel.gameObject().AddComponent<engine::ui::Image>();

    AddPlayer(Vec3(0, 0, 0), 0.0f);
    // At 45 degrees to the right of the starting view, so the bot has to drag the view as well as
    // fire.
    AddSoldier(Vec3(8, 0, 8));
    ShotLog log(enemyLayer, mapLayer);
    log.SetAim(&camera().transform());
    skill.strafeChance = 0.0f;
    StartBot();
    bool heldByButton = false;
    int fingersTakenElsewhere = 0;
    Play(60 * 4, [&] {
        // Remembered over all frames, since the button may be up again when the run ends.
        heldByButton = heldByButton || button.held();
        // The only finger the UI may hold is the one on the fire button.
        for (int i = 0; i < engine::Input::touchCount(); ++i) {
            const engine::Touch& t = engine::Input::GetTouch(i);
            if (t.heldByUi && engine::ui::RaycastTopmost(t.position) != &fire.gameObject()) ++fingersTakenElsewhere;
        }
        return log.shots >= 2;
    });
    EXPECT_GE(log.shots, 2);
    EXPECT_EQ(log.onTarget, log.shots);
    EXPECT_TRUE(heldByButton);
    EXPECT_EQ(fingersTakenElsewhere, 0);

    // At the level's end the hands let go of everything.
    hands.ReleaseAll();
    hands.Flush();
    bot.reset();
    Play(2);
    EXPECT_EQ(engine::Input::touchCount(), 0);
    EXPECT_FALSE(button.held());
}

TEST_F(BotArena, WalksTheMeshRoundAWallToASoldierItCannotSeeAndShootsOnlyOnceItSeesIt) {
    // The wall runs from x -12 to 12 and is 3 high, across the straight line between player and
    // soldier.
    AddBox("Wall", Vec3(0, 1.5f, 0), Vec3(24, 3, 0.5f));
    AddPlayer(Vec3(0, 0, -10), 0.0f);
    AddSoldier(Vec3(0, 0, 8));
    ShotLog log(enemyLayer, mapLayer);
    log.SetAim(&camera().transform());
    StartBot();
    int blockedShots = 0;
    const int frames = Play(60 * 25, [&] {
        // This counts frames, not shots: from the first shot on, each frame in which the senses
        // hold no soldier.
        if (log.shots > 0 && bot->senses().soldiers().empty()) ++blockedShots;
        return log.shots >= 3;
    });
    EXPECT_LT(frames, 60 * 25) << "never got a shot in; stopped at " << player->transform().position().x << ", "
                               << player->transform().position().z;
    EXPECT_EQ(blockedShots, 0);
    EXPECT_EQ(log.onTarget, log.shots);
    // It went round an end of the wall, not through it.
    EXPECT_GT(std::abs(player->transform().position().x), 10.0f);
}

TEST_F(BotArena, ReloadsAnEmptyPistolThroughTheReloadControl) {
    AddPlayer(Vec3(0, 0, 0), 0.0f, 0);
    auto* inventory = player->GetComponent<framework::Inventory>();
    inventory->Clear();
    // An empty magazine with 18 rounds in reserve. The reload moves 9 of them into the gun, which
    // leaves the 9 and 9 checked below.
    GiveWeapon(0, 0, 18);
    world.StepFrames(1);
    ASSERT_EQ(hub().CurrentWeaponAmmoCount.Get(), 0);
    StartBot();
    bool reloading = false;
    Play(60 * 4, [&] {
        // The reload is over by the time the ammunition rises, so it has to be noted while it is
        // active.
        reloading = reloading || hub().Reload.Active();
        return hub().CurrentWeaponAmmoCount.Get() > 0;
    });
    EXPECT_TRUE(reloading);
    EXPECT_GE(bot->stats().reloads, 1);
    EXPECT_EQ(hub().CurrentWeaponAmmoCount.Get(), 9);
    EXPECT_EQ(hub().CurrentWeaponClipCount.Get(), 9);
}

TEST_F(BotArena, ChangesToTheNextWeaponWhenTheOneInHandHasNoAmmunitionLeft) {
    AddPlayer(Vec3(0, 0, 0), 0.0f, 0);
    auto* inventory = player->GetComponent<framework::Inventory>();
    inventory->Clear();
    GiveWeapon(0, 0, 0);
    GiveWeapon(1, -1, 30);
    auto* handler = player->GetComponentInChildren<framework::WeaponHandler>();
    // The empty weapon is put in hand explicitly; with no reserve either, reloading cannot help
    // and changing is the only way on.
    handler->SetWeapon(0);
    world.StepFrames(1);
    ASSERT_EQ(hub().CurrentWeaponName.Get(), "1Beretta92Fs");
    StartBot();
    Play(60 * 2, [&] { return hub().CurrentWeaponName.Get() != "1Beretta92Fs"; });
    EXPECT_EQ(hub().CurrentWeaponName.Get(), "2M16A2");
    // Exactly one change: the bot must not cycle on past the loaded weapon.
    EXPECT_EQ(bot->stats().weaponSwitches, 1);
}

TEST_F(BotArena, GoesWhenHurtToTheCoverPointTheSoldierCannotSee) {
    // The crate covers x 5 to 7 and z 3 to 5 and is 2 high. The soldier at z -10 and the point at
    // z 6.5 share x 6, so it stands between them, while the line to the open point never reaches z
    // 3.
    AddBox("Crate", Vec3(6, 1.0f, 4), Vec3(2, 2, 2));
    GameObject& cover = GameObject::Create("CoverNode");
    cover.SetTag("CoverNode");
    GameObject& open = GameObject::Create("Open");
    open.transform().SetParent(&cover.transform(), false);
    open.transform().SetPosition(Vec3(-3, 0, 2));
    GameObject& hidden = GameObject::Create("BehindCrate");
    hidden.transform().SetParent(&cover.transform(), false);
    hidden.transform().SetPosition(Vec3(6, 0, 6.5f));

    AddPlayer(Vec3(0, 0, 0), 180.0f);
    GameObject& soldier = AddSoldier(Vec3(6, 0, -10));
    StartBot();
    Play(30);
    player->SendMessage("Damage", 70.0f);
    bool inCover = false;
    Play(60 * 8, [&] {
        inCover = bot->mode() == BattleBot::Mode::InCover;
        return inCover;
    });
    EXPECT_TRUE(inCover);
    EXPECT_EQ(bot->stats().coverTrips, 1);
    const Vec3 at = player->transform().position();
    EXPECT_LT(std::hypot(at.x - 6.0f, at.z - 6.5f), 1.0f) << "at " << at.x << ", " << at.z;
    // From there the soldier cannot see the player's eyes.
    EXPECT_TRUE(engine::Physics::Linecast(soldier.transform().position() + Vec3(0, 1.6f, 0), camera().transform().position(),
                                          engine::LayerMask{1u << mapLayer}));
}

TEST(BotNavigatorStick, PushesTheStickTowardsAWorldDirectionFromAnyHeading) {
    struct Case {
        float yaw;
        Vec3 direction;
        engine::Vec2 stick;
    };
    // Stick y is forward and x is right, relative to the heading. At yaw 90 the player faces +x,
    // so a wish to go +x is full forward, and -z lies to the right. At yaw 180 a wish to go +z is
    // straight back.
    const Case cases[] = {
        {0.0f, Vec3(0, 0, 1), {0.0f, 1.0f}},   {0.0f, Vec3(1, 0, 0), {1.0f, 0.0f}},
        {90.0f, Vec3(1, 0, 0), {0.0f, 1.0f}},  {90.0f, Vec3(0, 0, -1), {1.0f, 0.0f}},
        {180.0f, Vec3(0, 0, 1), {0.0f, -1.0f}}, {-90.0f, Vec3(0, 0, 1), {1.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "yaw " << c.yaw);
        const engine::Vec2 s = game::bot::BotNavigator::StickFor(c.direction, c.yaw);
        EXPECT_NEAR(s.x, c.stick.x, 1e-4f);
        EXPECT_NEAR(s.y, c.stick.y, 1e-4f);
    }
}

}  // namespace

namespace {

using bottest::BotArena;
using engine::GameObject;
using engine::Vec3;

/// A stand-in zombie: the soldier's shape under the zombie's root name, walked straight at the
/// player by the test at `speed` m/s each frame.
class BotAgainstZombies : public BotArena {
protected:
    GameObject& AddZombie(const Vec3& feet) {
        GameObject& z = AddSoldier(feet);
        z.SetName("Zombie");
        return z;
    }
    void Chase(GameObject& zombie, float speed) {
        Vec3 to = player->transform().position() - zombie.transform().position();
        to.y = 0.0f;
        const float d = glm::length(to);
        if (d > 1.5f) zombie.transform().SetPosition(zombie.transform().position() + to / d * (speed / 60.0f));
        zombie.transform().LookAt(player->transform().position());
        engine::Physics::SyncTransforms();
    }
};

TEST_F(BotAgainstZombies, BacksAwayFromAChasingZombieWhileItKeepsFiring) {
    AddPlayer(Vec3(0, 0, -10), 0.0f, 45);
    GameObject& zombie = AddZombie(Vec3(0, 0, 4));
    skill.strafeChance = 0.0f;
    StartBot();
    const Vec3 start = player->transform().position();
    int shots = 0, closest = 100;
    const auto sub = framework::WeaponShooter::ShotFired().Subscribe([&](framework::WeaponShooter&) { ++shots; });
    Play(60 * 5, [&] {
        Chase(zombie, 2.0f);
        const Vec3 gap = zombie.transform().position() - player->transform().position();
        closest = std::min(closest, static_cast<int>(std::hypot(gap.x, gap.z)));
        return false;
    });
    framework::WeaponShooter::ShotFired().Unsubscribe(sub);
    EXPECT_GT(shots, 5);
    // It gave ground (away from the zombie, toward -z) and kept out of its reach.
    EXPECT_LT(player->transform().position().z, start.z - 2.0f);
    EXPECT_GE(closest, 3);
}

TEST_F(BotAgainstZombies, TopsItsClipUpOnlyWithNoZombieWithinReach) {
    // A reload with rounds still in the clip is a top-up; within reach it waits for an empty clip.
    struct Case { float distance; bool topsUp; };
    for (const Case c : {Case{25.0f, true}, Case{6.0f, false}}) {
        SCOPED_TRACE(testing::Message() << "zombie " << c.distance << " m away");
        AddPlayer(Vec3(0, 0, -10), 0.0f, 0);
        player->GetComponent<framework::Inventory>()->Clear();
        GiveWeapon(0, 2, 18);  // 2 of 9 in the clip: below a quarter
        world.StepFrames(1);
        GameObject& zombie = AddZombie(Vec3(0, 0, -10 + c.distance));
        zombie.transform().LookAt(player->transform().position());
        StartBot();
        skill.engageRange = 60.0f;
        int loadedAtReload = -1;
        Play(120, [&] {
            if (hub().Reload.Active()) loadedAtReload = hub().CurrentWeaponAmmoCount.Get();
            return loadedAtReload >= 0;
        });
        EXPECT_EQ(loadedAtReload > 0, c.topsUp) << "loaded at the reload: " << loadedAtReload;
        bot.reset();
        engine::DestroyImmediate(player);
        engine::DestroyImmediate(&zombie);
        world.StepFrames(1);
    }
}

}  // namespace
