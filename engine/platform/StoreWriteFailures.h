#pragma once
// Who hears of a store write that did not reach the disk. The stores log each failure and keep
// what the disk holds; the listener (the game's install step sets one) tells the player.

#include <filesystem>
#include <functional>

namespace engine::platform {

/// The process-wide listener for failed store writes.
class StoreWriteFailures {
public:
    using Listener = std::function<void(const std::filesystem::path& file)>;

    /// Installs the listener (empty to remove it). Called by an install step, undone at uninstall.
    static void SetListener(Listener listener);
    /// Called by a store when a write of `file` failed; passes it on to the listener, if any.
    static void Report(const std::filesystem::path& file);
};

}  // namespace engine::platform
