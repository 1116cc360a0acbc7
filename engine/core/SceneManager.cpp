/*
 * Builds scenes while they are still unloaded and then swaps them in as the active scene.
 * LoadScene does all the work in one call, while LoadSceneAsync queues an operation that
 * ProcessPending moves through parsing, building and activation over several calls. Both paths end
 * in Activate, which retires the old scene and wakes the new one. The loader is not owned here and
 * must stay alive while loads are under way.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

namespace {
constexpr int kObjectsBuiltPerFrame = 24;  // top-level objects an async load builds per frame
}

SceneManager::SceneManager()
    : active_(std::make_unique<Scene>("Untitled", true)),
      dontDestroy_(std::make_unique<Scene>("DontDestroyOnLoad", true)),
      templates_(std::make_unique<Scene>("Templates", false)) {}

SceneManager::~SceneManager() = default;

void SceneManager::GetLoadedScenes(std::vector<Scene*>& out) {
    out.push_back(active_.get());
    out.push_back(dontDestroy_.get());
}

void SceneManager::MoveGameObjectToScene(GameObject& object, Scene& scene) {
    if (object.transform().parent()) {
        log::Warn("only root objects can move to another scene; '{}' has a parent", object.name());
        return;
    }
    object.MoveTreeToScene(scene);
    object.RefreshActive();
}

bool SceneManager::LoadScene(std::string_view name) {
    if (!loader_) {
        log::Error("cannot load scene '{}': no scene loader is set", name);
        return false;
    }
    auto parsed = loader_->Parse(std::string(name));
    if (!parsed) {
        log::Error("scene '{}' could not be loaded", name);
        return false;
    }
    // Created unloaded, so the objects stay asleep until Activate calls SetLoaded.
    auto scene = std::make_unique<Scene>(name, false);
    size_t cursor = 0;
    while (loader_->Build(parsed, *scene, cursor, 1 << 30) < 1.0f) {
    }
    if (World::HasCurrent() && World::Current().InsideFrame()) {
        // A second load in the same frame replaces the first, so the last one requested wins.
        if (pending_) pending_->DestroyAll();
        pending_ = std::move(scene);
    } else {
        Activate(std::move(scene));
    }
    return true;
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    auto op = std::make_shared<SceneLoadOperation>();
    op->name_ = std::string(name);
    if (!loader_) {
        log::Error("cannot load scene '{}': no scene loader is set", name);
        // Finished at once and never queued, so code waiting on the operation does not hang.
        op->MarkDone();
        return op;
    }
    SceneLoader* loader = loader_;
    std::string n(name);
    // The lambda holds its own copy of the name, since the caller's view may be gone by the time
    // the parse runs.
    op->parsing_ = std::async(deterministic_ ? std::launch::deferred : std::launch::async,
                              [loader, n] { return loader->Parse(n); });
    loads_.push_back(op);
    return op;
}

// The new scene is already in active_ while the old objects are destroyed, so callbacks that ask
// for the active scene get the new one. Its own objects wake only after the old ones are gone.
void SceneManager::Activate(std::unique_ptr<Scene> scene) {
    std::unique_ptr<Scene> old = std::move(active_);
    active_ = std::move(scene);
    old->DestroyAll();
    active_->SetLoaded();
    sceneLoaded.Raise(*active_);
}

void SceneManager::ProcessPending(bool /*insideFrame*/) {
    for (size_t i = 0; i < loads_.size(); ++i) {
        // Indexing and holding a shared copy keep this loop valid if a callback run by Activate
        // starts another load and loads_ grows.
        std::shared_ptr<SceneLoadOperation> op = loads_[i];
        using Stage = SceneLoadOperation::Stage;
        if (op->stage_ == Stage::Parsing) {
            // A deferred parse reports deferred rather than timeout, so it falls through and get()
            // runs it here on the calling thread.
            if (op->parsing_.wait_for(std::chrono::seconds(0)) == std::future_status::timeout) continue;
            op->parsed_ = op->parsing_.get();
            if (!op->parsed_) {
                log::Error("scene '{}' could not be loaded", op->name_);
                op->stage_ = Stage::Done;
                op->MarkDone();
                continue;
            }
            op->scene_ = std::make_unique<Scene>(op->name_, false);
            op->stage_ = Stage::Building;
            op->SetProgress(0.05f);
            continue;  // building starts next frame, so progress is seen to move
        }
        if (op->stage_ == Stage::Building) {
            const float built = loader_->Build(op->parsed_, *op->scene_, op->cursor_, kObjectsBuiltPerFrame);
            // Building fills the range from 0.05 to 0.9; half built gives 0.05 + 0.85 * 0.5 =
            // 0.475.
            op->SetProgress(0.05f + 0.85f * built);
            if (built >= 1.0f) {
                op->stage_ = Stage::Ready;
                op->SetProgress(0.9f);
                op->parsed_.reset();
            }
            continue;
        }
        // While activation is held back, the operation stays queued and is checked again on each
        // call.
        if (op->stage_ == Stage::Ready && op->allowSceneActivation) {
            op->stage_ = Stage::Done;
            Activate(std::move(op->scene_));
            op->MarkDone();
        }
    }
    // Finished loads are removed only after the loop, so the indices above stay correct.
    std::erase_if(loads_, [](const auto& op) { return op->stage_ == SceneLoadOperation::Stage::Done; });

    // Runs after the async loads, so a pending LoadScene ends up active when both finish in the
    // same call.
    if (pending_) Activate(std::move(pending_));
}

void SceneManager::Shutdown() {
    for (auto& op : loads_) {
        // A parse on its own thread must end before the loader goes; a deferred one (headless
        // and test runs) has not started and is dropped: waiting would run it now, on a loader
        // its owner may already have destroyed.
        if (op->parsing_.valid() &&
            op->parsing_.wait_for(std::chrono::seconds(0)) != std::future_status::deferred) {
            op->parsing_.wait();
        }
        // Covers scenes that were partly built or waiting for activation.
        if (op->scene_) op->scene_->DestroyAll();
    }
    loads_.clear();
    if (pending_) pending_->DestroyAll();
    pending_.reset();
    active_->DestroyAll();
    dontDestroy_->DestroyAll();
    templates_->DestroyAll();
}

}  // namespace engine
