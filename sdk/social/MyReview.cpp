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
    // The frame's shared pointer keeps the answer alive while the wait looks at it.
    const Answer* answer = asked.get();
    if (!answer->done) co_await engine::WaitUntil([answer] { return answer->done; });
    if (!asked->ticket) co_return;
    _playReviewInfo = asked->ticket;
    auto flow = std::make_shared<bool>(false);
    reviewManager.LaunchReviewFlow(*_playReviewInfo, [flow] { *flow = true; });
    const bool* ended = flow.get();
    if (!*ended) co_await engine::WaitUntil([ended] { return *ended; });
    _playReviewInfo.reset();
}

}  // namespace OrloSDK
