/*
 * Holds the life cycle of the mesh, its query object and its crowd, and moves the registered
 * agents once a frame. Build fetches or bakes the data, Load turns it into Detour objects,
 * CreateCrowd sets a crowd on that mesh and PlaceAgentsAgain puts the agents back on it. They
 * share impl_, which Unload returns to the state without a mesh; agents stay registered through
 * that, with crowdIndex_ at -1. Tick then runs each frame: a pass over the agents, the crowd
 * update, and a second pass.
 */
#include "engine/navigation/Navigation.h"

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavigationInternal.h"
#include "engine/physics/PhysicsWorld.h"

#include <DetourAlloc.h>
#include <DetourObstacleAvoidance.h>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace engine {

namespace {

NavigationOptions Checked(NavigationOptions o) {
    if (o.maxAgents < 1 || o.maxAgents > 1024) {
        log::Warn("navigation: maxAgents = {} is outside [1, 1024]; clamped", o.maxAgents);
        o.maxAgents = std::clamp(o.maxAgents, 1, 1024);
    }
    // The range test is negated so that NaN, which fails both comparisons, is replaced too. An
    // outlier goes to 1 and not to the nearest limit: 20 becomes 1, while a maxAgents of 5000
    // becomes 1024.
    if (!(o.maxAgentRadius >= 0.05f && o.maxAgentRadius <= 10.0f)) {
        log::Warn("navigation: maxAgentRadius = {} is outside [0.05, 10]; using 1", o.maxAgentRadius);
        o.maxAgentRadius = 1.0f;
    }
    for (int i = 0; i < 3; ++i) {
        if (!(o.searchExtents[i] > 0.0f && o.searchExtents[i] < 1.0e4f)) {
            log::Warn("navigation: searchExtents[{}] = {} must be positive; using 2", i, o.searchExtents[i]);
            o.searchExtents[i] = 2.0f;
        }
    }
    return o;
}

}  // namespace

void Navigation::SetQueryObserver(NavigationQueryObserver* observer) { queryObservation_.Set(observer); }

Navigation::Navigation() : world_(World::Current()), cache_({}), impl_(std::make_unique<Impl>()) {
    agents_.reserve(static_cast<size_t>(options_.maxAgents));
    hookId_ = world_.AddHook(FramePhase::Navigation, [this] { Tick(Time::deltaTime()); }, "navigation");
    Subscribe();
}

Navigation::~Navigation() {
    // Agents still registered here would keep a dangling nav_, so they are detached before this
    // object goes.
    for (NavMeshAgent* a : agents_) {
        a->nav_ = nullptr;
        a->crowdIndex_ = -1;
    }
    agents_.clear();
    world_.scenes().sceneLoaded.Unsubscribe(sceneLoaded_);
    world_.RemoveHook(hookId_);
}

void Navigation::Subscribe() {
    // Dropping the old subscription first lets Configure call this again without a scene load
    // building twice.
    world_.scenes().sceneLoaded.Unsubscribe(sceneLoaded_);
    sceneLoaded_ = {};
    if (options_.bakeOnSceneLoad) {
        sceneLoaded_ = world_.scenes().sceneLoaded.Subscribe([this](Scene&) { BuildFromScenes(); });
    }
}

void Navigation::Configure(const NavigationOptions& options) {
    const NavigationOptions old = options_;
    options_ = Checked(options);
    if (options_.cacheFolder != old.cacheFolder) cache_ = NavMeshCache(options_.cacheFolder);
    if (options_.bakeOnSceneLoad != old.bakeOnSceneLoad) Subscribe();
    // Both values are fixed when a crowd is initialised, so changing one needs a new crowd.
    // Changed bake settings do not rebuild anything here; they alter the key and so count from the
    // next Build.
    if (hasNavMesh() && (options_.maxAgents != old.maxAgents || options_.maxAgentRadius != old.maxAgentRadius)) {
        if (CreateCrowd()) {
            PlaceAgentsAgain();
        } else {
            // A mesh without a crowd would still make hasNavMesh() true, so the mesh goes as well.
            Unload();
        }
    }
}

bool Navigation::hasNavMesh() const { return impl_->mesh != nullptr; }

void Navigation::Unload() {
    Impl& m = *impl_;
    // The crowd and the query point into the mesh, so they are freed before it.
    m.crowd.reset();
    m.query.reset();
    m.mesh.reset();
    meshKey_ = 0;
    polygonCount_ = 0;
    for (NavMeshAgent* a : agents_) {
        a->crowdIndex_ = -1;
        a->hasDestination_ = false;
    }
}

bool Navigation::CreateCrowd() {
    Impl& m = *impl_;
    for (NavMeshAgent* a : agents_) a->crowdIndex_ = -1;  // their slots go with the old crowd
    m.crowd.reset(dtAllocCrowd());
    if (!m.crowd || !m.crowd->init(options_.maxAgents, options_.maxAgentRadius, m.mesh.get())) {
        m.crowd.reset();
        log::Error("navigation: could not set up the crowd");
        return false;
    }
    // One avoidance setup for every agent: adaptive sampling of medium quality.
    dtObstacleAvoidanceParams avoid;
    // Starts from the values init gave slot 0, so the fields not set below keep them.
    std::memcpy(&avoid, m.crowd->getObstacleAvoidanceParams(0), sizeof avoid);
    avoid.velBias = 0.5f;
    avoid.adaptiveDivs = 5;
    avoid.adaptiveRings = 2;
    avoid.adaptiveDepth = 2;
    m.crowd->setObstacleAvoidanceParams(0, &avoid);
    return true;
}

bool Navigation::Load(const NavMeshData& data) {
    Unload();
    // Cleared so that the next Tick does not replace this mesh with one built from the scenes.
    buildPending_ = false;
    Impl& m = *impl_;
    if (data.tile.empty() || data.tile.size() > static_cast<size_t>(INT32_MAX)) {
        log::Error("navigation: no mesh data to load");
        return false;
    }
    detail::DetourPtr<dtNavMesh> mesh(dtAllocNavMesh());
    auto* buffer = static_cast<unsigned char*>(dtAlloc(data.tile.size(), DT_ALLOC_PERM));
    if (!mesh || !buffer) {
        dtFree(buffer);
        log::Error("navigation: out of memory loading the mesh");
        return false;
    }
    std::memcpy(buffer, data.tile.data(), data.tile.size());
    // The mesh owns the buffer once init succeeds (DT_TILE_FREE_DATA).
    if (dtStatusFailed(mesh->init(buffer, static_cast<int>(data.tile.size()), DT_TILE_FREE_DATA))) {
        dtFree(buffer);
        log::Error("navigation: Detour rejected the mesh data ({} bytes)", data.tile.size());
        return false;
    }
    // Mesh and query stay in locals until both are ready: an early return frees them, query first,
    // and leaves impl_ empty.
    detail::DetourPtr<dtNavMeshQuery> query(dtAllocNavMeshQuery());
    if (!query || dtStatusFailed(query->init(mesh.get(), Impl::kQueryNodes))) {
        log::Error("navigation: could not set up queries on the mesh");
        return false;
    }
    // CreateCrowd reads the mesh from impl_, so the move has to come before it.
    m.mesh = std::move(mesh);
    m.query = std::move(query);
    if (!CreateCrowd()) {
        Unload();
        return false;
    }
    meshKey_ = data.key;
    polygonCount_ = data.polygonCount;
    PlaceAgentsAgain();
    return true;
}

bool Navigation::Build(const NavMeshGeometry& geometry) {
    buildPending_ = false;
    const uint64_t key = NavMeshBuilder::KeyOf(geometry, options_.settings);
    // An equal key means equal input, so agents keep their places and destinations instead of
    // being reset by Load.
    if (hasNavMesh() && key == meshKey_) {
        log::Info("navigation: the map geometry is unchanged; keeping the loaded mesh");
        return true;
    }
    NavMeshCache::Result result = cache_.LoadOrBake(geometry, options_.settings);
    if (!result.data) {
        Unload();
        return false;
    }
    return Load(*result.data);
}

// Destinations are lost here, since they belonged to the previous mesh or crowd; whoever set them
// has to set them again.
void Navigation::PlaceAgentsAgain() {
    for (NavMeshAgent* a : agents_) {
        a->crowdIndex_ = -1;
        a->hasDestination_ = false;
        a->arrived_ = false;
        a->warnedOffMesh_ = false;
        a->Place(a->transform().position());
    }
}

// There is no check for duplicates: an agent must not be registered already, or the list would
// hold it twice.
void Navigation::Register(NavMeshAgent& agent) {
    agent.nav_ = this;
    agent.listIndex_ = agents_.size();
    agents_.push_back(&agent);
    agent.Place(agent.transform().position());
}

void Navigation::Unregister(NavMeshAgent& agent) {
    if (agent.nav_ != this) return;
    agent.LeaveCrowd();
    const size_t i = agent.listIndex_;
    if (i < agents_.size() && agents_[i] == &agent) {
        // The last agent fills the gap, so removal takes constant time but does not keep the
        // order. With five agents, removing index 1 moves the one at index 4 there and sets its
        // listIndex_ to 1.
        agents_[i] = agents_.back();
        agents_[i]->listIndex_ = i;
        agents_.pop_back();
    }
    agent.nav_ = nullptr;
}

void Navigation::Tick(float dt) {
    // Reset first, so a Tick that skips the crowd update reports 0 and not the previous frame's
    // time.
    lastCrowdSeconds_ = 0.0;
    // BuildFromScenes clears the flag before anything can fail, so a failed build is not tried
    // again every frame.
    if (buildPending_ && options_.bakeOnSceneLoad) BuildFromScenes();
    Impl& m = *impl_;
    if (!m.crowd) return;
    for (NavMeshAgent* a : agents_) a->BeforeCrowdUpdate();
    // A paused game (time scale 0) holds the crowd where it is.
    if (dt > 0.0f) {
        const auto start = std::chrono::steady_clock::now();
        m.crowd->update(dt, nullptr);
        lastCrowdSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    // Also runs while paused, and then receives a dt of 0.
    for (NavMeshAgent* a : agents_) a->AfterCrowdUpdate(dt);
}

}  // namespace engine
