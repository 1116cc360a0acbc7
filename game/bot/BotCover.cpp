/*
 * Picks a hiding place in two stages, so that the costly path queries run on a few points only.
 * Load takes a snapshot of the cover positions, and Find filters it by distance and sight, then
 * compares walking lengths. Load has to run before Find, and again when the scenes change, since
 * an empty list makes Find return false. Find reuses one path buffer, overwritten by each query.
 */
#include "game/bot/BotCover.h"

#include "engine/core/GameObject.h"
#include "game/bot/BotSenses.h"

#include <array>
#include <cmath>

namespace game::bot {

namespace {
// Walks depth first and adds each descendant, grouping nodes included; the root's own position is
// left out.
void Collect(const engine::Transform& t, std::vector<engine::Vec3>& out) {
    for (const engine::Transform* child : t.children()) {
        out.push_back(child->position());
        Collect(*child, out);
    }
}
}  // namespace

BotCover::BotCover(const BotSkill& skill) : skill_(skill) {
    points_.reserve(128);
    path_.corners.reserve(256);
}

void BotCover::Load() {
    points_.clear();
    if (engine::GameObject* root = engine::GameObject::FindWithTag("CoverNode")) Collect(root->transform(), points_);
}

bool BotCover::Find(const engine::Vec3& from, const engine::Vec3& threatEye, const BotSenses& senses,
                    engine::Vec3& out) {
    // The nearest hidden points by straight distance, then the shortest walk among them.
    constexpr int kCandidates = 12;
    std::array<int, kCandidates> best{};
    std::array<float, kCandidates> bestDistance{};
    int n = 0;
    const float radius = skill_.coverSearchRadius;
    for (size_t i = 0; i < points_.size(); ++i) {
        const engine::Vec3& p = points_[i];
        const float d = glm::length(p - from);
        if (d > radius || glm::length(p - threatEye) < kMinThreatDistance) continue;
        // Tested after the cheaper distance checks, and at eye height, so a point counts as hidden
        // only if a standing head there is out of sight.
        if (senses.LineClear(threatEye, p + engine::Vec3(0.0f, kEyeHeight, 0.0f))) continue;  // in its sight
        // Insertion into a list sorted by distance. When full, at starts one past the end: with 9
        // m last and d = 8.5, the 9 m entry is not copied on and drops out.
        int at = n < kCandidates ? n++ : kCandidates;
        while (at > 0 && bestDistance[static_cast<size_t>(at - 1)] > d) {
            if (at < kCandidates) {
                best[static_cast<size_t>(at)] = best[static_cast<size_t>(at - 1)];
                bestDistance[static_cast<size_t>(at)] = bestDistance[static_cast<size_t>(at - 1)];
            }
            --at;
        }
        if (at < kCandidates) {
            best[static_cast<size_t>(at)] = static_cast<int>(i);
            bestDistance[static_cast<size_t>(at)] = d;
        }
    }
    float shortest = 1e9f;
    bool found = false;
    // A point without a complete path still uses up one of these checks.
    for (int k = 0; k < n && k < kPathChecks; ++k) {
        const engine::Vec3& p = points_[static_cast<size_t>(best[static_cast<size_t>(k)])];
        if (!engine::NavMesh::CalculatePath(from, p, path_) || path_.status != engine::NavMeshPathStatus::PathComplete)
            continue;
        const float length = path_.Length();
        // Limits the detour: a radius of 20 m accepts walks under 36 m. Until a point passes, out
        // stays untouched.
        if (length < shortest && length < radius * 1.8f) {
            shortest = length;
            out = p;
            found = true;
        }
    }
    return found;
}

}  // namespace game::bot
