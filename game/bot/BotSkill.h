#pragma once
// How well the autoplay bot plays: the limits that keep it close to a person with a phone.
// Every value is a plain number in one place so that tuning by win rate touches only this.

namespace game::bot {

struct BotSkill {
    // --- looking and aiming ---
    float maxTurnRate = 320.0f;        ///< Fastest the view turns, degrees per second. [Limit: > 0]
    float turnGain = 9.0f;             ///< Share of the remaining aim error closed per second. [Limit: > 0]
    float reactionMin = 0.22f;         ///< Shortest pause before reacting to a newly seen soldier, s. [Limit: >= 0]
    float reactionMax = 0.38f;         ///< Longest such pause, s. [Limit: >= reactionMin]
    float aimErrorStart = 3.0f;        ///< Aim error when a target is first tracked, degrees. [Limit: >= 0]
    float aimErrorSettled = 0.5f;      ///< Aim error after tracking a while, degrees. [Limit: >= 0]
    float aimSettleTime = 0.8f;        ///< Seconds of tracking that take the error from start to settled. [Limit: > 0]
    float pursuitGain = 0.9f;          ///< Share of a moving target's angular speed the view follows. [Limit: 0-1]
    float headAimChance = 0.7f;        ///< Chance of going for the head on a new target. [Limit: 0-1]

    // --- seeing ---
    float sightRange = 70.0f;          ///< Farthest a soldier is noticed, metres. [Limit: > 0]
    float viewHalfAngle = 50.0f;       ///< Half width of what the eyes take in, degrees. [Limit: 1-180]
    float targetHold = 0.6f;           ///< Seconds a fought soldier stays the target after it slips out of sight. [Limit: >= 0]

    // --- moving ---
    float arriveDistance = 0.7f;       ///< A path corner counts as reached within this, metres. [Limit: > 0]
    float repathInterval = 1.0f;       ///< Seconds between path updates while hunting. [Limit: > 0]
    float engageRange = 30.0f;         ///< Stops walking at a seen soldier nearer than this, metres. [Limit: > 0]
    float strafeChance = 0.5f;         ///< Chance of side-stepping while shooting. [Limit: 0-1]
    float stuckTime = 1.5f;            ///< Seconds with no progress before stepping aside, s. [Limit: > 0]

    // --- staying alive ---
    float coverHealth = 70.0f;         ///< Goes to cover below this health (of 100). [Limit: 0-100]
    float coverSearchRadius = 25.0f;   ///< Cover points considered within this distance, metres. [Limit: > 0]
    float coverHoldTime = 3.0f;        ///< Seconds spent in cover before fighting again, s. [Limit: >= 0]
    float reloadBelow = 0.25f;         ///< Reloads with no soldier in sight below this share of a clip. [Limit: 0-1]
    float zombieKeepAway = 7.0f;       ///< Backs away from a chasing zombie nearer than this, metres. [Limit: >= 0]
    float grenadeMinRange = 12.0f;     ///< A grenade goes at a group at least this far, metres. [Limit: >= 0]
    float grenadeMaxRange = 20.0f;     ///< ... and at most this far, metres. [Limit: >= grenadeMinRange]
    float groupRadius = 4.0f;          ///< Zombies this close to the target count as its group, metres. [Limit: > 0]
    int groupSize = 2;                 ///< Zombies in a group worth a grenade. [Limit: >= 1]
    float zombieReach = 10.0f;         ///< Tops the clip up only with no zombie nearer than this, metres. [Limit: >= 0]
};

}  // namespace game::bot
