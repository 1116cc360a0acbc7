/*
 * Keeps a list of soldiers and works out each frame where they are and which can be seen. Update
 * rescans the scene when the interval has passed, then checks every entry for life, position,
 * range, clear lines and view angle, in that order. The queries read the results of the last
 * Update, and the indexes they return hold only until a rescan compacts the list.
 */
#include "game/bot/BotSenses.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"

#include <cmath>

namespace game::bot {

namespace {
constexpr double kRefreshInterval = 0.25;  // s between scans of the scene for soldiers
constexpr float kHeadHeight = 1.65f;       // m above the feet when a soldier has no head collider
constexpr float kChestShare = 0.72f;       // chest height as a share of the head's

// Searches depth first and returns the first match; the starting transform itself is not tested.
engine::Transform* FindHead(engine::Transform& t) {
    for (engine::Transform* child : t.children()) {
        if (child->gameObject().CompareTag("Head")) return child;
        if (engine::Transform* h = FindHead(*child)) return h;
    }
    return nullptr;
}
}  // namespace

BotSenses::BotSenses(const BotSkill& skill) : skill_(skill) {
    soldiers_.reserve(kMaxSoldiers);
    scratch_.reserve(256);
    const int map = engine::Layers::NameToLayer("MapMod");
    enemyLayer_ = engine::Layers::NameToLayer("Enemy");
    // Without a "MapMod" layer the mask falls back to layer 0.
    mapMask_ = engine::LayerMask{map >= 0 ? 1u << map : 1u};
    shotMask_ = mapMask_ | engine::Layers::GetMask({"Default", "Enemy", "Ragdoll"});
}

void BotSenses::Clear() {
    soldiers_.clear();
    // A time far in the past makes the next Update rescan at once.
    nextRefresh_ = -1e9;
}

int BotSenses::IndexOf(const engine::GameObject* root) const {
    // An entry whose object is gone can hold a null root, which a null argument would otherwise
    // match.
    if (!root) return -1;
    for (size_t i = 0; i < soldiers_.size(); ++i) {
        if (soldiers_[i].root.Get() == root) return static_cast<int>(i);
    }
    return -1;
}

void BotSenses::Refresh() {
    // Drop the dead and the gone, then take in soldiers that came in since.
    size_t keep = 0;
    // Compacts in place and keeps the order: with alive, dead, alive, the third entry moves to
    // slot 1. The alive flags come from the previous Update.
    for (size_t i = 0; i < soldiers_.size(); ++i) {
        if (soldiers_[i].alive) soldiers_[keep++] = soldiers_[i];
    }
    soldiers_.resize(keep);
    scratch_.clear();
    engine::GameObject::FindGameObjectsWithTag("Enemy", scratch_);
    for (engine::GameObject* go : scratch_) {
        // Soldiers already followed are skipped, so they keep their last-seen data and appear
        // once.
        if (!go->activeInHierarchy() || go->layer() != enemyLayer_ || IndexOf(go) >= 0) continue;
        if (soldiers_.size() >= kMaxSoldiers) break;
        Soldier s;
        s.root = go;
        s.head = FindHead(go->transform());
        s.alive = true;
        soldiers_.push_back(s);
    }
}

// Needs a root that still exists; Update checks that first. Without a head collider, the chest is
// 1.65 * 0.72 = 1.19 m above the feet.
void BotSenses::Place(Soldier& s) const {
    const engine::GameObject* go = s.root.Get();
    s.feet = go->transform().position();
    const engine::Transform* head = s.head.Get();
    s.headPoint = head ? head->position() : s.feet + engine::Vec3(0.0f, kHeadHeight, 0.0f);
    s.chest = s.feet + (s.headPoint - s.feet) * kChestShare;
}

void BotSenses::Update(const engine::Vec3& eye, const engine::Vec3& view, double time) {
    if (time >= nextRefresh_) {
        nextRefresh_ = time + kRefreshInterval;
        Refresh();
    }
    // Comparing cosines avoids an acos per soldier: a half angle of 50 degrees needs a dot product
    // of at least 0.643. This requires a unit view vector.
    const float cosHalf = std::cos(skill_.viewHalfAngle * engine::kDeg2Rad);
    for (Soldier& s : soldiers_) {
        const engine::GameObject* go = s.root.Get();
        s.alive = go && go->activeInHierarchy() && go->layer() == enemyLayer_;
        // Cleared before the early exits below, so a dead or distant soldier keeps no flags from
        // an earlier frame.
        s.visible = s.inSight = s.chestClear = s.headClear = false;
        if (!s.alive) continue;
        Place(s);
        const engine::Vec3 to = s.chest - eye;
        s.distance = glm::length(to);
        if (s.distance > skill_.sightRange) continue;
        s.chestClear = LineClear(eye, s.chest);
        s.headClear = LineClear(eye, s.headPoint);
        s.inSight = s.chestClear || s.headClear;
        // At almost no distance the direction is undefined, so the soldier counts as in front and
        // the division is skipped.
        const bool inFront = s.distance < 1e-3f || glm::dot(to / s.distance, view) >= cosHalf;
        s.visible = s.inSight && inFront;
        if (s.visible) {
            s.lastSeenAt = s.feet;
            s.lastSeenTime = time;
        }
    }
}

bool BotSenses::LineClear(const engine::Vec3& from, const engine::Vec3& to) const {
    return !engine::Physics::Linecast(from, to, mapMask_, engine::QueryTriggerInteraction::Ignore);
}

// Sight and range play no part, so the result may be behind a wall. On a tie the earlier entry
// wins.
int BotSenses::Nearest() const {
    int best = -1;
    for (size_t i = 0; i < soldiers_.size(); ++i) {
        if (!soldiers_[i].alive) continue;
        if (best < 0 || soldiers_[i].distance < soldiers_[static_cast<size_t>(best)].distance) best = static_cast<int>(i);
    }
    return best;
}

int BotSenses::aliveCount() const {
    int n = 0;
    for (const Soldier& s : soldiers_) n += s.alive ? 1 : 0;
    return n;
}

int BotSenses::UnderCrosshair(const engine::Vec3& from, const engine::Vec3& view, float range,
                              engine::LayerMask shotMask) const {
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(from, view, hit, range, shotMask, engine::QueryTriggerInteraction::Ignore)) return -1;
    // The ray may meet a head or limb, so the search climbs the parents until one is a followed
    // root. Hitting a wall ends with -1.
    for (engine::Transform* t = hit.transform(); t; t = t->parent()) {
        const int i = IndexOf(&t->gameObject());
        if (i >= 0) return soldiers_[static_cast<size_t>(i)].alive ? i : -1;
    }
    return -1;
}

}  // namespace game::bot
