/*
 * Drives the running transfers on one libcurl multi handle, a step per frame. Add puts a request's
 * easy handle into the multi handle and its pointer into active_, Remove undoes both, and Pump
 * steps the transfers, completes the finished ones and refreshes the progress of the rest. The
 * requests belong to their callers, so one that is dropped must take itself out through Remove.
 */
#include "engine/platform/WebRequests.h"

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/WebTransfer.h"

#include <algorithm>

namespace engine {

struct WebRequests::State {
    CURLM* multi = nullptr;
};

WebRequests::WebRequests() : world_(&World::Current()) {
    detail::EnsureCurlReady();
    state_ = std::make_unique<State>();
    state_->multi = curl_multi_init();
    // The service still stands without a multi handle: Add returns false, and Send ends the
    // request as ConnectionError.
    if (state_->multi == nullptr) log::Error("web requests: libcurl could not start; every request will fail");
    active_.reserve(16);
    hookId_ = world_->AddHook(FramePhase::Input, [this] { Pump(); }, "web requests");
}

WebRequests::~WebRequests() {
    // Requests outlive the world only by mistake or at shutdown; they end as cancelled.
    while (!active_.empty()) {
        WebRequest& request = *active_.back();
        // Also shrinks active_, which is what lets this loop end.
        Remove(request);
        request.transfer_.reset();
        request.Finish(WebResult::Cancelled, "the world's web requests shut down");
    }
    // Services go while their world still stands.
    world_->RemoveHook(hookId_);
    if (state_->multi != nullptr) curl_multi_cleanup(state_->multi);
}


bool WebRequests::Add(WebRequest& request) {
    if (state_->multi == nullptr || !request.transfer_ || !request.transfer_->easy) return false;
    const CURLMcode code = curl_multi_add_handle(state_->multi, request.transfer_->easy.get());
    if (code != CURLM_OK) {
        log::Error("web requests: cannot start a transfer: {}", curl_multi_strerror(code));
        return false;
    }
    active_.push_back(&request);
    request.manager_ = this;
    return true;
}

// A request that is not listed is left alone. The transfer itself is kept, because
// CompleteTransfer still reads the status and error from it.
void WebRequests::Remove(WebRequest& request) {
    const auto it = std::find(active_.begin(), active_.end(), &request);
    if (it == active_.end()) return;
    active_.erase(it);
    if (request.transfer_ && request.transfer_->easy) {
        curl_multi_remove_handle(state_->multi, request.transfer_->easy.get());
    }
    request.manager_ = nullptr;
}

void WebRequests::Pump() {
    if (active_.empty() || state_->multi == nullptr) return;
    int running = 0;
    const CURLMcode code = curl_multi_perform(state_->multi, &running);
    if (code != CURLM_OK) log::Error("web requests: transfer step failed: {}", curl_multi_strerror(code));

    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(state_->multi, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        // The message dies with its handle's removal: copy what is needed first.
        CURL* easy = message->easy_handle;
        const CURLcode result = message->data.result;
        void* owner = nullptr;
        // ConfigureEasy stored the owning request as the handle's private pointer.
        curl_easy_getinfo(easy, CURLINFO_PRIVATE, &owner);
        auto* request = static_cast<WebRequest*>(owner);
        if (!QX_ASSERT(request != nullptr, "a finished transfer has no request")) {
            curl_multi_remove_handle(state_->multi, easy);
            continue;
        }
        // Must come before CompleteTransfer, which frees the easy handle. It also takes the
        // request out of active_, so the progress loop below does not touch it.
        Remove(*request);
        request->CompleteTransfer(result);
    }
    for (WebRequest* request : active_) request->UpdateProgress();
}

}  // namespace engine
