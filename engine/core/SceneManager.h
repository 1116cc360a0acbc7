#pragma once
// Loads scenes by name, synchronously or asynchronously, and keeps the scene of objects that
// survive loads and the unloaded scene that holds templates.

#include "engine/core/AsyncOperation.h"
#include "engine/core/Event.h"
#include "engine/core/Scene.h"

#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

/// Turns a scene name into objects. The content layer provides the real one.
class SceneLoader {
public:
    virtual ~SceneLoader() = default;
    /// Reads and parses the scene's file; runs on a worker thread for async loads. Null on failure.
    virtual std::shared_ptr<const void> Parse(const std::string& name) = 0;
    /// Builds at most `budget` top-level objects of a parsed scene into `scene` (not yet
    /// loaded); returns the share built so far, 1 when complete.
    virtual float Build(const std::shared_ptr<const void>& parsed, Scene& scene, size_t& cursor,
                        int budget) = 0;
};

/// A scene load in progress; progress stops at 0.9 until allowSceneActivation is true.
class SceneLoadOperation final : public AsyncOperation {
public:
    /// When false the loaded scene waits, fully built, until it is set true.
    bool allowSceneActivation = true;
    /// The scene being loaded.
    const std::string& sceneName() const { return name_; }

private:
    friend class SceneManager;
    enum class Stage { Parsing, Building, Ready, Done };
    std::string name_;
    Stage stage_ = Stage::Parsing;
    std::future<std::shared_ptr<const void>> parsing_;
    std::shared_ptr<const void> parsed_;
    std::unique_ptr<Scene> scene_;
    size_t cursor_ = 0;
};

class SceneManager {
public:
    SceneManager();
    ~SceneManager();

    /// Sets who turns names into scenes.
    void SetLoader(SceneLoader* loader) { loader_ = loader; }
    SceneLoader* loader() const { return loader_; }
    /// With `deterministic`, async loads read their file on the main thread so that a run
    /// takes the same frames every time (headless runs and tests).
    void SetDeterministic(bool deterministic) { deterministic_ = deterministic; }

    /// Loads a scene, replacing the active one. Inside a frame the switch happens at the end of
    /// the frame; outside, at once. False (and a log line) when the scene cannot be read.
    bool LoadScene(std::string_view name);
    /// Starts loading a scene over the next frames.
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view name);

    /// The scene new objects go into.
    Scene& activeScene() { return *active_; }
    /// The scene of objects that survive loads.
    Scene& dontDestroyScene() { return *dontDestroy_; }
    /// The never-loaded scene that holds templates.
    Scene& templateScene() { return *templates_; }
    /// Both loaded scenes, the active one first.
    void GetLoadedScenes(std::vector<Scene*>& out);
    /// Moves a root object (and its tree) into another scene.
    void MoveGameObjectToScene(GameObject& object, Scene& scene);

    /// Raised after a scene became active and its objects awoke.
    Event<Scene&> sceneLoaded;

    /// Advances async loads and performs a pending switch; called by the frame loop.
    void ProcessPending(bool insideFrame);
    /// Destroys every scene's objects.
    void Shutdown();

private:
    void Activate(std::unique_ptr<Scene> scene);

    SceneLoader* loader_ = nullptr;
    bool deterministic_ = true;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> dontDestroy_;
    std::unique_ptr<Scene> templates_;
    std::vector<std::shared_ptr<SceneLoadOperation>> loads_;
    std::unique_ptr<Scene> pending_;
};

}  // namespace engine
