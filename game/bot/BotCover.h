#pragma once
// Where to hide: the map's cover points (the transforms under the object tagged "CoverNode"),
// and among those near the player the one that is out of a soldier's sight and quickest to
// reach over the navigation mesh.

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/navigation/NavMesh.h"
#include "game/bot/BotSkill.h"

#include <vector>

namespace engine {
class Transform;
}

namespace game::bot {

class BotSenses;

class BotCover {
public:
    /// Most cover points compared by path per search (the nearest ones). [Limit: > 0]
    static constexpr int kPathChecks = 6;
    /// Eye height of a person standing at a cover point, metres.
    static constexpr float kEyeHeight = 1.5f;
    /// Least distance between a cover point and the soldier it hides from, metres.
    static constexpr float kMinThreatDistance = 6.0f;

    explicit BotCover(const BotSkill& skill);

    /// Collects the cover points of the loaded scenes.
    void Load();
    /// Number of cover points known.
    size_t count() const { return points_.size(); }
    /// A cover point within reach of `from` that a soldier with eyes at `threatEye` cannot see;
    /// false when none is found.
    bool Find(const engine::Vec3& from, const engine::Vec3& threatEye, const BotSenses& senses, engine::Vec3& out);

private:
    const BotSkill& skill_;
    std::vector<engine::Vec3> points_;
    engine::NavMeshPath path_;
};

}  // namespace game::bot
