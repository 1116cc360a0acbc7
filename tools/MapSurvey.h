#pragma once
// Measures a loaded battle map the way its soldiers and zombies use it: the navigation mesh
// baked from the map geometry, which cover and patrol points can be walked to from each player
// spawn point, and which of them are out of the player's sight there (the line from the point
// raised by `sightRaise` to the player's camera is blocked by map geometry, the test enemies
// run before they place themselves).

#include "engine/core/Math.h"

#include <string>
#include <string_view>
#include <vector>

namespace tools {

/// What a battle map must offer, and how it is measured.
struct MapRules {
    int minCoverPoints = 20;       ///< Transforms under the "CoverNode" object. [Limit: >= 1]
    int minSpawnPoints = 4;        ///< Transforms under the "PlayerBornPosRoot" object. [Limit: >= 1]
    int minHiddenCover = 8;        ///< Cover points hidden from each spawn point. [Limit: >= 0]
    int minHiddenPatrol = 8;       ///< Patrol points hidden from each spawn point. [Limit: >= 0]
    float sightRaise = 2.0f;       ///< m a point is raised before its line test to the camera. [Limit: >= 0]
    float placementSpread = 1.5f;  ///< m a soldier lands from its cover point along +x and +z. [Limit: >= 0]
    float arrivalDistance = 0.5f;  ///< m (horizontal) within which an enemy counts as arrived. [Limit: > 0]
    float areaCell = 0.5f;         ///< m; grid step of the walkable-area estimate. [Limit: 0.1 - 4]
    float playerRadius = 0.4f;     ///< m; room the player needs around a spawn point. [Limit: > 0]
};

/// Figures of one player spawn point.
struct SpawnFigures {
    std::string name;
    engine::Vec3 position{0.0f};
    engine::Vec3 camera{0.0f};  ///< Where the player's camera is with the player on this point.
    int hiddenCover = 0;
    int hiddenPatrol = 0;
    int reachableCover = 0;
    int reachablePatrol = 0;
};

/// Figures and faults of one battle map.
struct MapFigures {
    std::string scene;
    int polygons = 0;                ///< Navigation mesh polygons.
    float walkableArea = 0.0f;       ///< m² of navigation mesh (grid estimate, every floor and roof).
    float reachableArea = 0.0f;      ///< m² of it that can be walked to from the spawn points.
    engine::Vec3 size{0.0f};         ///< m; extent of the map geometry.
    int coverPoints = 0;
    int patrolPoints = 0;
    int respawnPoints = 0;
    int coverReachableFromAll = 0;   ///< Cover points reachable from every spawn point.
    int patrolReachableFromAll = 0;  ///< Patrol points reachable from every spawn point.
    std::vector<SpawnFigures> spawns;
    std::vector<std::string> faults;  ///< Each a full sentence naming the object at fault.

    /// Fewest hidden cover (or patrol) points over the spawn points (0 without spawns).
    int MinHiddenCover() const;
    int MinHiddenPatrol() const;
};

class MapSurvey {
public:
    /// Surveys the battle scene loaded in the current world: bakes its navigation mesh from the
    /// "MapMod" colliders and measures the tagged markers. Never throws; problems are faults.
    static MapFigures Run(std::string_view scene, const MapRules& rules = {});

    struct Area {
        float total = 0.0f;      ///< m²
        float reachable = 0.0f;  ///< m² connected to one of the seeds
    };
    /// Estimates the walkable area of the loaded navigation mesh inside `bounds`: the columns of
    /// a `cell` grid that have mesh right above or below their centre, counted once per floor,
    /// and the part of them that neighbouring columns connect to a seed point.
    static Area MeasureWalkableArea(const engine::Bounds& bounds, float cell, const std::vector<engine::Vec3>& seeds);
};

}  // namespace tools
