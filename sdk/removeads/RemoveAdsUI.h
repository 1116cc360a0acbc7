#pragma once
// The removal panel: the offer view (the three levels, the current one in green, and the
// watch button) and the running view (the time left of the removal in force).

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <string>

namespace OrloSDK {

class RemoveAdsUI final : public engine::Component {
    ORLO_COMPONENT(RemoveAdsUI)
public:
    engine::Ref<engine::GameObject> removeAdsPanel;  ///< The offer view.
    engine::Ref<engine::ui::Text> removeAdsTimeAText, removeAdsTimeBText, removeAdsTimeCText;
    engine::Ref<engine::ui::Image> pointA, pointB, pointC;
    engine::Ref<engine::GameObject> removedAdsPanel;  ///< The running-removal view.
    engine::Ref<engine::ui::Text> removedAdsLeftTimeText;
    engine::Ref<engine::ui::Button> watchBtn, closeBtn, okBtn;
    /// The formatted time left.
    std::string removeAdsTimeLeftString;
    /// Seconds left of the removal in force.
    int removeAdsLeftTimeSeconds = 0;

    void OnEnable() override;
    void OnDisable() override;

    /// Level 1, 2 or 3 in green, the other two grey; any other value changes nothing.
    void UpdateRemoveAdsLevelShow(int level);
    /// Starts the countdown from `leftTimeSeconds`.
    void UpdateRemovedAdsLeftTimeShow(int leftTimeSeconds);
    /// Shows the running view (true) or the offer view.
    void ShowRunningView(bool running);

    /// "mm:ss" of the countdown: 299 -> "04:59", 605 -> "10:05".
    static std::string FormatLeftTime(int seconds);

private:
    engine::Sequence IEStartUpdateRemoveAdsLeftTimeShow();
    void OnWatch();
    void OnClose();
    void OnOk();

    engine::Subscription watchSub_, closeSub_, okSub_;

public:
    static constexpr auto Fields = engine::FieldList{
        engine::Field{"removeAdsPanel", &RemoveAdsUI::removeAdsPanel},
        engine::Field{"removeAdsTimeAText", &RemoveAdsUI::removeAdsTimeAText},
        engine::Field{"removeAdsTimeBText", &RemoveAdsUI::removeAdsTimeBText},
        engine::Field{"removeAdsTimeCText", &RemoveAdsUI::removeAdsTimeCText},
        engine::Field{"pointA", &RemoveAdsUI::pointA},
        engine::Field{"pointB", &RemoveAdsUI::pointB},
        engine::Field{"pointC", &RemoveAdsUI::pointC},
        engine::Field{"removedAdsPanel", &RemoveAdsUI::removedAdsPanel},
        engine::Field{"removedAdsLeftTimeText", &RemoveAdsUI::removedAdsLeftTimeText},
        engine::Field{"watchBtn", &RemoveAdsUI::watchBtn},
        engine::Field{"closeBtn", &RemoveAdsUI::closeBtn},
        engine::Field{"okBtn", &RemoveAdsUI::okBtn},
    };
};

}  // namespace OrloSDK
