// The soldier's behaviour: the start of its actions, the sighting and decision routines, the
// guard, run and shoot steps, and the choice of run targets.

#include "game/enemies/Enemy.h"

#include "engine/animation/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/Sequence.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "game/state/QX_Data.h"

#include <cmath>

namespace game {

namespace {
constexpr const char* kFindPlayer = "FindPlayer";
constexpr const char* kDoAIAction = "DoAIAction";
/// Horizontal distance at which a guard picks its posture for the rest of the leg, metres.
constexpr float kPostureDistance = 4.0f;
/// Horizontal distance at which a guard has reached its cover point, metres.
constexpr float kArrivedDistance = 0.5f;
/// Farther than this the soldier closes in instead of shooting, metres.
constexpr float kMaxShootDistance = 25.0f;
/// Without a line of fire the soldier moves when at least this far, metres.
constexpr float kBlindMoveDistance = 8.0f;
/// A combat run this close to its target has arrived, metres.
constexpr float kRunArrivedDistance = 2.0f;
/// Health below which a soldier too close to the player runs away.
constexpr int kBraveHealth = 50;
/// Attempts at a walkable run target.
constexpr int kRunTargetAttempts = 30;
/// Run targets: within this radius of the soldier, metres ...
constexpr float kRunRadius = 8.0f;
/// ... and at least this far from it.
constexpr float kRunMinDistance = 3.0f;
/// How far from a drawn point the navigation mesh may be, metres.
constexpr float kRunSampleDistance = 1.0f;

// PickWalkable takes its filter as a plain int because Enemy.h declares it and cannot see this
// enum, which is local to this source file.
enum RunFilter { kAnyPoint, kAwayFromPlayer, kNearPlayer };
}  // namespace

// The agent is switched on but held still, so a soldier that already fights stays where it is,
// while GuardMove releases a guard towards its first cover point. The state is chosen before the
// routines start because DoAIAction picks its step from it.
void Enemy::DoActions() {
    if (myAgent) {
        myAgent->SetEnabled(true);
        myAgent->SetIsStopped(true);
    }
    if (myAnimator) myAnimator->SetEnabled(true);
    if (hasFindPlayer) {
        // Hit before its behaviour started: it already knows where the player is and fights
        // from the start, as a soldier hit while guarding does.
        currentState = State::CombatShoot;
        lookAtPlayer = true;
    } else {
        currentState = State::Guard;
        GuardMove();
    }
    // For a soldier that was hit early, hasFindPlayer is already set, so this routine ends without
    // a single sighting test.
    StartSequence(kFindPlayer, FindPlayer());
    StartSequence(kDoAIAction, DoAIAction());
}

void Enemy::GuardMove() {
    // Entry 0 is the cover container itself, so a list of one holds no cover point. In that case,
    // or when the drawn node is gone, myTargetPos keeps its old value and the soldier is sent
    // there.
    if (coverNodes.size() >= 2) {
        if (const engine::Transform* node = coverNodes[RandomCoverIndex()].Get()) myTargetPos = node->position();
    }
    if (myAgent && myAgent->isActiveAndEnabled()) {
        myAgent->SetDestination(myTargetPos);
        myAgent->speed = runSpeed;
        myAgent->SetIsStopped(false);
    }
    SetMoving(true);
    forwardsValue = 1.0f;
    currentState = State::Guard;
}

// Without a player the soldier's own position stands in, so callers need no null check but measure
// a distance of zero.
engine::Vec3 Enemy::PlayerPosition() {
    engine::GameObject* player = myPlayer();
    return player ? player->transform().position() : myTransform->position();
}

// Height is left out, so a difference in level between the soldier and its target does not keep it
// from counting as arrived.
float Enemy::HorizontalDistanceTo(const engine::Vec3& target) const {
    const engine::Vec3 self = myTransform->position();
    return std::hypot(target.x - self.x, target.z - self.z);
}

engine::Sequence Enemy::FindPlayer() {
    while (!isDie && !hasFindPlayer) {
        engine::GameObject* player = myPlayer();
        if (player) {
            const engine::Vec3 toPlayer = player->transform().position() - myTransform->position();
            const engine::Transform* eye = myHeadTransform.Get();
            // Both sides are squared, which saves a square root: with viewRangeSqrd at 900 the
            // player must be nearer than 30 m. This test comes first so that the wall test runs
            // only for a player in range.
            const bool inRange = glm::dot(toPlayer, toPlayer) < static_cast<float>(viewRangeSqrd);
            // The wall test starts at the eye point, or at the soldier's origin when none is set.
            // The angle is measured to either side of the facing, so a viewAngle of 90 accepts up
            // to 45 degrees left or right.
            if (inRange && NoWallBetweenPlayer(eye ? eye->position() : myTransform->position()) &&
                engine::Angle(myTransform->forward(), toPlayer) <= viewAngle / 2.0f) {
                // The guard keeps walking during this delay. The switch to CombatShoot after it is
                // picked up by DoAIAction on its next pass, and hasFindPlayer ends the search for
                // good.
                co_await engine::Wait(0.2f);
                StopAgent();
                SetMoving(false);
                isCrouching = engine::Random::Range(0, 2) == 0;
                if (myAnimator) myAnimator->SetBool(CrouchingHash, isCrouching);
                currentState = State::CombatShoot;
                lookAtPlayer = true;
                hasFindPlayer = true;
                co_return;
            }
        }
        co_await engine::Wait(0.2f);
    }
}

// Each pass clears needChangeState, waits, and only then reads the state, so a change made by a
// hit or by FindPlayer during the wait takes effect in the same pass. The run and shoot steps are
// awaited, so their own pauses lengthen the pass and two steps never overlap.
engine::Sequence Enemy::DoAIAction() {
    while (!isDie) {
        needChangeState = false;
        co_await engine::Wait(0.02f);
        switch (currentState) {
            case State::Guard:
                if (needChangeState) break;
                // A guard is therefore checked about once a second. At a runSpeed of 4 m/s it can
                // cover some 4 m between two checks, so the posture may be chosen well inside
                // kPostureDistance.
                co_await engine::Wait(1.0f);
                // A hit or a sighting in that second has turned the guard into a fighter:
                // reaching its cover point must not send it back to guarding.
                if (currentState == State::Guard) GuardStep();
                break;
            case State::CombatRun:
                lookAtPlayer = false;
                co_await engine::Wait(0.2f);
                co_await RunStep();
                break;
            case State::CombatShoot:
                lookAtPlayer = true;
                co_await engine::Wait(0.2f);
                co_await ShootStep();
                break;
            case State::HoldFire:
                SetMoving(false);
                StopAgent();
                break;
        }
    }
    if (QX_Data::isPlayerDie) currentState = State::HoldFire;
}

// The upright branch drops to a walk in both animation and speed. The crouched branch sets only
// the speed and leaves forwardsValue as it was, which is 1 for a guard sent off by GuardMove. The
// flag at the end stops a second draw until GuardStep clears it on arrival.
void Enemy::ChoosePosture() {
    if (engine::Random::Range(0, 2) == 0) {
        isCrouching = false;
        if (myAnimator) myAnimator->SetBool(CrouchingHash, false);
        forwardsValue = 0.0f;
        if (myAgent) myAgent->speed = walkSpeed;
    } else {
        isCrouching = true;
        if (myAnimator) myAnimator->SetBool(CrouchingHash, true);
        if (myAgent) myAgent->speed = crouchRunSpeed;
    }
    hasChangeStandCrouch = true;
}

void Enemy::GuardStep() {
    if (!isMoving) return;
    if (!hasChangeStandCrouch && HorizontalDistanceTo(myTargetPos) <= kPostureDistance) ChoosePosture();
    if (needChangeState) return;
    if (HorizontalDistanceTo(myTargetPos) <= kArrivedDistance) {
        StopAgent();
        SetMoving(false);
        // Clearing the flag before the next leg lets a new posture be drawn there. GuardMove also
        // puts the speed back to runSpeed, so the slower pace lasts only for the end of a leg.
        hasChangeStandCrouch = false;
        forwardsValue = 1.0f;
        GuardMove();
    }
}

// The caller must have set myTargetPos. Unlike a guard, which waits until it is near its cover, a
// combat runner takes its posture at the start of the run, unless one is already chosen.
void Enemy::OnCombatRunToTargetPos() {
    if (myAgent) myAgent->SetIsStopped(false);
    SetMoving(true);
    if (!hasChangeStandCrouch) ChoosePosture();
    if (myAgent && myAgent->isActiveAndEnabled()) myAgent->SetDestination(myTargetPos);
}

// randomRun, runAway and runNear are requests left by ShootStep or by the previous pass, and each
// is cleared once handled. With none set, the soldier keeps running to its present target. A
// failed away or near pick asks for a random run, which the next pass handles because that block
// stands first.
engine::Sequence Enemy::RunStep() {
    const engine::Vec3 self = myTransform->position();
    engine::Vec3 target{0.0f};
    if (randomRun) {
        // If no walkable point turns up, the player's position becomes the target, so this request
        // always leads to a run.
        myTargetPos = PickRandomWalkablePos(self, target) ? target : PlayerPosition();
        OnCombatRunToTargetPos();
        currentIsRandomRun = true;
        randomRun = false;
    }
    if (runAway) {
        if (PickRandomWalkableAndRunAwayPos(self, target)) {
            myTargetPos = target;
            OnCombatRunToTargetPos();
        } else {
            randomRun = true;
        }
        runAway = false;
    }
    if (runNear) {
        if (PickRandomWalkableAndRunNearPos(self, target)) {
            myTargetPos = target;
            OnCombatRunToTargetPos();
            currentIsRunNear = true;
        } else {
            randomRun = true;
        }
        runNear = false;
    }
    cachePlayerAndAISqrDis = glm::dot(PlayerPosition() - self, PlayerPosition() - self);

    // A freshly picked point does not count as arrived: it is drawn at least 3 m away and the mesh
    // may shift it by at most 1 m, which leaves 2 m, and the test asks for less than that.
    if (engine::Distance(myTransform->position(), myTargetPos) < kRunArrivedDistance) {
        StopAgent();
        SetMoving(false);
        co_await engine::Wait(1.0f);
    }
    // Near and random runs look for a line of fire, so they get an early test after half a second
    // and stop as soon as one opens. A retreat sets neither marker, so by itself it runs on to the
    // later test.
    if (currentIsRunNear || currentIsRandomRun) {
        co_await engine::Wait(0.5f);
        const engine::Transform* muzzle = ProjectileTransform.Get();
        if (muzzle && NoWallBetweenPlayer(muzzle->position())) {
            StopAgent();
            SetMoving(false);
            currentState = State::CombatShoot;
            currentIsRunNear = false;
            currentIsRandomRun = false;
            co_return;
        }
    }
    co_await engine::Wait(1.0f);
    const engine::Transform* muzzle = ProjectileTransform.Get();
    if (muzzle && NoWallBetweenPlayer(muzzle->position())) {
        // The agent may still be running here; ShootStep stops it when the next pass begins to
        // shoot.
        currentState = State::CombatShoot;
    } else if (engine::Random::value() > 0.7f) {
        // Roughly three times in ten the next run is random, otherwise it closes in. Either
        // request replaces the current target on the next pass, even if the soldier has not
        // reached it.
        randomRun = true;
    } else {
        runNear = true;
    }
}

// With the default 8 m minimum and a clear line, the soldier fires from 8 to 25 m, and closer too
// while its health is 50 or more. At 6 m with 49 health it takes a last shot if allowed and
// retreats; at 30 m it closes in. Without a clear line it closes in from 8 m on, and when nearer
// it stays and looks again on the next pass.
engine::Sequence Enemy::ShootStep() {
    StopAgent();
    SetMoving(false);
    myTargetPos = PlayerPosition();
    const engine::Transform* muzzle = ProjectileTransform.Get();
    const bool clear = muzzle && NoWallBetweenPlayer(muzzle->position());
    const float d = HorizontalDistanceTo(myTargetPos);
    const float m = minDistanceBetweenTarget;
    if (clear) {
        if ((m <= d && d <= kMaxShootDistance) || (d <= m && currentHealth >= kBraveHealth)) {
            co_await FireSequence();
        } else if (d < kMaxShootDistance) {
            // Too close and wounded: one last shot, then away.
            if (CanFire()) Fire();
            runAway = true;
            // Only one request may stay set, because RunStep goes through all three and a later
            // one would overwrite the target of an earlier one.
            runNear = false;
            randomRun = false;
            currentState = State::CombatRun;
        } else {
            runNear = true;
            runAway = false;
            randomRun = false;
            currentState = State::CombatRun;
        }
    } else if (d >= kBlindMoveDistance) {
        runNear = true;
        runAway = false;
        randomRun = false;
        currentState = State::CombatRun;
    }
}

// At most one shot is fired per call, so a burst spreads over several passes of DoAIAction, with
// hasShootMoreCount carrying the count between them. With shootMoreCount at 3, three passes fire
// one shot each, and the third resets the count, returns to single shots and takes the long pause.
engine::Sequence Enemy::FireSequence() {
    DrawBurstParameters();
    if (shootOne) {
        if (needChangeState) co_return;
        if (CanFire()) Fire();
        // The pause is taken even when CanFire refused the shot. The draw for a burst follows it,
        // so the burst starts on the next pass.
        co_await engine::Wait(enemyFiringRate);
        if (engine::Random::value() <= shootMoreRate) shootOne = false;
        co_return;
    }
    if (hasShootMoreCount >= shootMoreCount || needChangeState) co_return;
    // A refused shot is not counted, so the burst is delayed rather than shortened.
    if (CanFire()) {
        Fire();
        ++hasShootMoreCount;
    }
    if (hasShootMoreCount >= shootMoreCount) {
        hasShootMoreCount = 0;
        shootOne = true;
        co_await engine::Wait(enemyFiringRate);
    }
}

// Points closer than 3 m are drawn again. They fill (3/8)^3, about 5 percent, of the sphere, so
// the loop rarely repeats. The sphere also reaches up and down, so a point can lie far above or
// below the ground.
engine::Vec3 Enemy::RandomPoint(const engine::Vec3& center) {
    for (;;) {
        const engine::Vec3 point = center + engine::Random::insideUnitSphere() * kRunRadius;
        const engine::Vec3 offset = point - center;
        if (glm::dot(offset, offset) >= kRunMinDistance * kRunMinDistance) return point;
    }
}

// Squared straight-line distances are compared, not path lengths. From 10 m away, a point 12 m
// from the player passes here and fails RunNearDirection; an equal distance passes both.
bool Enemy::RunAwayDirection(const engine::Vec3& target) {
    const engine::Vec3 player = PlayerPosition();
    const engine::Vec3 self = myTransform->position();
    return glm::dot(target - player, target - player) >= glm::dot(self - player, self - player);
}

bool Enemy::RunNearDirection(const engine::Vec3& target) {
    const engine::Vec3 player = PlayerPosition();
    const engine::Vec3 self = myTransform->position();
    return glm::dot(target - player, target - player) <= glm::dot(self - player, self - player);
}

bool Enemy::PickWalkable(const engine::Vec3& center, engine::Vec3& result, int filter) {
    engine::NavMeshHit hit;
    for (int attempt = 0; attempt < kRunTargetAttempts; ++attempt) {
        const engine::Vec3 point = RandomPoint(center);
        // Points with no mesh within 1 m, such as those high in the air, use up an attempt, which
        // is why many attempts are allowed.
        if (!engine::NavMesh::SamplePosition(point, hit, kRunSampleDistance, engine::NavMesh::AllAreas)) continue;
        // The filters judge the position on the mesh rather than the drawn point, since that is
        // where the soldier will run.
        if (filter == kAwayFromPlayer && !RunAwayDirection(hit.position)) continue;
        if (filter == kNearPlayer && !RunNearDirection(hit.position)) continue;
        result = hit.position;
        return true;
    }
    // Zero is also a real place in the level, so callers must go by the return value and not by
    // the result.
    result = engine::vec3::zero;
    return false;
}

bool Enemy::PickRandomWalkablePos(const engine::Vec3& center, engine::Vec3& result) {
    return PickWalkable(center, result, kAnyPoint);
}

bool Enemy::PickRandomWalkableAndRunAwayPos(const engine::Vec3& center, engine::Vec3& result) {
    return PickWalkable(center, result, kAwayFromPlayer);
}

bool Enemy::PickRandomWalkableAndRunNearPos(const engine::Vec3& center, engine::Vec3& result) {
    return PickWalkable(center, result, kNearPlayer);
}

}  // namespace game
