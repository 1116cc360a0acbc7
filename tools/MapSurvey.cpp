/*
 * Measures a loaded battle scene and writes every shortcoming down as a sentence. MapSurvey::Run
 * collects the tagged markers as Points, bakes the navigation mesh, projects cover and patrol
 * points onto it, and then puts the player on each spawn point in turn to test sight lines and
 * walking paths. Visibility is decided by physics casts against the map layer alone, and
 * reachability by paths on the mesh. The steps depend on each other: nothing can be projected
 * before the bake, and no path is tried to a point that was not projected. MeasureWalkableArea
 * samples the same mesh on a grid for the area figures.
 */
#include "tools/MapSurvey.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshGeometry.h"
#include "engine/navigation/Navigation.h"
#include "engine/physics/Physics.h"

#include <spdlog/fmt/fmt.h>

#include <algorithm>
#include <cmath>

namespace tools {

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vec3;

// A marker copied out of the scene. The transform pointer is borrowed and holds only while the
// scene is loaded. ProjectOnMesh fills in the last two fields, and Run calls it for cover and
// patrol points only; spawn and respawn points are sampled separately.
struct Point {
    std::string name;
    Vec3 position{0.0f};
    const Transform* transform = nullptr;
    bool onMesh = false;
    Vec3 meshPosition{0.0f};  // nearest navigation mesh point
};

// Walks up the parents and puts each name in front, giving a path such as "Root/Group/Point" that
// tells apart markers with the same name.
std::string PathOf(const Transform& t) {
    std::string path = t.gameObject().name();
    for (const Transform* p = t.parent(); p; p = p->parent()) path = p->gameObject().name() + "/" + path;
    return path;
}

// Every transform below `root`, depth first, the way the battle code collects its points.
void CollectDescendants(const Transform& root, std::vector<Point>& out) {
    // Grouping objects count as points too: a group with three children adds four points. The root
    // itself is not added.
    for (const Transform* child : root.children()) {
        out.push_back(Point{PathOf(*child), child->position(), child});
        CollectDescendants(*child, out);
    }
}

// Leaves height out, so a marker floating above the floor is not counted as farther away.
float Horizontal(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

std::string Where(const Vec3& p) { return fmt::format("({:.1f}, {:.1f}, {:.1f})", p.x, p.y, p.z); }

// Takes the first tagged camera that belongs to the player's hierarchy and passes over others in
// the scene; null when there is none.
GameObject* FindCamera(GameObject& player) {
    std::vector<GameObject*> tagged;
    GameObject::FindGameObjectsWithTag("MainCamera", tagged);
    for (GameObject* cam : tagged) {
        if (cam->transform().IsChildOf(player.transform())) return cam;
    }
    return nullptr;
}

// The mesh point an enemy heading for `p` ends at, when it is close enough to count.
void ProjectOnMesh(const engine::Navigation& nav, Point& p, float arrival) {
    engine::NavMeshHit hit;
    // Points stand on the floor; look a little above and below it.
    if (nav.SamplePosition(p.position, hit, 1.0f) && Horizontal(hit.position, p.position) <= arrival) {
        p.onMesh = true;
        p.meshPosition = hit.position;
    }
}

// Needs a complete path whose last corner lies close enough to the marker. The caller supplies the
// path object as scratch space, and its contents are overwritten by the next query.
bool Reachable(const engine::Navigation& nav, const Vec3& from, const Point& to, float arrival,
               engine::NavMeshPath& path) {
    // Without a projection meshPosition is still the origin, so a path to it would mean nothing.
    if (!to.onMesh) return false;
    if (!nav.CalculatePath(from, to.meshPosition, path) || path.status != engine::NavMeshPathStatus::PathComplete)
        return false;
    // Sideways distance is measured to the marker itself, but height to its mesh point, since the
    // marker may hover. The height test rejects a path that ends on another storey at the same x
    // and z.
    return !path.corners.empty() && Horizontal(path.corners.back(), to.position) <= arrival &&
           std::abs(path.corners.back().y - to.meshPosition.y) < 0.5f;
}

// A soldier lands anywhere in the square [0, spread] x [0, spread] from its cover point (half a
// metre up, then onto the mesh). Every corner must be open floor on the point's own side of
// any wall, or the soldier snaps through the wall or onto a roof.
bool PlacementSquareOpen(const engine::Navigation& nav, const Point& p, float spread, engine::LayerMask map,
                         std::string& why) {
    // The point itself, the other three corners and the centre. A spread of 1.5 probes (0, 0),
    // (1.5, 0), (0, 1.5), (1.5, 1.5) and (0.75, 0.75) in x and z.
    const Vec3 offsets[] = {{0, 0, 0}, {spread, 0, 0}, {0, 0, spread}, {spread, 0, spread},
                            {spread * 0.5f, 0, spread * 0.5f}};
    for (const Vec3& o : offsets) {
        const Vec3 at = p.position + o;
        engine::NavMeshHit hit;
        // The search radius is wide and the limits after it are tight: mesh found 1 m aside is
        // within the 1.5 m search but still fails, because soldiers placed here would be shifted
        // by that much.
        if (!nav.SamplePosition(at + Vec3(0, 0.5f, 0), hit, 1.5f) || Horizontal(hit.position, at) > 0.6f ||
            std::abs(hit.position.y - p.position.y) > 0.5f) {
            why = fmt::format("the corner {} is not open floor", Where(at));
            return false;
        }
        // Both ends are raised 0.3 m so that the line does not graze the floor it runs along.
        if (engine::Physics::Linecast(p.position + Vec3(0, 0.3f, 0), hit.position + Vec3(0, 0.3f, 0), map)) {
            why = fmt::format("a wall stands between the point and {}", Where(at));
            return false;
        }
    }
    return true;
}

}  // namespace

int MapFigures::MinHiddenCover() const {
    // Starts from the first spawn point and not from 0, which would always win: 12, 9 and 15 give
    // 9.
    int best = spawns.empty() ? 0 : spawns.front().hiddenCover;
    for (const SpawnFigures& s : spawns) best = std::min(best, s.hiddenCover);
    return best;
}

int MapFigures::MinHiddenPatrol() const {
    int best = spawns.empty() ? 0 : spawns.front().hiddenPatrol;
    for (const SpawnFigures& s : spawns) best = std::min(best, s.hiddenPatrol);
    return best;
}

// Works in two passes: it lists every floor in every grid column, then floods from the seeds over
// that list. Both figures come from the same list, so reachable cannot exceed total. Without a
// mesh or a positive cell size both are 0.
MapSurvey::Area MapSurvey::MeasureWalkableArea(const engine::Bounds& bounds, float cell,
                                               const std::vector<Vec3>& seeds) {
    Area area;
    const engine::Navigation* nav = engine::Navigation::Find();
    // Written as a negated comparison so that NaN is refused as well.
    if (!nav || !nav->hasNavMesh() || !(cell > 0.0f)) return area;
    cell = std::clamp(cell, 0.1f, 4.0f);
    const Vec3 lo = bounds.Min(), hi = bounds.Max();
    // Rounds up so that the far edge is covered: 10.2 m at 0.5 m cells gives 21 columns. Flat
    // bounds still get one.
    const int nx = std::max(1, static_cast<int>(std::ceil((hi.x - lo.x) / cell)));
    const int nz = std::max(1, static_cast<int>(std::ceil((hi.z - lo.z) / cell)));
    // Floors are found by probes one metre apart that each look half a metre up and down.
    const int levels = static_cast<int>(std::ceil(hi.y - lo.y)) + 1;

    // Every floor found, column by column: floors[first[c] .. first[c + 1]).
    std::vector<Vec3> floors;
    // Start offsets into floors, with one entry more than there are columns. Columns holding 2, 0
    // and 1 floors give 0, 2, 2, 3, so an empty column has equal neighbours.
    std::vector<int> first;
    first.reserve(static_cast<size_t>(nx) * nz + 1);
    for (int ix = 0; ix < nx; ++ix) {
        for (int iz = 0; iz < nz; ++iz) {
            first.push_back(static_cast<int>(floors.size()));
            const float x = lo.x + (ix + 0.5f) * cell, z = lo.z + (iz + 0.5f) * cell;
            const size_t columnStart = floors.size();
            for (int k = 0; k < levels; ++k) {
                engine::NavMeshHit hit;
                // The reach is slightly over half the 1 m probe spacing, so neighbouring probes
                // overlap and no height between them is missed.
                if (!nav->SamplePosition(Vec3(x, lo.y + k, z), hit, 0.55f)) continue;
                // The nearest mesh may lie beside the column, for instance past a ledge. Only a
                // hit directly above or below the centre counts as floor here.
                if (std::abs(hit.position.x - x) > 0.02f || std::abs(hit.position.z - z) > 0.02f) continue;
                // Overlapping probes can find the same floor twice: one at 0.5 m is in reach of
                // the probes at 0 and 1 m. Hits less than 0.3 m apart in this column count as one.
                const bool seen = std::any_of(floors.begin() + static_cast<long>(columnStart), floors.end(),
                                              [&](const Vec3& f) { return std::abs(f.y - hit.position.y) < 0.3f; });
                if (!seen) floors.push_back(hit.position);
            }
        }
    }
    // Closes the last column; reading first[c + 1] depends on this entry.
    first.push_back(static_cast<int>(floors.size()));
    area.total = static_cast<float>(floors.size()) * cell * cell;

    // Flood over neighbouring columns whose floors a straight walk on the mesh joins.
    auto column = [&](int ix, int iz) { return ix * nz + iz; };
    std::vector<char> reached(floors.size(), 0);
    std::vector<int> open;
    for (const Vec3& seed : seeds) {
        // Turns the seed's position into a column index: 3.2 m from the edge with 0.5 m cells is
        // column 6. Seeds outside the grid are skipped.
        const int ix = static_cast<int>((seed.x - lo.x) / cell), iz = static_cast<int>((seed.z - lo.z) / cell);
        if (ix < 0 || iz < 0 || ix >= nx || iz >= nz) continue;
        const int c = column(ix, iz);
        for (int f = first[c]; f < first[c + 1]; ++f) {
            if (!reached[f] && std::abs(floors[f].y - seed.y) < 0.6f) {
                // Floors are marked when they are queued, not when they are taken out, so none is
                // queued or counted twice, even when several seeds share an area.
                reached[f] = 1;
                open.push_back(f);
            }
        }
    }
    size_t count = 0;
    engine::NavMeshHit stop;
    while (!open.empty()) {
        const int f = open.back();
        open.pop_back();
        ++count;
        // Finds the column that owns floor f. With offsets 0, 2, 2, 3 and f = 2, the first larger
        // entry is at index 3, so the column is 2 and the empty column 1 is passed over.
        const int c = static_cast<int>(std::upper_bound(first.begin(), first.end(), f) - first.begin()) - 1;
        // Reverses column(): with nz = 5, column 13 is ix 2, iz 3.
        const int ix = c / nz, iz = c % nz;
        const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (const auto& d : steps) {
            const int jx = ix + d[0], jz = iz + d[1];
            if (jx < 0 || jz < 0 || jx >= nx || jz >= nz) continue;
            const int n = column(jx, jz);
            for (int g = first[n]; g < first[n + 1]; ++g) {
                if (reached[g] || std::abs(floors[g].y - floors[f].y) > 0.6f) continue;
                // A hit means that an edge of the mesh interrupts the straight walk, so the two
                // floors are not joined here. The cheaper height test comes first and saves this
                // query for floors on other storeys.
                if (nav->Raycast(floors[f], floors[g], stop)) continue;
                reached[g] = 1;
                open.push_back(g);
            }
        }
    }
    area.reachable = static_cast<float>(count) * cell * cell;
    return area;
}

// Missing markers are noted and the survey goes on with empty lists. It returns early only when
// the layer, the geometry or the mesh is missing, because the later steps cannot work without
// them.
MapFigures MapSurvey::Run(std::string_view scene, const MapRules& rules) {
    MapFigures f;
    f.scene = std::string(scene);
    auto fault = [&](std::string text) { f.faults.push_back(std::move(text)); };

    const int mapLayer = engine::Layers::NameToLayer("MapMod");
    if (mapLayer < 0) {
        fault("no layer is named \"MapMod\" (content/config/layers.json)");
        return f;
    }
    // Keeps the casts below to map geometry, so the player and other objects on different layers
    // do not block a line.
    const engine::LayerMask map{1u << mapLayer};

    // Markers.
    std::vector<Point> cover, patrol, spawns, respawns;
    GameObject* coverRoot = GameObject::FindWithTag("CoverNode");
    GameObject* patrolRoot = GameObject::FindWithTag("PatrolCtrl");
    GameObject* spawnRoot = GameObject::FindWithTag("PlayerBornPosRoot");
    if (coverRoot) {
        CollectDescendants(coverRoot->transform(), cover);
    } else {
        fault("no active object is tagged \"CoverNode\"");
    }
    if (patrolRoot) {
        CollectDescendants(patrolRoot->transform(), patrol);
    } else {
        fault("no active object is tagged \"PatrolCtrl\"");
    }
    if (spawnRoot) {
        CollectDescendants(spawnRoot->transform(), spawns);
    } else {
        fault("no active object is tagged \"PlayerBornPosRoot\"");
    }
    std::vector<GameObject*> tagged;
    GameObject::FindGameObjectsWithTag("EnemyRespawnPoint", tagged);
    // Here the tagged objects are the points themselves, unlike the markers above, which are
    // collected from below a tagged root.
    for (GameObject* go : tagged) respawns.push_back(Point{PathOf(go->transform()), go->transform().position(), &go->transform()});
    f.coverPoints = static_cast<int>(cover.size());
    f.patrolPoints = static_cast<int>(patrol.size());
    f.respawnPoints = static_cast<int>(respawns.size());
    // Tested only when the root exists, so a missing root is not reported a second time as too few
    // points.
    if (coverRoot && f.coverPoints < rules.minCoverPoints)
        fault(fmt::format("\"CoverNode\" holds {} points; at least {} are needed", f.coverPoints, rules.minCoverPoints));
    if (patrolRoot && patrol.empty()) fault("\"PatrolCtrl\" holds no patrol points");
    if (spawnRoot && static_cast<int>(spawns.size()) < rules.minSpawnPoints)
        fault(fmt::format("\"PlayerBornPosRoot\" holds {} spawn points; at least {} are needed", spawns.size(),
                          rules.minSpawnPoints));
    if (respawns.empty()) fault("no active object is tagged \"EnemyRespawnPoint\"");

    GameObject* playerObject = GameObject::FindWithTag("Player");
    GameObject* camera = playerObject ? FindCamera(*playerObject) : nullptr;
    if (!playerObject) {
        fault("no active object is tagged \"Player\"");
    } else if (!camera) {
        fault("the player has no camera tagged \"MainCamera\" among its children");
    }

    // Geometry and navigation.
    engine::NavMeshGeometry geometry;
    if (engine::Navigation::GatherStaticGeometry(mapLayer, geometry) == 0) {
        fault("the map has no static colliders on layer \"MapMod\"");
        return f;
    }
    const engine::Bounds bounds = geometry.ComputeBounds();
    f.size = bounds.Size();
    // The survey runs without stepping a frame, so the transforms are synchronised here, before
    // the first physics query.
    engine::Physics::SyncTransforms();
    engine::Navigation& nav = engine::Navigation::Get();
    if (!nav.BuildFromScenes() || !nav.hasNavMesh()) {
        fault("no navigation mesh could be baked from the map geometry");
        return f;
    }
    f.polygons = nav.polygonCount();

    // Must come before the checks below and before any Reachable call, which both rely on onMesh.
    for (Point& p : cover) ProjectOnMesh(nav, p, rules.arrivalDistance);
    for (Point& p : patrol) ProjectOnMesh(nav, p, rules.arrivalDistance);
    for (const Point& p : cover) {
        if (!p.onMesh) {
            fault(fmt::format("cover point {} at {} is not on walkable ground (within {} m)", p.name, Where(p.position),
                              rules.arrivalDistance));
            // One fault is enough for a point off the mesh; its landing square is not tested.
            continue;
        }
        std::string why;
        if (!PlacementSquareOpen(nav, p, rules.placementSpread, map, why))
            fault(fmt::format("cover point {}: soldiers land up to {} m along +x and +z of it, but {}", p.name,
                              rules.placementSpread, why));
    }
    for (const Point& p : patrol) {
        if (!p.onMesh)
            fault(fmt::format("patrol point {} at {} is not on walkable ground (within {} m)", p.name,
                              Where(p.position), rules.arrivalDistance));
    }
    for (const Point& p : respawns) {
        engine::NavMeshHit hit;
        if (!nav.SamplePosition(p.position, hit, 1.0f))
            fault(fmt::format("enemy respawn point {} at {} is not on walkable ground", p.name, Where(p.position)));
    }

    std::vector<Vec3> seeds;
    for (const Point& s : spawns) {
        engine::NavMeshHit hit;
        // A spawn point without mesh nearby gives no seed. It gets its own fault in the loop
        // further down.
        if (nav.SamplePosition(s.position, hit, 1.5f)) seeds.push_back(hit.position);
    }
    const Area area = MeasureWalkableArea(bounds, rules.areaCell, seeds);
    f.walkableArea = area.total;
    f.reachableArea = area.reachable;

    // Per spawn point: the player's camera there, what it sees, what can be walked to.
    std::vector<int> coverFromAll(cover.size(), 1), patrolFromAll(patrol.size(), 1);
    engine::NavMeshPath path;
    path.corners.reserve(64);
    // The player is moved from spawn to spawn below; this pose is put back after the loop.
    const Vec3 savedPosition = playerObject ? playerObject->transform().position() : Vec3(0.0f);
    const engine::Quat savedRotation = playerObject ? playerObject->transform().rotation() : engine::QuatIdentity();
    for (const Point& s : spawns) {
        SpawnFigures sf;
        sf.name = s.name;
        sf.position = s.position;
        if (playerObject && camera) {
            // The camera hangs below the player, so placing and turning the player moves it to
            // where it would be in play. Its position is read only after both calls.
            playerObject->transform().SetPosition(s.position);
            playerObject->transform().SetRotation(s.transform->rotation());
            sf.camera = camera->transform().position();
        } else {
            // Without a player or camera, an eye height of 1.6 m stands in so that the sight
            // figures can still be taken.
            sf.camera = s.position + Vec3(0, 1.6f, 0);
        }

        // The player must stand on the floor with room around the body.
        engine::RaycastHit ground;
        // The ray starts 1 m up and reaches 0.6 m below the point. The floor may lie from 0.5 m
        // below to 0.1 m above it; without a hit, ground is not read.
        const bool onGround = engine::Physics::Raycast(s.position + Vec3(0, 1.0f, 0), engine::vec3::down, ground, 1.6f, map);
        if (!onGround || ground.point.y < s.position.y - 0.5f || ground.point.y > s.position.y + 0.1f) {
            fault(fmt::format("spawn point {} at {} does not stand on the map's floor", s.name, Where(s.position)));
        }
        const float r = rules.playerRadius;
        // Two spheres stand in for the body. With a radius of 0.4 the lower one spans 0.15 to 0.95
        // m and the upper one 1.0 to 1.8 m. The 0.15 m gap keeps the floor itself from counting as
        // an obstacle.
        if (engine::Physics::CheckSphere(s.position + Vec3(0, r + 0.15f, 0), r, map) ||
            engine::Physics::CheckSphere(s.position + Vec3(0, 1.8f - r, 0), r, map)) {
            fault(fmt::format("spawn point {} at {} has map geometry inside the player's body", s.name, Where(s.position)));
        }
        engine::NavMeshHit start;
        // If this fails, no point counts as reachable from this spawn, and therefore none as
        // reachable from all.
        const bool startOnMesh = nav.SamplePosition(s.position, start, 1.5f);
        if (!startOnMesh)
            fault(fmt::format("spawn point {} at {} is off the navigation mesh", s.name, Where(s.position)));

        for (size_t i = 0; i < cover.size(); ++i) {
            // A blocked line means hidden. This does not depend on reachability, so a point nobody
            // can walk to may still count as hidden.
            if (engine::Physics::Linecast(cover[i].position + Vec3(0, rules.sightRaise, 0), sf.camera, map)) ++sf.hiddenCover;
            const bool ok = startOnMesh && Reachable(nav, start.position, cover[i], rules.arrivalDistance, path);
            sf.reachableCover += ok ? 1 : 0;
            coverFromAll[i] &= ok ? 1 : 0;
        }
        for (size_t i = 0; i < patrol.size(); ++i) {
            if (engine::Physics::Linecast(patrol[i].position + Vec3(0, rules.sightRaise, 0), sf.camera, map)) ++sf.hiddenPatrol;
            const bool ok = startOnMesh && Reachable(nav, start.position, patrol[i], rules.arrivalDistance, path);
            sf.reachablePatrol += ok ? 1 : 0;
            patrolFromAll[i] &= ok ? 1 : 0;
        }
        if (sf.hiddenCover < rules.minHiddenCover)
            fault(fmt::format("only {} cover points are hidden from spawn point {}; at least {} are needed",
                              sf.hiddenCover, s.name, rules.minHiddenCover));
        if (sf.hiddenPatrol < rules.minHiddenPatrol)
            fault(fmt::format("only {} patrol points are hidden from spawn point {}; at least {} are needed",
                              sf.hiddenPatrol, s.name, rules.minHiddenPatrol));
        f.spawns.push_back(sf);
    }
    if (playerObject) {
        playerObject->transform().SetPosition(savedPosition);
        playerObject->transform().SetRotation(savedRotation);
    }
    // Without spawn points the flags would still hold their initial 1 and every point would be
    // counted as reachable.
    if (!spawns.empty()) {
        for (size_t i = 0; i < cover.size(); ++i) {
            f.coverReachableFromAll += coverFromAll[i];
            // Points off the mesh already have a fault from the earlier loop and are not reported
            // again.
            if (!coverFromAll[i] && cover[i].onMesh)
                fault(fmt::format("cover point {} cannot be walked to from every spawn point", cover[i].name));
        }
        for (size_t i = 0; i < patrol.size(); ++i) {
            f.patrolReachableFromAll += patrolFromAll[i];
            if (!patrolFromAll[i] && patrol[i].onMesh)
                fault(fmt::format("patrol point {} cannot be walked to from every spawn point", patrol[i].name));
        }
    }
    return f;
}

}  // namespace tools
