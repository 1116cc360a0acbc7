#pragma once
// Review on the desktop: the flow opens the app's store page, where reviews are written. Like a
// phone's review service it keeps a quota: one flow per run and none within `kQuietDays` of the
// last one (saved in the preference store as "StoreReviewLastShown").

#include "sdk/social/ReviewClient.h"

#include <chrono>

namespace OrloSDK {

class StoreReview final : public ReviewClient {
public:
    static constexpr const char* kLastShownKey = "StoreReviewLastShown";
    /// Days between two flows.
    static constexpr int kQuietDays = 3;

    void RequestReviewFlow(std::function<void(std::optional<ReviewTicket>)> done) override;
    void LaunchReviewFlow(const ReviewTicket& ticket, std::function<void()> done) override;

    /// Flows launched in this run.
    int flowsLaunched() const { return launched_; }

private:
    bool shownThisRun_ = false;
    int launched_ = 0;
    int tickets_ = 0;
};

}  // namespace OrloSDK
