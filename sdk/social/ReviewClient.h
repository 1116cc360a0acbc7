#pragma once
// The platform's in-app review service: ask for a review ticket, then launch the review flow
// with it. Both answer through a callback on the main thread; the service decides by itself
// how often it really shows anything.

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace OrloSDK {

/// What the service hands out for one review flow.
struct ReviewTicket {
    std::string id;
};

class ReviewClient {
public:
    virtual ~ReviewClient() = default;
    /// Asks for a ticket; the callback gets one, or nothing when the service declines (quota).
    virtual void RequestReviewFlow(std::function<void(std::optional<ReviewTicket>)> done) = 0;
    /// Runs the flow of a ticket; the callback runs when it has ended.
    virtual void LaunchReviewFlow(const ReviewTicket& ticket, std::function<void()> done) = 0;

    /// The installed service (the store-page review unless a test installed another).
    static ReviewClient& Current();
    /// Installs a service; null restores the store-page review.
    static void Install(std::shared_ptr<ReviewClient> client);
};

}  // namespace OrloSDK
