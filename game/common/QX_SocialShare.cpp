/*
 * Captures the drawn frame into memory first and writes it to disk only when a share button is
 * pressed. Capture fills screenshotTexture and leaves the game paused with the panel open; both
 * share methods then go through WritePicture before they call the share client. The share text is
 * put together once in Start, so a later change of shareSubject does not reach it.
 */
#include "game/common/QX_SocialShare.h"

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Stores.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteAtlas.h"
#include "framework/player/PauseUtility.h"
#include "game/frontend/SoundManager.h"
#include "game/state/GameData.h"
#include "sdk/root/BuildConfig.h"
#include "sdk/social/ShareClient.h"

namespace game {

ORLO_DEFINE_COMPONENT(QX_SocialShare)

namespace {

void SetAll(const std::vector<engine::Ref<engine::GameObject>>& objects, bool active) {
    for (const auto& o : objects) {
        if (o) o->SetActive(active);
    }
}

void PlaySound(const engine::AudioClipPtr& clip) {
    if (SoundManager* s = SoundManager::Instance(); s && clip) s->Play2DSound(clip, GameData::SoundVolume, 0.0f);
}

}  // namespace

void QX_SocialShare::Start() {
    shareText = shareSubject + " https://play.google.com/store/apps/details?id=" + OrloSDK::BuildConfig::Current().appId;
    SetAll(shareWatermark, false);
}

void QX_SocialShare::TakeScreenshot() {
    PlaySound(cameraSound);
    StartSequence("Capture", Capture());
}

engine::Sequence QX_SocialShare::Capture() {
    SetAll(shareWatermark, true);
    SetAll(hideGameObjectsWhileScreenshot, false);
    co_await engine::EndOfFrame();
    // Emptied first, so that without an active renderer the previous picture is not previewed or
    // shared as the new one.
    screenshotTexture = {};
    if (engine::render::Renderer* r = engine::render::Renderer::Active()) r->ReadPixels(screenshotTexture);
    if (screenshotTexture.empty()) engine::log::Warn("screenshot: nothing is drawn in this run");
    // Opened only after the pixels are read, which keeps the panel out of the picture.
    if (shareUI) shareUI->SetActive(true);
    if (engine::ui::Image* preview = screenshotImage.Get(); preview && !screenshotTexture.empty()) {
        if (engine::render::SpriteAtlas::Main().WritePixels(kPreviewSprite, screenshotTexture)) preview->sprite = kPreviewSprite;
    }
    SetAll(shareWatermark, false);
    SetAll(hideGameObjectsWhileScreenshot, true);
    framework::PauseUtility::Pause(true);
}

bool QX_SocialShare::WritePicture() {
    if (screenshotTexture.empty()) {
        engine::log::Warn("share: no screenshot was taken; nothing to write");
        return false;
    }
    // The name stays a plain file name inside the data folder.
    const std::filesystem::path name = std::filesystem::path(screenshotName).filename();
    // Only the last path component is kept: "shots/a.png" becomes "a.png", while "shots/" leaves
    // an empty name and falls back to "Share.png".
    screenshotPath = engine::platform::Stores::Folder() / (name.empty() ? std::filesystem::path("Share.png") : name);
    return engine::render::WritePng(screenshotTexture, screenshotPath);
}

void QX_SocialShare::ShareScreenshotAndText() {
    PlaySound(buttonSound);
    framework::PauseUtility::Pause(false);
    const bool written = WritePicture();
    // WritePicture sets screenshotPath before it knows whether the write succeeds, so its result,
    // not the path, decides whether a picture is attached.
    OrloSDK::ShareClient::Current().Share(shareSubject, shareText, written ? screenshotPath : std::filesystem::path());
}

void QX_SocialShare::ShareText() {
    PlaySound(buttonSound);
    WritePicture();
    OrloSDK::ShareClient::Current().Share(shareSubject, shareText, {});
}

}  // namespace game
