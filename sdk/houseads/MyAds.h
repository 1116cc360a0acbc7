#pragma once
// The publisher's own house ads. Remote configuration switches each kind (icon, video) on and
// gives the address of its configuration file; those four settings live here. Downloading and
// showing the house ads is not part of this build yet: a kind that is switched on is logged
// and nothing is downloaded.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

#include <string>

namespace OrloSDK {

class MyAds final : public engine::Component {
    ORLO_COMPONENT(MyAds)
public:

    /// Icon house ads switched on (remote "showIconAd").
    bool showIconAd = false;
    /// Video house ads switched on (remote "showVideoAd").
    bool showVideoAd = false;
    /// Address of the icon configuration file (remote "iconAdConfigURL").
    std::string iconAdConfigURL;
    /// Address of the video configuration file (remote "videoAdConfigURL").
    std::string videoAdConfigURL;

    /// Asks for the icon configuration file when its address is not "".
    void DownloadIconAdConfigTxt();
    /// Asks for the video configuration file when its address is not "".
    void DownloadVideoAdConfigTxt();

public:
    static constexpr auto Fields = engine::FieldList{
        engine::Field{"showIconAd", &MyAds::showIconAd},
        engine::Field{"showVideoAd", &MyAds::showVideoAd},
        engine::Field{"iconAdConfigURL", &MyAds::iconAdConfigURL},
        engine::Field{"videoAdConfigURL", &MyAds::videoAdConfigURL},
    };
};

}  // namespace OrloSDK
