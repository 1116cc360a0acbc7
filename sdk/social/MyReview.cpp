#include "sdk/social/MyReview.h"

#include "engine/core/ComponentType.h"

#include <memory>

namespace OrloSDK {

ORLO_DEFINE_COMPONENT(MyReview)

void MyReview::ShowReviewsUI() { StartSequence("RequestReview", RequestReview()); }

engine::Sequence MyReview::RequestReview() {
    // The answers may come after this sequence is gone; they write to state they share with it.
    struct Answer {
        bool done = false;
        std::optional<ReviewTicket> ticket;
    };
    ReviewClient& reviewManager = ReviewClient::Current();
    auto asked = std::make_shared<Answer>();
    reviewManager.RequestReviewFlow([asked](std::optional<ReviewTicket> t) {
        asked->ticket = std::move(t);
        asked->done = true;
    });
    if (!asked->done) co_await engine::WaitUntil([asked] { return asked->done; });
    if (!asked->ticket) co_return;
    _playReviewInfo = asked->ticket;
    auto flow = std::make_shared<bool>(false);
    reviewManager.LaunchReviewFlow(*_playReviewInfo, [flow] { *flow = true; });
    if (!*flow) co_await engine::WaitUntil([flow] { return *flow; });
    _playReviewInfo.reset();
}

}  // namespace OrloSDK
