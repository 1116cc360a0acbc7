#pragma once
// Runs the web requests of the world: a libcurl multi handle advanced once per frame, at the
// start of the frame (the Input phase), without blocking. It is a per-world service, created
// on the first request and gone with the world; WebRequest::Send() finds it by itself.
// Requests still running when it goes end as Cancelled.

#include "engine/core/World.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class WebRequest;

class WebRequests : public WorldService<WebRequests> {
    // Made only by the world (World::AddService, or T::Get()): it owns its subsystems.
    friend class World;
    /// Joins the current world's frame loop.
    WebRequests();

public:
    /// Cancels every running request.
    ~WebRequests();
    WebRequests(const WebRequests&) = delete;
    WebRequests& operator=(const WebRequests&) = delete;


    /// Moves every running transfer on as far as it can go without waiting, and marks the
    /// finished requests done. The frame loop calls it once per frame.
    void Pump();
    /// Number of requests still running.
    size_t activeCount() const { return active_.size(); }

    struct State;  // libcurl state, defined in the .cpp

private:
    friend class WebRequest;

    // Takes a prepared request into the multi handle; false when libcurl refused it.
    bool Add(WebRequest& request);
    // Takes a request out (finished, aborted or dropped).
    void Remove(WebRequest& request);

    std::unique_ptr<State> state_;
    std::vector<WebRequest*> active_;
    World* world_ = nullptr;
    uint64_t hookId_ = 0;
};

}  // namespace engine
