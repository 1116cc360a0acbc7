#pragma once
// Asks the platform's review service for its rating dialog; called every time a level is
// passed, the service itself limits how often anything shows.

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"
#include "sdk/social/ReviewClient.h"

#include <optional>

namespace OrloSDK {

class MyReview final : public engine::Component {
    ORLO_COMPONENT(MyReview)
public:
    /// Starts one review request: a ticket, then the flow with it.
    void ShowReviewsUI();

    /// The ticket held between the two steps of a request.
    std::optional<ReviewTicket> _playReviewInfo;

private:
    engine::Sequence RequestReview();
};

}  // namespace OrloSDK
