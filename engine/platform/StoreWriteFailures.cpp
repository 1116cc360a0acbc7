/*
 * Holds one process-wide callback and hands it the path of a failed write.
 */
#include "engine/platform/StoreWriteFailures.h"

#include <utility>

namespace engine::platform {

namespace {

// Built on first use, so initialisation order across files does not matter.
StoreWriteFailures::Listener& Installed() {
    static StoreWriteFailures::Listener listener;
    return listener;
}

}  // namespace

void StoreWriteFailures::SetListener(Listener listener) { Installed() = std::move(listener); }

void StoreWriteFailures::Report(const std::filesystem::path& file) {
    if (const Listener& listener = Installed()) listener(file);
}

}  // namespace engine::platform
