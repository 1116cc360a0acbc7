#pragma once
// Sharing on the desktop: the subject and text go to the clipboard as one text, the picture
// is opened with the desktop's opener (an argument vector, never a shell). Headless runs log
// both instead.

#include "sdk/social/ShareClient.h"

namespace OrloSDK {

class DesktopShare final : public ShareClient {
public:
    void Share(const std::string& subject, const std::string& text, const std::filesystem::path& image) override;
    /// Shares made by this backend.
    int shares() const { return shares_; }

private:
    int shares_ = 0;
};

}  // namespace OrloSDK
