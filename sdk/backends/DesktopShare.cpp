/*
 * Hands shared text to the clipboard and the picture to the desktop, saves the renderer's pixels
 * as a PNG, and chooses between an installed share client and this desktop one.
 */
#include "sdk/backends/DesktopShare.h"

#include "engine/core/Log.h"
#include "engine/platform/Browser.h"
#include "engine/render/PixelImage.h"
#include "engine/render/Renderer.h"

namespace OrloSDK {

namespace {

std::shared_ptr<ShareClient>& Installed() {
    static std::shared_ptr<ShareClient> client;
    return client;
}

}  // namespace

void DesktopShare::Share(const std::string& subject, const std::string& text, const std::filesystem::path& image) {
    ++shares_;
    // Subject "Hi" and text "Look" become two lines; with no subject the text stands alone,
    // without a blank first line.
    const std::string all = subject.empty() ? text : subject + "\n" + text;
    engine::Browser::CopyToClipboard(all);
    if (!image.empty()) engine::Browser::OpenFile(image);
}

ShareClient& ShareClient::Current() {
    static DesktopShare fallback;
    ShareClient* c = Installed().get();
    return c ? *c : fallback;
}

void ShareClient::Install(std::shared_ptr<ShareClient> client) { Installed() = std::move(client); }

bool ShareClient::CaptureScreen(const std::filesystem::path& file) {
    engine::render::Renderer* renderer = engine::render::Renderer::Active();
    engine::render::PixelImage image;
    // The order matters: the renderer is tested before it is read, and the image is looked at only
    // after a successful read. Any failure returns before the file is written.
    if (!renderer || !renderer->ReadPixels(image) || image.empty()) {
        engine::log::Warn("screen capture: nothing is drawn in this run; no picture for {}", file.filename().string());
        return false;
    }
    return engine::render::WritePng(image, file);
}

}  // namespace OrloSDK
