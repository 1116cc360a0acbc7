// The review request: a ticket, then the flow; the desktop's review opens the store page at
// most once per run and not again within its quiet days.

#include "sdk/social/MyReview.h"

#include "sdk/SdkFixture.h"

#include "engine/core/Log.h"
#include "sdk/backends/StoreReview.h"

namespace sdktest {
namespace {

class ReviewTest : public SdkTest {};

TEST_F(ReviewTest, TwoPassedLevelsAskTwiceAndTheStorePageOpensOnce) {
    OrloSDK::MyReview& review = *Start().myReview();
    auto store = std::make_shared<OrloSDK::StoreReview>();
    OrloSDK::ReviewClient::Install(store);
    review.ShowReviewsUI();
    Run(0.1);
    review.ShowReviewsUI();
    Run(0.1);
    EXPECT_EQ(store->flowsLaunched(), 1);
    EXPECT_FALSE(review._playReviewInfo) << "the ticket is let go when the flow ends";

    auto nextRun = std::make_shared<OrloSDK::StoreReview>();
    OrloSDK::ReviewClient::Install(nextRun);
    review.ShowReviewsUI();
    Run(0.1);
    EXPECT_EQ(nextRun->flowsLaunched(), 0) << "quiet for three days";
    clock.Advance(std::chrono::hours(24 * 3 + 1));
    review.ShowReviewsUI();
    Run(0.1);
    EXPECT_EQ(nextRun->flowsLaunched(), 1);
    OrloSDK::ReviewClient::Install(nullptr);
}

}  // namespace
}  // namespace sdktest
