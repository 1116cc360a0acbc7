#pragma once
// The house video ad of the home menu in one of two layouts, HP (landscape) and SP (portrait):
// the clip from the cache plays with the advertised app's name and a title; a tap opens its
// store page, the close buttons hide it. Each video shows once per run.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/video/VideoPlayer.h"

namespace OrloSDK {

class MyVideoAD final : public engine::Component {
    ORLO_COMPONENT(MyVideoAD)
public:
    /// Seconds between choosing the video and showing its layout (game time).
    static constexpr float kShowDelaySeconds = 0.5f;

    engine::Ref<engine::ui::Button> HPAdBtn, CloseHPAdBtn;
    engine::Ref<engine::video::VideoPlayer> HPAdVideoPlayer;
    engine::Ref<engine::ui::Text> HPAdNameText, HPAdTitleText;
    engine::Ref<engine::ui::Button> SPAdBtn, CloseSPAdBtn;
    engine::Ref<engine::video::VideoPlayer> SPAdVideoPlayer;
    engine::Ref<engine::ui::Text> SPAdNameText, SPAdTitleText;

    void Awake() override;
    void OnDestroy() override;

    /// Chooses the next video and shows its layout half a second later (video house ads on).
    void ShowMyVideoAd();
    /// Hides both layouts.
    void HideMyVideoAd();
    /// Shows the HP layout (hides the SP one).
    void ShowHPAD();
    /// Shows the SP layout (hides the HP one).
    void ShowSPAD();
    /// Opens the store page of the video shown and hides it.
    void OnClickVideoAdBtn();

private:
    engine::GameObject* Layout(bool hp) const;
    engine::Subscription subs_[4];

public:
    static constexpr auto Fields = engine::FieldList{
        engine::Field{"HPAdBtn", &MyVideoAD::HPAdBtn},
        engine::Field{"CloseHPAdBtn", &MyVideoAD::CloseHPAdBtn},
        engine::Field{"HPAdVideoPlayer", &MyVideoAD::HPAdVideoPlayer},
        engine::Field{"HPAdNameText", &MyVideoAD::HPAdNameText},
        engine::Field{"HPAdTitleText", &MyVideoAD::HPAdTitleText},
        engine::Field{"SPAdBtn", &MyVideoAD::SPAdBtn},
        engine::Field{"CloseSPAdBtn", &MyVideoAD::CloseSPAdBtn},
        engine::Field{"SPAdVideoPlayer", &MyVideoAD::SPAdVideoPlayer},
        engine::Field{"SPAdNameText", &MyVideoAD::SPAdNameText},
        engine::Field{"SPAdTitleText", &MyVideoAD::SPAdTitleText},
    };
};

}  // namespace OrloSDK
