#pragma once
// The process-wide set of animator controllers, found by name. Animators name their controller
// in their "controller" field; the first lookup of a name reads <folder>/<name>.json (the app
// points the folder at content/animators) and keeps the result for the rest of the run, a
// failed read included (warned about once). Tests and tools may add controllers directly.
// Main thread only.

#include "engine/animation/AnimatorController.h"

#include <filesystem>
#include <memory>
#include <string_view>

namespace engine {

class AnimatorControllers {
public:
    /// Sets the folder controller files are read from; forgets controllers read from files.
    static void SetFolder(const std::filesystem::path& folder);
    /// The controller of that name, reading its file on first use; null when there is none.
    static std::shared_ptr<const AnimatorController> Find(std::string_view name);
    /// Adds (or replaces) a controller under its own name.
    static void Add(std::shared_ptr<const AnimatorController> controller);
    /// Reads every *.json of the folder now; returns how many controllers were read.
    static int LoadAll();
    /// Forgets every controller and the folder.
    static void Clear();
};

}  // namespace engine
