#pragma once
// The screen the game draws to: its size in pixels and a request to change its resolution,
// which the window carries out (a headless run has no window and keeps its size).

#include <functional>

namespace engine {

class Screen {
public:
    /// Width and height of the drawing area, pixels.
    static int width();
    static int height();

    /// Asks for a drawing area of `width` x `height` pixels, in fullscreen or in a window.
    /// Without a window the request is logged and nothing changes.
    static void SetResolution(int width, int height, bool fullscreen);
    /// The last resolution asked for (0 x 0 before any).
    static int requestedWidth();
    static int requestedHeight();

    /// Installs who carries out resolution requests (the window; null removes it).
    static void SetResolutionHandler(std::function<void(int width, int height, bool fullscreen)> handler);
    /// Forgets the requests and the handler. For tests.
    static void Reset();
};

}  // namespace engine
