/*
 * Fills in a default text at Start when none was set, then hands title and text to the installed
 * ShareClient on a click, without a picture.
 */
#include "sdk/social/Share.h"

#include "engine/core/ComponentType.h"
#include "engine/core/Log.h"
#include "sdk/root/MyGameConfig.h"
#include "sdk/social/ShareClient.h"

namespace OrloSDK {

ORLO_DEFINE_COMPONENT(Share)

void Share::Start() {
    if (content.empty()) {
        content = "Hi, this shooting game is different.  Try Here » Google Play Download URL：" + MyGameConfig::StoreURL();
    }
}

void Share::OnClick() { CallShare(title, "", content); }

void Share::CallShare(const std::string& handline, const std::string& subject, const std::string& text) {
    engine::log::Info("share call start");
    // OnClick passes an empty subject, so its title is sent as the subject.
    ShareClient::Current().Share(subject.empty() ? handline : subject, text, {});
    engine::log::Info("share call end");
}

}  // namespace OrloSDK
