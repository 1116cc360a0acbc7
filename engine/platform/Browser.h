#pragma once
// Opens web pages in the desktop's browser (store pages, privacy and terms pages, links in
// text). Only http and https addresses are opened; the address goes to xdg-open as one
// argument, never through a shell. Headless runs log the address instead.

#include <filesystem>
#include <string_view>

namespace engine {

class Browser {
public:
    /// Opens an http or https address without waiting for the browser; any other address is
    /// refused with a warning. In headless runs logs "open in browser: <address>" instead.
    /// True when the address was handed over (or logged).
    static bool OpenURL(std::string_view url);

    /// Opens a file of this machine (a shared picture) with the desktop's opener: the absolute
    /// path of an existing regular file goes to xdg-open as one argument. Headless runs log it.
    /// True when the file was handed over (or logged).
    static bool OpenFile(const std::filesystem::path& file);
    /// Puts a text on the desktop's clipboard (needs a window run; headless runs log it). True
    /// when the clipboard took it (or it was logged).
    static bool CopyToClipboard(std::string_view text);

    /// Headless runs log addresses instead of opening them. Set at start-up.
    static void SetHeadless(bool headless);
    /// True when addresses are logged instead of opened.
    static bool headless();
};

}  // namespace engine
