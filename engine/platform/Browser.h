#pragma once
// Opens web pages in the desktop's browser (store pages, privacy and terms pages, links in
// text). Only http and https addresses are opened; the address goes to xdg-open as one
// argument, never through a shell. Headless runs log the address instead.

#include <string_view>

namespace engine {

class Browser {
public:
    /// Opens an http or https address without waiting for the browser; any other address is
    /// refused with a warning. In headless runs logs "open in browser: <address>" instead.
    /// True when the address was handed over (or logged).
    static bool OpenURL(std::string_view url);

    /// Headless runs log addresses instead of opening them. Set at start-up.
    static void SetHeadless(bool headless);
    /// True when addresses are logged instead of opened.
    static bool headless();
};

}  // namespace engine
