#pragma once
// The bot's play in a battle: it hunts the soldiers (or zombies) over the navigation mesh, turns to the
// ones it sees (or hears close by, or that shoot at it), shoots when its gun's line is on one,
// reloads, takes the strongest weapon it holds and changes weapon when the one in hand is
// spent, and goes to cover when hurt or outnumbered. It reads what a player sees (the view,
// the HUD's health and ammunition, the weapons held, the minimap's soldiers) and acts only
// through BotHands. Zombies come to it: it backs away from a chasing one while firing, tops
// its clip up only when none is within reach, never hides from them, and throws a grenade
// at a group coming at it.
//
// One per level: made when the battle scene has its player, dropped when the level ends.

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/bot/BotAim.h"
#include "game/bot/BotCover.h"
#include "game/bot/BotNavigator.h"
#include "game/bot/BotSenses.h"
#include "game/bot/BotSkill.h"

#include <cstdint>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace framework {
class FPCamera;
class MobileInput;
class PlayerEventHub;
class TouchLook;
class WeaponHandler;
class WeaponShooter;
}  // namespace framework

namespace game::bot {

class BotHands;

class BattleBot {
public:
    enum class Mode : uint8_t { Hunt, Fight, SeekCover, InCover, Idle };

    /// Counters of what the bot did, for tests and the benchmark.
    struct Stats {
        int shotsHeld = 0;       ///< Frames fire was held.
        int reloads = 0;         ///< Reload taps.
        int weaponSwitches = 0;  ///< Next-weapon taps.
        int coverTrips = 0;      ///< Times it went for cover.
        int targetsAcquired = 0; ///< Soldiers it turned to.
        int grenades = 0;        ///< Grenades thrown.
        int hitsTaken = 0;       ///< Frames in which the player lost health.
    };

    BattleBot(BotHands& hands, const BotSkill& skill);

    /// Finds the player (tagged "Player") and its controls in the loaded scenes; false when
    /// there is none yet.
    bool Bind();
    /// True while bound to a living player object.
    bool bound() const;
    /// One frame of play: perceive, decide, move the hands. Call once per frame after the
    /// frame's update (the hands send at their Flush).
    void Step(float dt);

    Mode mode() const { return mode_; }
    const Stats& stats() const { return stats_; }
    const BotSenses& senses() const { return senses_; }
    /// Index of the soldier being fought (in senses().soldiers()), -1 none.
    int target() const { return target_; }

private:
    bool Controllable() const;
    void ManageWeapon(bool enemyInSight);
    int PreferredWeapon() const;
    int ChooseTarget(double time) const;
    void Hunt(const engine::Vec3& feet, double time, engine::Vec3& walk, engine::Vec3& look);
    void Fight(const engine::Vec3& feet, engine::Vec3& walk, engine::Vec3& look, float dt);
    void StartCover(const engine::Vec3& feet);
    bool IsZombie(int index) const;
    bool ZombieWithin(float distance) const;
    void MaybeThrowGrenade(bool onTarget);
    engine::Vec3 AimPoint(int soldier) const;
    float Health() const;
    const framework::WeaponShooter* Shooter() const;
    engine::LayerMask ShotMask() const;

    BotHands& hands_;
    const BotSkill& skill_;
    BotSenses senses_;
    BotAim aim_;
    BotNavigator nav_;
    BotCover cover_;
    Stats stats_;

    engine::Ref<engine::GameObject> player_;
    engine::Ref<framework::PlayerEventHub> hub_;
    engine::Ref<framework::MobileInput> input_;
    engine::Ref<framework::FPCamera> camera_;
    engine::Ref<framework::WeaponHandler> weapons_;
    engine::Ref<framework::TouchLook> look_;
    engine::Ref<engine::GameObject> grenadeBtn_;

    Mode mode_ = Mode::Hunt;
    int target_ = -1;
    bool aimHead_ = false;
    bool lookingAtPath_ = false;
    double nextRepath_ = 0.0;
    double modeUntil_ = 0.0;      // game time a timed mode (cover hold) ends
    double nextTap_ = 0.0;        // earliest game time of the next reload or weapon tap
    double lastHurt_ = -1e9;
    double lastShotChance_ = 0.0;  // game time fire was last held (or the target was taken)
    float lastHealth_ = -1.0f;
    float healthAtCover_ = 1e9f;  // health when it last went for cover
    engine::Vec3 strafe_{0.0f};
    double strafeUntil_ = 0.0;
    int huntSoldier_ = -1;
    engine::Ref<engine::GameObject> targetRoot_, huntRoot_;  // who target_ and huntSoldier_ stand for
};

}  // namespace game::bot
