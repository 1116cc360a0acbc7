/*
 * Answers ray, line, sphere-overlap and sphere-sweep queries against the Bullet world. Each public
 * query gives ObserveQuery two lambdas, one that describes the query and one that runs it. The
 * running one gets the world from QueryWorld, builds a QueryFilter and hands Bullet a callback
 * that tests broadphase proxies first and the colliders of hits second. Closest-hit rays and the
 * yes/no line test walk the broadphase through FastRayWalk; all-hit rays, overlaps and sweeps use
 * Bullet's own entry points. Two file-wide flags hold the default trigger handling and the
 * automatic sync.
 */
#include "engine/physics/Physics.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BulletBridge.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

namespace engine {

using physics::ToBt;
using physics::ToVec3;

namespace {

// Read when a QueryFilter is built, so a change applies from the next query that passes UseGlobal.
bool g_queriesHitTriggers = true;
// While this is off, a query sees objects where the physics world last synced them, not where code
// has moved them since.
bool g_autoSyncTransforms = false;

// Which colliders a query accepts.
struct QueryFilter {
    LayerMask mask;
    bool triggers;

    // UseGlobal is settled here, once per filter; of the other values, only Collide lets triggers
    // in.
    QueryFilter(LayerMask m, QueryTriggerInteraction q)
        : mask(m), triggers(q == QueryTriggerInteraction::UseGlobal ? g_queriesHitTriggers
                                                                   : q == QueryTriggerInteraction::Collide) {}

    // Reads the collider's current layer and trigger flag, where AcceptProxy reads the bits stored
    // in the broadphase entry.
    bool Accept(const Collider& c) const {
        return mask.Contains(c.gameObject().layer()) && (triggers || !c.isTrigger());
    }
    // Early test on a broadphase entry, from the bits it carries; a body of several colliders
    // is tested again per part.
    bool AcceptProxy(const btBroadphaseProxy& p) const {
        // The proxy's group is compared with the query mask bit by bit, so it must use the same
        // layout as LayerMask. A group of 0b0110 passes a mask of 0b0100 because they share bit 2.
        if ((static_cast<uint32_t>(p.m_collisionFilterGroup) & mask.value) == 0) return false;
        return triggers || (p.m_collisionFilterMask & physics::kProxyTrigger) == 0;
    }
    // The collider of a hit, or null when the filter refuses it.
    Collider* Resolve(const btCollisionObject& o, int childIndex) const {
        // For a single shape the proxy test has already decided. A compound holds several
        // colliders that may differ in layer or trigger flag, so the part that was hit is tested
        // by itself.
        const bool compound = o.getCollisionShape()->isCompound();
        Collider* c = physics::ColliderOf(o, childIndex);
        if (!c || (compound && !Accept(*c))) return nullptr;
        return c;
    }
};

// Returns null when there is no world, which the queries report as no hit. The sync must come
// before the query, or moved objects would be tested at their old poses.
PhysicsWorld* QueryWorld() {
    PhysicsWorld* world = PhysicsWorld::Find();
    if (world && g_autoSyncTransforms) world->SyncTransforms();
    return world;
}

// NaN gets its own case because std::clamp would pass it through: its comparisons are all false. A
// distance of -5 becomes 0, which the queries take as nothing to trace, and infinity becomes
// kMaxQueryDistance.
float ClampDistance(float d) { return std::isnan(d) ? 0.0f : std::clamp(d, 0.0f, Physics::kMaxQueryDistance); }

// Bullet passes a compound's child index in m_triangleIndex. The -1 used without shape info is
// refused by ColliderOf for a compound and ignored for a single shape.
int ChildIndex(const btCollisionWorld::LocalShapeInfo* info) { return info ? info->m_triangleIndex : -1; }

// Closest accepted hit along a ray.
struct ClosestRay final : btCollisionWorld::RayResultCallback {
    QueryFilter filter;
    Collider* collider = nullptr;
    btVector3 normal{0, 0, 0};

    explicit ClosestRay(const QueryFilter& f) : filter(f) {
        // Triangles facing away from the ray are skipped, which gives mesh colliders their
        // one-sided behaviour.
        m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.AcceptProxy(*proxy);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        Collider* c = filter.Resolve(*r.m_collisionObject, ChildIndex(r.m_localShapeInfo));
        // Returning the fraction unchanged rejects the hit without shortening the ray, so
        // colliders behind a refused one can still be found.
        if (!c) return m_closestHitFraction;
        // The lowered fraction lets the rest of the walk discard anything farther away, so the
        // last hit stored here is the closest.
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        collider = c;
        // A local normal needs the object's rotation to become a world normal. FastRayWalk reports
        // its box hits this way.
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
};

// Whether any accepted hit lies along a ray. The first one ends the search: its fraction drops
// to 0, so the walk below skips the objects left.
struct AnyRay final : btCollisionWorld::RayResultCallback {
    QueryFilter filter;

    explicit AnyRay(const QueryFilter& f) : filter(f) { m_flags = btTriangleRaycastCallback::kF_FilterBackfaces; }
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.AcceptProxy(*proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool) override {
        if (!filter.Resolve(*r.m_collisionObject, ChildIndex(r.m_localShapeInfo))) return m_closestHitFraction;
        // hasHit() looks at m_collisionObject, so it must be set along with the fraction.
        m_collisionObject = r.m_collisionObject;
        m_closestHitFraction = 0;
        return 0;
    }
};

// Every accepted hit along a ray, handed to a sink as (collider, fraction, normal).
template <typename Sink>
struct AllRay final : btCollisionWorld::RayResultCallback {
    QueryFilter filter;
    Sink& sink;

    AllRay(const QueryFilter& f, Sink& s) : filter(f), sink(s) {
        m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.AcceptProxy(*proxy);
    }
    // The fraction is never lowered, so Bullet keeps reporting hits over the full length, in no
    // promised order. One collider may come up several times, for example once per mesh triangle;
    // the sinks merge those.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        if (Collider* c = filter.Resolve(*r.m_collisionObject, ChildIndex(r.m_localShapeInfo))) {
            m_collisionObject = r.m_collisionObject;
            const btVector3 n = normalInWorldSpace
                                    ? r.m_hitNormalLocal
                                    : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            sink.Add(*c, float(r.m_hitFraction), ToVec3(n));
        }
        return m_closestHitFraction;  // keep going to the end of the ray
    }
};

// Expects dir to be a unit vector and distance to be measured along it, since the point is
// computed from both.
void FillHit(RaycastHit& hit, Collider& c, const Vec3& origin, const Vec3& dir, float distance,
             const Vec3& normal) {
    hit.point = origin + dir * distance;
    hit.normal = SafeNormalize(normal);
    hit.distance = distance;
    hit.colliderRef = &c;
}

// Keeps the nearest hits, one per collider, sorted, in a caller array.
struct ArraySink {
    RaycastHit* results;
    int capacity;
    int count = 0;
    Vec3 origin, dir;
    float length;

    // Insertion sort into a fixed array. A collider already listed keeps its nearer hit: the
    // farther one is taken out, then the new one is inserted at its sorted place.
    void Add(Collider& c, float fraction, const Vec3& normal) {
        const float distance = fraction * length;
        for (int i = 0; i < count; ++i) {
            if (results[i].colliderRef.GetHandle() == c.GetHandle()) {
                if (results[i].distance <= distance) return;
                Remove(i);
                break;
            }
        }
        int at = count;
        while (at > 0 && results[at - 1].distance > distance) --at;
        // The array is full and the new hit is no nearer than the last one kept.
        if (at >= capacity) return;
        // Shifts the farther hits up one place, and the last falls off when the array is full.
        // With capacity 3, distances 1, 4, 6 and a new hit at 2, at is 1 and last is 2: the 4
        // moves over the 6, the 2 takes its place, and count stays 3.
        const int last = std::min(count, capacity - 1);
        for (int i = last; i > at; --i) results[i] = results[i - 1];
        FillHit(results[at], c, origin, dir, distance, normal);
        count = std::min(count + 1, capacity);
    }
    // Closes the gap by shifting, which keeps the remaining hits sorted for the insertion that
    // follows.
    void Remove(int i) {
        for (int k = i; k + 1 < count; ++k) results[k] = results[k + 1];
        --count;
    }
};

struct VectorSink {
    std::vector<RaycastHit>& results;
    Vec3 origin, dir;
    float length;

    // Keeps hits in order of arrival and improves a collider's entry in place, so the list is
    // unsorted until AllHits sorts it.
    void Add(Collider& c, float fraction, const Vec3& normal) {
        const float distance = fraction * length;
        for (RaycastHit& h : results) {
            if (h.colliderRef.GetHandle() == c.GetHandle()) {
                if (distance < h.distance) FillHit(h, c, origin, dir, distance, normal);
                return;
            }
        }
        results.emplace_back();
        FillHit(results.back(), c, origin, dir, distance, normal);
    }
};

// Colliders overlapping a query shape, each once.
template <typename Out>
struct Overlaps final : btCollisionWorld::ContactResultCallback {
    QueryFilter filter;
    const btCollisionObject* query;
    Out& out;

    Overlaps(const QueryFilter& f, const btCollisionObject* q, Out& o) : filter(f), query(q), out(o) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.AcceptProxy(*proxy);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // Closest-point tests also report near misses; only touching counts.
        if (cp.getDistance() > 0.0f) return 0;
        // The query object can be on either side of the pair, so the other side, and the index
        // that belongs to it, are picked by comparing pointers.
        const bool firstIsQuery = w0->getCollisionObject() == query;
        const btCollisionObjectWrapper* other = firstIsQuery ? w1 : w0;
        const btCollisionObject& object = *other->getCollisionObject();
        Collider* c = static_cast<Collider*>(other->getCollisionShape()->getUserPointer());
        // When the shape in the wrapper carries no collider pointer, the object and its part index
        // lead to the collider instead.
        if (!c) c = physics::ColliderOf(object, firstIsQuery ? index1 : index0);
        if (!c || (object.getCollisionShape()->isCompound() && !filter.Accept(*c))) return 0;
        out.Add(c);
        return 0;
    }
};

struct ArrayOut {
    Collider** results;
    int capacity;
    int count = 0;
    // The search for duplicates is needed because one collider can produce several contact points.
    // Once the array is full, further colliders are dropped, so count never passes capacity.
    void Add(Collider* c) {
        for (int i = 0; i < count; ++i) {
            if (results[i] == c) return;
        }
        if (count < capacity) results[count++] = c;
    }
};

struct VectorOut {
    std::vector<Collider*>& results;
    void Add(Collider* c) {
        if (std::find(results.begin(), results.end(), c) == results.end()) results.push_back(c);
    }
};

struct AnyOut {
    bool found = false;
    // Only records the fact; the contact test still runs to its end.
    void Add(Collider*) { found = true; }
};

template <typename Out>
void OverlapSphereInto(PhysicsWorld& world, const Vec3& center, float radius, const QueryFilter& filter, Out& out) {
    // The floor turns a radius of 0 into a tiny sphere, so a zero-radius query works as a point
    // test.
    btSphereShape sphere(std::max(radius, 0.0001f));
    // The query object lives on the stack and is never added to the world; contactTest only needs
    // its shape and transform.
    btCollisionObject query;
    query.setCollisionShape(&sphere);
    query.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    Overlaps<Out> callback(filter, &query, out);
    world.bullet().contactTest(&query, callback);
}

// Closest accepted hit of a sweep, skipping what the swept shape starts in or moves away from.
struct ClosestSweep final : btCollisionWorld::ConvexResultCallback {
    QueryFilter filter;
    btVector3 direction;
    Collider* collider = nullptr;
    btVector3 normal{0, 0, 0};
    btVector3 point{0, 0, 0};

    ClosestSweep(const QueryFilter& f, const btVector3& dir) : filter(f), direction(dir) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.AcceptProxy(*proxy);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const btVector3 n = normalInWorldSpace
                                ? r.m_hitNormalLocal
                                : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // The normal points from the hit surface towards the sphere. Moving along (0, 0, 1) into a
        // wall with normal (0, 0, -1) gives -1, so the hit counts; 0 or more means sliding past or
        // leaving. A fraction of 0 means the sphere already touched the collider at the start.
        if (n.dot(direction) >= 0.0f || r.m_hitFraction <= 0.0f) return m_closestHitFraction;
        Collider* c = filter.Resolve(*r.m_hitCollisionObject, ChildIndex(r.m_localShapeInfo));
        if (!c) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        collider = c;
        normal = n;
        // Despite its name, this member holds a world-space point, and Bullet's own closest-sweep
        // callback uses it as one.
        point = r.m_hitPointLocal;
        return r.m_hitFraction;
    }
};

// Where a ray from `from` to `to` (fractions 0..1) enters a box of the given half extents,
// all in the box's frame. False when it misses, or starts inside: a ray leaving a box does not
// hit it, as with Bullet's other shapes. The normal is the entered face's.
bool RayEntersBox(const btVector3& from, const btVector3& to, const btVector3& half, btScalar& fraction,
                  btVector3& normal) {
    // Slab test: each axis gives the fractions at which the ray passes its two faces, and the ray
    // is in the box between the latest entry and the earliest exit. From (-3, 0, 0) to (5, 0, 0)
    // with half extents of 1, x gives 2/8 = 0.25 and 4/8 = 0.5, while y and z are parallel and in
    // between. The result is fraction 0.25 with normal -x.
    const btVector3 d = to - from;
    btScalar enter = -BT_LARGE_FLOAT, exit = BT_LARGE_FLOAT;
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        if (d[i] == btScalar(0)) {
            // Parallel to this pair of faces: in between them all along, or never in the box.
            if (from[i] < -half[i] || from[i] > half[i]) return false;
            continue;
        }
        const btScalar inv = btScalar(1) / d[i];
        btScalar near = (-half[i] - from[i]) * inv, far = (half[i] - from[i]) * inv;
        // A ray running in the negative direction meets the +half face first, so the two fractions
        // arrive swapped.
        if (near > far) std::swap(near, far);
        // The axis entered last names the face through which the ray really gets into the box.
        if (near > enter) {
            enter = near;
            axis = i;
        }
        exit = std::min(exit, far);
        // The ray has left one pair of faces before entering another, so it misses.
        if (enter > exit) return false;
    }
    // The axis stays -1 when the segment has no length. A negative entry means the ray starts
    // inside or past the box, and one above 1 means the box lies beyond its end.
    if (axis < 0 || enter < btScalar(0) || enter > btScalar(1)) return false;
    fraction = enter;
    normal.setZero();
    // The entered face looks against the direction of travel.
    normal[axis] = d[axis] > 0 ? btScalar(-1) : btScalar(1);
    return true;
}

// Bullet's broadphase walk for a ray, as btCollisionWorld::rayTest does it, with a direct slab
// test for a box: every map collider is one, and Bullet's general convex cast for ray-against-
// box answers early near edges and rounds the box's corners by its margin. Other shapes go
// through Bullet's own single-object test.
struct FastRayWalk final : btBroadphaseRayCallback {
    btVector3 from, to;
    btTransform fromTransform, toTransform;
    btCollisionWorld::RayResultCallback& result;

    FastRayWalk(const btVector3& f, const btVector3& t, btCollisionWorld::RayResultCallback& r)
        : from(f), to(t), result(r) {
        fromTransform.setIdentity();
        fromTransform.setOrigin(from);
        toTransform.setIdentity();
        toTransform.setOrigin(to);
        btVector3 dir = to - from;
        // Needs from and to to differ; ClosestHit and the yes/no Linecast refuse zero lengths
        // before they get here.
        dir.normalize();
        for (int i = 0; i < 3; ++i) {
            // The large value stands in for 1/0 on an axis the ray does not move along. The signs
            // tell Bullet's box test which bound of each axis the ray reaches first.
            m_rayDirectionInverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < btScalar(0);
        }
        // As dir has unit length, this is the ray's length in metres, past which the tree test
        // ignores nodes.
        m_lambda_max = dir.dot(to - from);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        // A fraction of 0 means the question is answered, so any proxy still handed in costs no
        // more than this check.
        if (result.m_closestHitFraction == btScalar(0)) return false;
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!result.needsCollision(object->getBroadphaseHandle())) return true;
        const btCollisionShape* shape = object->getCollisionShape();
        const btTransform& transform = object->getWorldTransform();
        if (shape->getShapeType() != BOX_SHAPE_PROXYTYPE) {
            btCollisionWorld::rayTestSingle(fromTransform, toTransform, object, shape, transform, result);
            return true;
        }
        // Moving the ray into the box's frame makes the faces axis-aligned there. Fractions along
        // the ray are unchanged by this, so they compare directly with those of other objects.
        const btTransform toLocal = transform.inverse();
        btScalar fraction;
        btVector3 normal;
        const auto* box = static_cast<const btBoxShape*>(shape);
        // Bullet stores a box's half extents less its margin; this getter adds the margin back and
        // gives the full size.
        if (RayEntersBox(toLocal * from, toLocal * to, box->getHalfExtentsWithMargin(), fraction, normal) &&
            fraction <= result.m_closestHitFraction) {
            btCollisionWorld::LocalRayResult hit(object, nullptr, normal, fraction);
            // Passing false marks the normal as local to the box, so the callback rotates it into
            // the world. The hit carries no shape info, which a single box does not need.
            result.addSingleResult(hit, false);
        }
        return true;
    }
};

void RayTest(PhysicsWorld& world, const btVector3& from, const btVector3& to,
             btCollisionWorld::RayResultCallback& result) {
    FastRayWalk walk(from, to, result);
    world.bullet().getBroadphase()->rayTest(from, to, walk);
}

// Walks one of the broadphase's trees along the ray as btDbvt::rayTestInternal does, but stops
// once the result has its answer (a fraction of 0). False when the tree is too deep for the
// stack here: the caller then walks it the library's way.
bool WalkTreeUntilAnswered(const btDbvt& tree, FastRayWalk& walk) {
    // True means the tree needs no further walk, whether or not something was hit; an empty tree
    // qualifies.
    if (!tree.m_root) return true;
    constexpr int kStack = 256;
    const btDbvtNode* stack[kStack];
    int depth = 0;
    stack[depth++] = tree.m_root;
    btVector3 bounds[2];
    while (depth > 0) {
        const btDbvtNode* node = stack[--depth];
        bounds[0] = node->volume.Mins();
        bounds[1] = node->volume.Maxs();
        btScalar tmin = 1, lambdaMin = 0;
        // Skips the whole subtree when the ray, limited to its own length, misses the node's
        // bounds.
        if (!btRayAabb2(walk.from, walk.m_rayDirectionInverse, walk.m_signs, bounds, tmin, lambdaMin,
                        walk.m_lambda_max))
            continue;
        if (node->isinternal()) {
            // Two children are about to be pushed, so two free slots are needed.
            if (depth > kStack - 2) return false;
            stack[depth++] = node->childs[0];
            stack[depth++] = node->childs[1];
        } else {
            // A leaf's data pointer is the broadphase proxy of one object.
            walk.process(static_cast<const btBroadphaseProxy*>(node->data));
            if (walk.result.m_closestHitFraction == btScalar(0)) return true;
        }
    }
    return true;
}

// Whether anything the filter accepts lies between two points: the line test, which needs no
// closest hit and so ends at the first one.
bool AnyHit(PhysicsWorld& world, const btVector3& from, const btVector3& to, const QueryFilter& filter) {
    AnyRay result(filter);
    FastRayWalk walk(from, to, result);
    // The world's broadphase is always the tree broadphase (PhysicsWorld.cpp).
    const auto& broadphase = static_cast<const btDbvtBroadphase&>(*world.bullet().getBroadphase());
    // The broadphase keeps its proxies in two trees, so a miss in the first says nothing about the
    // second.
    for (const btDbvt& tree : broadphase.m_sets) {
        if (!WalkTreeUntilAnswered(tree, walk)) {
            // The library's walk covers both trees, hence the break. Proxies already visited may
            // be tested again, which cannot change a yes/no answer.
            world.bullet().getBroadphase()->rayTest(from, to, walk);
            break;
        }
        if (result.hasHit()) break;
    }
    return result.hasHit();
}

// The queries themselves; the public functions below add the observer's one test.

bool ClosestHit(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance, LayerMask mask,
                QueryTriggerInteraction triggers) {
    PhysicsWorld* world = QueryWorld();
    const Vec3 dir = SafeNormalize(direction);
    const float length = ClampDistance(maxDistance);
    // Returns before hit is written, so on false the caller's hit keeps its old contents.
    if (!world || dir == vec3::zero || length <= 0.0f) return false;
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + dir * length);
    ClosestRay callback{QueryFilter(mask, triggers)};
    RayTest(*world, from, to, callback);
    if (!callback.collider) return false;
    // Fractions run from 0 to 1 over the traced segment, so 0.25 on a 40 m ray is a distance of 10
    // m.
    FillHit(hit, *callback.collider, origin, dir, float(callback.m_closestHitFraction) * length,
            ToVec3(callback.normal));
    return true;
}

bool ClosestHitOnLine(const Vec3& start, const Vec3& end, RaycastHit& hit, LayerMask mask,
                      QueryTriggerInteraction triggers) {
    const Vec3 delta = end - start;
    const float length = glm::length(delta);
    // Nearly equal end points count as no line, and this keeps the division below away from zero.
    if (length <= 1e-6f) return false;
    return ClosestHit(start, delta / length, hit, length, mask, triggers);
}

// Returns how many hits were stored, at most maxResults. When more colliders are hit, the nearest
// ones are kept.
int AllHitsInto(const Vec3& origin, const Vec3& direction, RaycastHit* results, int maxResults, float maxDistance,
                LayerMask mask, QueryTriggerInteraction triggers) {
    PhysicsWorld* world = QueryWorld();
    const Vec3 dir = SafeNormalize(direction);
    const float length = ClampDistance(maxDistance);
    if (!world || !results || maxResults <= 0 || dir == vec3::zero || length <= 0.0f) return 0;
    ArraySink sink{results, maxResults, 0, origin, dir, length};
    AllRay<ArraySink> callback(QueryFilter(mask, triggers), sink);
    world->bullet().rayTest(ToBt(origin), ToBt(origin + dir * length), callback);
    return sink.count;
}

int AllHits(const Vec3& origin, const Vec3& direction, std::vector<RaycastHit>& results, float maxDistance,
            LayerMask mask, QueryTriggerInteraction triggers) {
    // Cleared before any early return, so a refused query leaves no hits from an earlier call.
    results.clear();
    PhysicsWorld* world = QueryWorld();
    const Vec3 dir = SafeNormalize(direction);
    const float length = ClampDistance(maxDistance);
    if (!world || dir == vec3::zero || length <= 0.0f) return 0;
    VectorSink sink{results, origin, dir, length};
    AllRay<VectorSink> callback(QueryFilter(mask, triggers), sink);
    world->bullet().rayTest(ToBt(origin), ToBt(origin + dir * length), callback);
    std::sort(results.begin(), results.end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return static_cast<int>(results.size());
}

bool SweepSphere(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit, float maxDistance,
                 LayerMask mask, QueryTriggerInteraction triggers) {
    PhysicsWorld* world = QueryWorld();
    const Vec3 dir = SafeNormalize(direction);
    const float length = ClampDistance(maxDistance);
    // Written as a negated comparison so that a NaN radius is refused together with zero and
    // negative ones.
    if (!world || dir == vec3::zero || length <= 0.0f || !(radius > 0.0f)) return false;
    btSphereShape sphere(radius);
    const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    const btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * length));
    ClosestSweep callback(QueryFilter(mask, triggers), ToBt(dir));
    world->bullet().convexSweepTest(&sphere, from, to, callback, 0.0f);
    if (!callback.collider) return false;
    const float distance = float(callback.m_closestHitFraction) * length;
    // The point is where the surfaces touch. Origin plus dir times distance would give the
    // sphere's centre at that moment, since distance measures the centre's travel.
    hit.point = ToVec3(callback.point);
    hit.normal = SafeNormalize(ToVec3(callback.normal));
    hit.distance = distance;
    hit.colliderRef = callback.collider;
    return true;
}

// What the observer is told of a ray or sweep: the unit direction and the length traced.
PhysicsQuery Traced(PhysicsQueryKind kind, const Vec3& origin, const Vec3& direction, float maxDistance,
                    LayerMask mask, QueryTriggerInteraction triggers, float radius = 0.0f) {
    PhysicsQuery q;
    q.kind = kind;
    q.origin = origin;
    q.direction = SafeNormalize(direction);
    // A zero direction is reported with length 0, in line with the queries, which trace nothing
    // for it.
    q.length = q.direction == vec3::zero ? 0.0f : ClampDistance(maxDistance);
    q.radius = radius;
    q.mask = mask;
    // Building a filter resolves UseGlobal, so the observer sees the setting in force rather than
    // a reference to the flag.
    q.triggers = QueryFilter(mask, triggers).triggers;
    return q;
}

PhysicsQuery Line(const Vec3& start, const Vec3& end, LayerMask mask, QueryTriggerInteraction triggers) {
    const float length = glm::length(end - start);
    // Uses the same 1e-6 threshold as the line tests, so a line they refuse is reported with
    // length 0.
    return Traced(PhysicsQueryKind::RayClosest, start, end - start, length > 1e-6f ? length : 0.0f, mask,
                  triggers);
}

PhysicsQuery Sphere(const Vec3& center, float radius, LayerMask mask, QueryTriggerInteraction triggers) {
    PhysicsQuery q;
    q.kind = PhysicsQueryKind::SphereOverlap;
    q.origin = center;
    // A radius of 0 is reported as 0.0001, while a negative or NaN radius, which the overlap
    // queries refuse, is reported as 0.
    q.radius = radius >= 0.0f ? std::max(radius, 0.0001f) : 0.0f;  // the size Bullet is given
    q.mask = mask;
    q.triggers = QueryFilter(mask, triggers).triggers;
    return q;
}

}  // namespace

void Physics::SetQueryObserver(PhysicsQueryObserver* observer) { queryObservation_.Set(observer); }

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance, LayerMask mask,
                      QueryTriggerInteraction triggers) {
    return ObserveQuery(
        [&] { return Traced(PhysicsQueryKind::RayClosest, origin, direction, maxDistance, mask, triggers); },
        [&] { return ClosestHit(origin, direction, hit, maxDistance, mask, triggers); });
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask mask,
                      QueryTriggerInteraction triggers) {
    // Receives the closest hit and is then thrown away; this overload does the full closest-hit
    // search.
    RaycastHit hit;
    return ObserveQuery(
        [&] { return Traced(PhysicsQueryKind::RayClosest, origin, direction, maxDistance, mask, triggers); },
        [&] { return ClosestHit(origin, direction, hit, maxDistance, mask, triggers); });
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, LayerMask mask,
                      QueryTriggerInteraction triggers) {
    return ObserveQuery(
        [&] { return Traced(PhysicsQueryKind::RayClosest, ray.origin, ray.direction, maxDistance, mask, triggers); },
        [&] { return ClosestHit(ray.origin, ray.direction, hit, maxDistance, mask, triggers); });
}

int Physics::RaycastNonAlloc(const Vec3& origin, const Vec3& direction, RaycastHit* results, int maxResults,
                             float maxDistance, LayerMask mask, QueryTriggerInteraction triggers) {
    return ObserveQuery(
        [&] { return Traced(PhysicsQueryKind::RayAll, origin, direction, maxDistance, mask, triggers); },
        [&] { return AllHitsInto(origin, direction, results, maxResults, maxDistance, mask, triggers); });
}

int Physics::RaycastAll(const Vec3& origin, const Vec3& direction, std::vector<RaycastHit>& results,
                        float maxDistance, LayerMask mask, QueryTriggerInteraction triggers) {
    return ObserveQuery(
        [&] { return Traced(PhysicsQueryKind::RayAll, origin, direction, maxDistance, mask, triggers); },
        [&] { return AllHits(origin, direction, results, maxDistance, mask, triggers); });
}

bool Physics::Linecast(const Vec3& start, const Vec3& end, RaycastHit& hit, LayerMask mask,
                       QueryTriggerInteraction triggers) {
    return ObserveQuery([&] { return Line(start, end, mask, triggers); },
                        [&] { return ClosestHitOnLine(start, end, hit, mask, triggers); });
}

bool Physics::Linecast(const Vec3& start, const Vec3& end, LayerMask mask, QueryTriggerInteraction triggers) {
    return ObserveQuery([&] { return Line(start, end, mask, triggers); },
                        [&] {
                            PhysicsWorld* world = QueryWorld();
                            const Vec3 delta = end - start;
                            const float length = glm::length(delta);
                            if (!world || length <= 1e-6f) return false;
                            // The same segment as the closest-hit line test traces.
                            const Vec3 dir = SafeNormalize(delta / length);
                            const float traced = ClampDistance(length);
                            if (dir == vec3::zero || traced <= 0.0f) return false;
                            // With no hit details to return, the search can end at the first
                            // accepted collider instead of looking for the nearest.
                            return AnyHit(*world, ToBt(start), ToBt(start + dir * traced), QueryFilter(mask, triggers));
                        });
}

// If more colliders overlap than fit, those reported first are kept, not the nearest, and the
// returned count stops at maxResults.
int Physics::OverlapSphere(const Vec3& center, float radius, Collider** results, int maxResults, LayerMask mask,
                           QueryTriggerInteraction triggers) {
    return ObserveQuery([&] { return Sphere(center, radius, mask, triggers); },
                        [&] {
                            PhysicsWorld* world = QueryWorld();
                            if (!world || !results || maxResults <= 0 || !(radius >= 0.0f)) return 0;
                            ArrayOut out{results, maxResults};
                            OverlapSphereInto(*world, center, radius, QueryFilter(mask, triggers), out);
                            return out.count;
                        });
}

int Physics::OverlapSphere(const Vec3& center, float radius, std::vector<Collider*>& results, LayerMask mask,
                           QueryTriggerInteraction triggers) {
    return ObserveQuery([&] { return Sphere(center, radius, mask, triggers); },
                        [&] {
                            results.clear();
                            PhysicsWorld* world = QueryWorld();
                            if (!world || !(radius >= 0.0f)) return 0;
                            VectorOut out{results};
                            OverlapSphereInto(*world, center, radius, QueryFilter(mask, triggers), out);
                            return static_cast<int>(results.size());
                        });
}

bool Physics::CheckSphere(const Vec3& center, float radius, LayerMask mask, QueryTriggerInteraction triggers) {
    return ObserveQuery([&] { return Sphere(center, radius, mask, triggers); },
                        [&] {
                            PhysicsWorld* world = QueryWorld();
                            // The negated comparison also turns away a NaN radius; a radius of 0
                            // is accepted.
                            if (!world || !(radius >= 0.0f)) return false;
                            AnyOut out;
                            OverlapSphereInto(*world, center, radius, QueryFilter(mask, triggers), out);
                            return out.found;
                        });
}

bool Physics::SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit, float maxDistance,
                         LayerMask mask, QueryTriggerInteraction triggers) {
    return ObserveQuery(
        [&] {
            PhysicsQuery q =
                Traced(PhysicsQueryKind::SphereSweep, origin, direction, maxDistance, mask, triggers, radius);
            // Mirrors the radius check in SweepSphere, NaN included, so the observer is not told
            // of a sweep that never runs.
            if (!(radius > 0.0f)) q.length = 0.0f;  // nothing is swept
            return q;
        },
        [&] { return SweepSphere(origin, radius, direction, hit, maxDistance, mask, triggers); });
}

bool Physics::queriesHitTriggers() { return g_queriesHitTriggers; }
void Physics::SetQueriesHitTriggers(bool hit) { g_queriesHitTriggers = hit; }
bool Physics::autoSyncTransforms() { return g_autoSyncTransforms; }
void Physics::SetAutoSyncTransforms(bool sync) { g_autoSyncTransforms = sync; }

void Physics::SyncTransforms() {
    // Does nothing when there is no world, as opposed to the gravity functions below, which go
    // through Get().
    if (PhysicsWorld* world = PhysicsWorld::Find()) world->SyncTransforms();
}

Vec3 Physics::gravity() { return PhysicsWorld::Get().gravity(); }
void Physics::SetGravity(const Vec3& gravity) { PhysicsWorld::Get().SetGravity(gravity); }

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    // The layer table stores whether two layers collide, so the flag is inverted: ignore = true
    // stores false.
    Layers::SetCollision(layerA, layerB, !ignore);
}

}  // namespace engine
