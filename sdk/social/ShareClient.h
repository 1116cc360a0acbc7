#pragma once
// The platform's share sheet: hands a subject, a text and, when given, a picture file to the
// apps that take them. The desktop's backend puts the text on the clipboard and opens the
// picture with the desktop's opener.

#include <filesystem>
#include <memory>
#include <string>

namespace OrloSDK {

class ShareClient {
public:
    virtual ~ShareClient() = default;
    /// Shares `text` (and `subject`), with the picture at `image` unless it is empty.
    virtual void Share(const std::string& subject, const std::string& text, const std::filesystem::path& image) = 0;

    /// The installed share sheet (the desktop's unless a test installed another).
    static ShareClient& Current();
    /// Installs a share sheet; null restores the desktop's.
    static void Install(std::shared_ptr<ShareClient> client);

    /// Writes the last drawn frame as PNG to `file` (atomically); false (logged) in a run that
    /// draws nothing or when the file cannot be written.
    static bool CaptureScreen(const std::filesystem::path& file);
};

}  // namespace OrloSDK
