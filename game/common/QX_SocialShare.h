#pragma once
// Screenshot and share: TakeScreenshot shows the watermarks and hides the listed objects for
// the one frame it captures, previews the picture, opens the share panel and pauses the game;
// the panel's buttons share the picture ("Share.png" in the data folder) with the text, or the
// text alone.

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "engine/render/PixelImage.h"
#include "engine/ui/Image.h"

#include <filesystem>
#include <string>
#include <vector>

namespace game {

class QX_SocialShare final : public engine::Component {
    ORLO_COMPONENT(QX_SocialShare)
public:
    /// The last screenshot.
    engine::render::PixelImage screenshotTexture;
    std::filesystem::path screenshotPath;
    /// Previews the screenshot (optional).
    engine::Ref<engine::ui::Image> screenshotImage;
    /// Shown after the screenshot (optional).
    engine::Ref<engine::GameObject> shareUI;
    /// Shown only while the screenshot is taken.
    std::vector<engine::Ref<engine::GameObject>> shareWatermark;
    std::string screenshotName = "Share.png";
    std::string shareText;
    std::string shareSubject = "Join me on this game, it's awesome!";
    engine::AudioClipPtr cameraSound, buttonSound;
    /// Hidden while the screenshot is taken.
    std::vector<engine::Ref<engine::GameObject>> hideGameObjectsWhileScreenshot;
    bool isBannerShow = false;

    /// The preview sprite the screenshot is painted over.
    static constexpr const char* kPreviewSprite = "house_video_hp";

    void Start() override;

    /// Takes the screenshot (camera sound, watermarks on, listed objects off for that frame).
    void TakeScreenshot();
    /// Un-pauses and shares the picture with subject and text.
    void ShareScreenshotAndText();
    /// Writes the picture and shares subject and text only.
    void ShareText();

private:
    engine::Sequence Capture();
    bool WritePicture();

public:
    static constexpr auto Fields = engine::FieldList{
        engine::Field{"screenshotImage", &QX_SocialShare::screenshotImage},
        engine::Field{"shareUI", &QX_SocialShare::shareUI},
        engine::Field{"shareWatermark", &QX_SocialShare::shareWatermark},
        engine::Field{"screenshotName", &QX_SocialShare::screenshotName},
        engine::Field{"shareSubject", &QX_SocialShare::shareSubject},
        engine::Field{"cameraSound", &QX_SocialShare::cameraSound},
        engine::Field{"buttonSound", &QX_SocialShare::buttonSound},
        engine::Field{"hideGameObjectsWhileScreenshot", &QX_SocialShare::hideGameObjectsWhileScreenshot},
    };
};

}  // namespace game
