// Rays and sphere overlaps through our physics layer against the same calls made straight on
// a plain Bullet world holding the same boxes, side by side in one run; heap allocations per
// query (ours) counted through operator new and Bullet's allocator hooks.

#include "AllocationCounter.h"
#include "Figures.h"

#include "engine/Boot.h"
#include "engine/EngineInstall.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int kBoxes = 400;
constexpr int kQueries = 1024;
constexpr int kMapLayer = 8;
constexpr int kEnemyLayer = 9;
// Rays see both layers, 256 | 512 = 768, while sphere overlaps see the map layer alone. Ours and
// Raw must use the same mask for the same query, or their times stop being comparable.
const engine::LayerMask kMask{(1u << kMapLayer) | (1u << kEnemyLayer)};
const engine::LayerMask kMapOnly{1u << kMapLayer};

struct BoxSpec {
    engine::Vec3 position, size;
    float yaw;
    int layer;
};
// direction has unit length, so length is the distance in world units.
struct RaySpec {
    engine::Vec3 origin, direction;
    float length;
};
struct SphereSpec {
    engine::Vec3 center;
    float radius;
};

struct Scene {
    std::vector<BoxSpec> boxes;
    std::vector<RaySpec> rays;
    std::vector<SphereSpec> spheres;
};

// The fixed seed gives the same boxes and queries on each run of a build. All values come from one
// generator, so adding or moving a draw changes everything drawn after it.
Scene MakeScene() {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> pos(-50.0f, 50.0f), size(0.5f, 4.0f), yaw(0.0f, 360.0f), unit(-1.0f, 1.0f);
    Scene s;
    for (int i = 0; i < kBoxes; ++i) {
        const engine::Vec3 sz(size(rng), size(rng), size(rng));
        // Half the height as y stands the box on the plane y = 0. Every third box goes to the
        // enemy layer: 134 of the 400, leaving 266 on the map layer.
        s.boxes.push_back({engine::Vec3(pos(rng), sz.y * 0.5f, pos(rng)), sz, yaw(rng), i % 3 == 0 ? kEnemyLayer : kMapLayer});
    }
    for (int i = 0; i < kQueries; ++i) {
        // The vertical part is scaled down to a tenth, so most rays run nearly level at height 1,
        // through the boxes rather than over them.
        engine::Vec3 d(unit(rng), unit(rng) * 0.1f, unit(rng));
        // Very short vectors are replaced before normalising, because a zero vector would turn
        // into NaN.
        if (glm::length(d) < 0.1f) d = engine::Vec3(1, 0, 0);
        s.rays.push_back({engine::Vec3(pos(rng), 1.0f, pos(rng)), glm::normalize(d), 40.0f});
        // The radii cycle through 2, 3, 4 and 5.
        s.spheres.push_back({engine::Vec3(pos(rng), 1.0f, pos(rng)), 2.0f + (i % 4)});
    }
    return s;
}

// Built on the first call and shared from then on, so both worlds and all measurements use
// identical data.
const Scene& TheScene() {
    static const Scene scene = MakeScene();
    return scene;
}

// Our side: an engine world with one object and BoxCollider per box.
struct Ours {
    // GameObject::Create takes no world argument, so the world has to exist before the constructor
    // body makes the boxes; as a member it does.
    engine::World world{{.seed = 1, .headless = true}};
    std::vector<engine::RaycastHit> scratch;

    Ours() {
        for (const BoxSpec& b : TheScene().boxes) {
            auto& go = engine::GameObject::Create("Box");
            go.SetLayer(b.layer);
            go.transform().SetPosition(b.position);
            go.transform().SetRotation(engine::Euler(0.0f, b.yaw, 0.0f));
            go.AddComponent<engine::BoxCollider>().SetSize(b.size);
        }
        // Two frames pass before the first query, which keeps the work of the world's first steps
        // out of the measurements.
        world.StepFrames(2);
    }
    bool Ray(const RaySpec& r, engine::RaycastHit& hit) const {
        return engine::Physics::Raycast(r.origin, r.direction, hit, r.length, kMask);
    }
    // out needs room for max entries; the return value is the number of colliders found.
    int Overlap(const SphereSpec& s, engine::Collider** out, int max) const {
        return engine::Physics::OverlapSphere(s.center, s.radius, out, max, kMapOnly);
    }
};

// The same boxes in a plain Bullet world, filtered with Bullet's own group and mask bits.
struct Raw {
    // The world below is built from pointers to these four, and members are initialised in
    // declaration order, so they have to stay above it.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<btBoxShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;

    Raw() {
        for (const BoxSpec& b : TheScene().boxes) {
            // Bullet wants half extents: a box of size 4 x 2 x 1 becomes 2 x 1 x 0.5.
            auto shape = std::make_unique<btBoxShape>(btVector3(b.size.x, b.size.y, b.size.z) * 0.5f);
            auto object = std::make_unique<btCollisionObject>();
            object->setCollisionShape(shape.get());
            const engine::Quat q = engine::Euler(0.0f, b.yaw, 0.0f);
            object->setWorldTransform(btTransform(btQuaternion(q.x, q.y, q.z, q.w),
                                                  btVector3(b.position.x, b.position.y, b.position.z)));
            // The group is the layer's bit, so layer 8 gives 256, and the mask -1 accepts every
            // query. The query's own mask alone then decides what is hit.
            world.addCollisionObject(object.get(), 1 << b.layer, -1);
            shapes.push_back(std::move(shape));
            objects.push_back(std::move(object));
        }
        // Nothing ever steps this world, so its bounding boxes are brought up to date here, once;
        // the objects do not move afterwards.
        world.updateAabbs();
    }
    // point has a meaning just when the result is true, since a miss leaves Bullet's hit point
    // unset.
    bool Ray(const RaySpec& r, btVector3& point) {
        const btVector3 from(r.origin.x, r.origin.y, r.origin.z);
        const engine::Vec3 e = r.origin + r.direction * r.length;
        const btVector3 to(e.x, e.y, e.z);
        btCollisionWorld::ClosestRayResultCallback cb(from, to);
        cb.m_collisionFilterMask = static_cast<int>(kMask.value);
        world.rayTest(from, to, cb);
        point = cb.m_hitPointWorld;
        return cb.hasHit();
    }
    // Turns contact points into a list of distinct objects. contactTest can report several points
    // for the same box, so each object is looked up among those already stored before it is added.
    struct Collect final : btCollisionWorld::ContactResultCallback {
        const btCollisionObject** out;
        int max;
        int count = 0;
        const btCollisionObject* query;
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                                 const btCollisionObjectWrapper* b, int, int) override {
            if (cp.getDistance() > 0) return 0;
            // Bullet may pass the probe as either side of the pair, so the box is whichever side
            // is not the probe.
            const btCollisionObject* o = a->getCollisionObject() == query ? b->getCollisionObject() : a->getCollisionObject();
            for (int i = 0; i < count; ++i) {
                if (out[i] == o) return 0;
            }
            // Objects beyond max are ignored, so count never exceeds max and out is not written
            // past its end.
            if (count < max) out[count++] = o;
            return 0;
        }
    };
    int Overlap(const SphereSpec& s, const btCollisionObject** out, int max) {
        btSphereShape sphere(s.radius);
        // A temporary object that never joins the world, so building it is part of the cost
        // measured for each raw overlap.
        btCollisionObject query;
        query.setCollisionShape(&sphere);
        query.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(s.center.x, s.center.y, s.center.z)));
        Collect cb;
        cb.out = out;
        cb.max = max;
        cb.query = &query;
        cb.m_collisionFilterMask = static_cast<int>(kMapOnly.value);
        world.contactTest(&query, cb);
        return cb.count;
    }
};

// Benchmark functions receive nothing but the state, so they reach the two worlds through these.
// main sets them before the benchmarks run and clears them before the worlds go out of scope.
Ours* g_ours = nullptr;
Raw* g_raw = nullptr;

void BM_OurRaycast(benchmark::State& state) {
    engine::RaycastHit hit;
    size_t i = 0;
    for (auto _ : state) {
        // The index wraps after 1024 queries, so however many iterations the library picks, the
        // load is the same mix. DoNotOptimize stops the compiler from dropping a call whose result
        // is unused.
        benchmark::DoNotOptimize(g_ours->Ray(TheScene().rays[i++ % kQueries], hit));
    }
}
BENCHMARK(BM_OurRaycast);

void BM_RawRaycast(benchmark::State& state) {
    btVector3 point;
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(g_raw->Ray(TheScene().rays[i++ % kQueries], point));
    }
}
BENCHMARK(BM_RawRaycast);

void BM_OurOverlapSphere(benchmark::State& state) {
    engine::Collider* out[64];
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(g_ours->Overlap(TheScene().spheres[i++ % kQueries], out, 64));
    }
}
BENCHMARK(BM_OurOverlapSphere);

void BM_RawOverlapSphere(benchmark::State& state) {
    const btCollisionObject* out[64];
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(g_raw->Overlap(TheScene().spheres[i++ % kQueries], out, 64));
    }
}
BENCHMARK(BM_RawOverlapSphere);

// The cost of a frame in which all 400 colliders stay where they are, which is what the physics
// step costs a still scene.
void BM_PhysicsFrameNothingMoved(benchmark::State& state) {
    for (auto _ : state) g_ours->world.Step(1.0f / 60.0f);
    state.counters["colliders"] = kBoxes;
}
BENCHMARK(BM_PhysicsFrameNothingMoved)->Unit(benchmark::kMicrosecond);

// A small battle-like scene in its own world: crates knocked about by a kinematic sweeper
// through a trigger, on a floor. Time and heap allocations per frame once it runs.
void MeasureSimulationFrame() {
    engine::World world({.seed = 2, .headless = true});
    auto& floor = engine::GameObject::Create("Floor");
    // One unit thick and centred at -0.5, so the top of the floor lies at y = 0.
    floor.transform().SetPosition(engine::Vec3(0, -0.5f, 0));
    floor.AddComponent<engine::BoxCollider>().SetSize(engine::Vec3(40, 1, 40));
    auto& zone = engine::GameObject::Create("Zone");
    auto& zoneBox = zone.AddComponent<engine::BoxCollider>();
    zoneBox.SetSize(engine::Vec3(6, 2, 6));
    zoneBox.SetIsTrigger(true);
    for (int i = 0; i < 40; ++i) {
        auto& crate = engine::GameObject::Create("Crate");
        // Eight crates to a row and five rows high: crate 0 is at x -6, y 0.5, and crate 39 at x
        // 4.5, y 4.9.
        crate.transform().SetPosition(engine::Vec3(float(i % 8) * 1.5f - 6.0f, 0.5f + float(i / 8) * 1.1f, 2.0f));
        crate.AddComponent<engine::BoxCollider>();
        crate.AddComponent<engine::Rigidbody>().SetMass(2.0f);
    }
    auto& sweeper = engine::GameObject::Create("Sweeper");
    // Eight units long in z and centred on z = 0, it reaches from -4 to 4 and so sweeps across the
    // crates at z = 2.
    sweeper.AddComponent<engine::BoxCollider>().SetSize(engine::Vec3(1, 1, 8));
    sweeper.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
    int frame = 0;
    const auto move = [&] {
        const float t = float(frame++) / 60.0f;
        // Swings between -10 and 10 in x, with a full cycle about every 377 frames. frame keeps
        // counting from the warm-up into the measured part, so the motion has no jump between
        // them.
        sweeper.transform().SetPosition(engine::Vec3(std::sin(t) * 10.0f, 0.5f, 0));
    };
    // Warm-up: the crates scatter and Bullet's pools and pair tables reach their size.
    for (int i = 0; i < 900; ++i) {
        move();
        world.Step(1.0f / 60.0f);
    }
    const int frames = 600;
    // The counter is read outside the two clock readings, here and after the loop, so reading it
    // does not add to the frame time.
    const uint64_t before = bench::Allocations();
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) {
        move();
        world.Step(1.0f / 60.0f);
    }
    const auto t1 = std::chrono::steady_clock::now();
    const uint64_t allocs = bench::Allocations() - before;
    bench::ReportFigure("physics_frame_us", std::chrono::duration<double, std::micro>(t1 - t0).count() / frames, "us");
    bench::ReportFigure("physics_frame_allocs", static_cast<double>(allocs) / frames, "allocs");
}

// Best of several interleaved passes over every query: ns per call.
template <typename Fn>
double NanosPerCall(Fn&& pass) {
    double best = 1e30;
    for (int round = 0; round < 15; ++round) {
        const auto t0 = std::chrono::steady_clock::now();
        pass();
        const auto t1 = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double, std::nano>(t1 - t0).count() / kQueries);
    }
    return best;
}

void MeasureFigures() {
    const Scene& scene = TheScene();
    // Both sides must see the same world.
    int rayHits = 0, rayAgree = 0, overlapAgree = 0;
    // Compares the two sides query by query before timing them. Rays agree when both miss, or when
    // both hit at points less than 0.05 apart.
    for (int i = 0; i < kQueries; ++i) {
        engine::RaycastHit hit;
        btVector3 point;
        const bool a = g_ours->Ray(scene.rays[i], hit);
        const bool b = g_raw->Ray(scene.rays[i], point);
        rayHits += a;
        // Near a box's edges they differ: Bullet's convex cast answers early there and rounds the
        // box by its margin, where our box test gives the exact entry point.
        rayAgree += a == b && (!a || glm::length(hit.point - engine::Vec3(point.x(), point.y(), point.z())) < 0.05f);
        engine::Collider* ours[64];
        const btCollisionObject* raw[64];
        // Compares the number of objects found, not which ones. Both lists stop at 64, so larger
        // counts would look equal.
        overlapAgree += g_ours->Overlap(scene.spheres[i], ours, 64) == g_raw->Overlap(scene.spheres[i], raw, 64);
    }
    // Printed for the reader to judge; a low agreement does not stop the run, but it makes the
    // ratios below meaningless.
    std::fprintf(stderr, "rays hitting: %d of %d; rays agreeing: %d; overlaps agreeing: %d\n", rayHits, kQueries,
                 rayAgree, overlapAgree);

    double ourRay = 1e30, rawRay = 1e30, ourOverlap = 1e30, rawOverlap = 1e30;
    // Each of the four measurements gets 3 passes of 15 rounds and keeps its best. Taking turns
    // lets a slow spell of the machine fall on both sides instead of on one.
    for (int pass = 0; pass < 3; ++pass) {
        ourRay = std::min(ourRay, NanosPerCall([&] {
            engine::RaycastHit hit;
            for (const RaySpec& r : scene.rays) benchmark::DoNotOptimize(g_ours->Ray(r, hit));
        }));
        rawRay = std::min(rawRay, NanosPerCall([&] {
            btVector3 point;
            for (const RaySpec& r : scene.rays) benchmark::DoNotOptimize(g_raw->Ray(r, point));
        }));
        ourOverlap = std::min(ourOverlap, NanosPerCall([&] {
            engine::Collider* out[64];
            for (const SphereSpec& s : scene.spheres) benchmark::DoNotOptimize(g_ours->Overlap(s, out, 64));
        }));
        rawOverlap = std::min(rawOverlap, NanosPerCall([&] {
            const btCollisionObject* out[64];
            for (const SphereSpec& s : scene.spheres) benchmark::DoNotOptimize(g_raw->Overlap(s, out, 64));
        }));
    }

    // Allocations of our queries in their steady state (warmed up above).
    engine::RaycastHit hit;
    engine::Collider* out[64];
    std::vector<engine::RaycastHit> all;
    // Room is reserved before the counter is read, so that growing the lists up to 64 results is
    // not counted against the queries.
    all.reserve(64);
    std::vector<engine::Collider*> list;
    list.reserve(64);
    const uint64_t before = bench::Allocations();
    for (int i = 0; i < kQueries; ++i) {
        g_ours->Ray(scene.rays[i], hit);
        g_ours->Overlap(scene.spheres[i], out, 64);
        engine::Physics::Linecast(scene.rays[i].origin, scene.rays[i].origin + scene.rays[i].direction * 20.0f, hit);
        engine::Physics::RaycastAll(scene.rays[i].origin, scene.rays[i].direction, all, 40.0f);
        engine::Physics::OverlapSphere(scene.spheres[i].center, scene.spheres[i].radius, list);
        engine::Physics::SphereCast(scene.rays[i].origin, 0.3f, scene.rays[i].direction, hit, 20.0f);
    }
    // Six queries are made per iteration, hence the 6.0: 1024 x 6 = 6144 calls. Adding or removing
    // a call in the loop means changing this divisor too.
    const double allocsPerCall = static_cast<double>(bench::Allocations() - before) / (kQueries * 6.0);

    const auto t0 = std::chrono::steady_clock::now();
    const int frames = 600;
    // Nothing in the scene moves, so this gives the idle frame time, averaged over 600 frames.
    g_ours->world.StepFrames(frames);
    const auto t1 = std::chrono::steady_clock::now();

    std::fprintf(stderr, "ray: ours %.0f ns, raw %.0f ns; overlap: ours %.0f ns, raw %.0f ns\n", ourRay, rawRay,
                 ourOverlap, rawOverlap);
    bench::ReportFigure("ray_overhead_ratio", ourRay / rawRay, "x");
    // Every collider here is a box: our ray's direct box test against Bullet's closest-hit ray
    // test on the same boxes and rays (goal 0.5 or less).
    bench::ReportFigure("ray_box_fast_over_bullet", ourRay / rawRay, "x");
    bench::ReportFigure("overlap_overhead_ratio", ourOverlap / rawOverlap, "x");
    bench::ReportFigure("query_allocs_per_call", allocsPerCall, "allocs");
    bench::ReportFigure("physics_ray_ns", ourRay, "ns");
    bench::ReportFigure("physics_overlap_ns", ourOverlap, "ns");
    bench::ReportFigure("physics_idle_frame_us",
                        std::chrono::duration<double, std::micro>(t1 - t0).count() / frames, "us");
}

}  // namespace

int main(int argc, char** argv) {
    // Created first and alive until main returns, so it outlasts both engine worlds.
    const engine::Boot boot({.layers = {engine::kEngineLayer}});
    // Bullet allocates through its own hooks (aligned blocks on top of these), not operator new;
    // set before Bullet allocates anything.
    btAlignedAllocSetCustom(bench::CountedMalloc, bench::CountedFree);
    {
        // One engine world at a time: the query scene first, then the simulation scene.
        Ours ours;
        Raw raw;
        // Must be set before RunSpecifiedBenchmarks and MeasureFigures, both of which use these
        // pointers without checking them.
        g_ours = &ours;
        g_raw = &raw;
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        MeasureFigures();
        g_ours = nullptr;
        g_raw = nullptr;
    }
    MeasureSimulationFrame();
    return 0;
}
