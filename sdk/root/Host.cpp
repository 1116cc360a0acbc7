/*
 * Holds the pointer to the registered host and falls back to a built-in neutral one, so callers of
 * Current() need no null check.
 */
#include "sdk/root/Host.h"

#include <atomic>

namespace OrloSDK {

namespace {

class NeutralHost final : public Host {
public:
    std::string RwdPlacementName() const override { return {}; }
    void SetRwdPlacementName(std::string_view) const override {}
    bool HasAdsRemoved() const override { return false; }
};

const NeutralHost kNeutral;
std::atomic<const Host*> g_host{nullptr};

}  // namespace

const Host& Host::Current() {
    // Loaded once, so the test and the dereference use the same pointer.
    const Host* h = g_host.load();
    return h ? *h : kNeutral;
}

void Host::Register(const Host* host) { g_host.store(host); }

}  // namespace OrloSDK
