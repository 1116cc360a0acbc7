#pragma once
// The game window and its OpenGL context. A desktop 3.3 core context is tried first, then an
// OpenGL ES 3.0 one; the renderer uses only what both share. With `offscreen` the window is
// never shown and, when no video driver is chosen by the environment, SDL's "offscreen" driver
// renders with no display at all (Mesa's software rasteriser).
//
// PumpEvents() reads the window system's events once per frame: it handles closing,
// resizing and F11 (fullscreen) itself and queues the rest for engine::Input.

#include "engine/core/Event.h"
#include "engine/core/Math.h"

#include <memory>
#include <string>

struct SDL_Window;

namespace engine::render {

struct WindowOptions {
    int width = 1280;            ///< Client width in pixels. [Limit: 64..16384]
    int height = 720;            ///< Client height in pixels. [Limit: 64..16384]
    bool fullscreen = false;     ///< Start in desktop fullscreen.
    bool offscreen = false;      ///< Hidden window; no display needed (screenshots, tests, benchmarks).
    bool vsync = true;           ///< Wait for the display's refresh in Present (ignored offscreen).
    bool resizable = true;
    bool preferEs = false;       ///< Try OpenGL ES 3.0 before desktop 3.3 core (as on phones).
    std::string title = "Orlo Shooter";
};

class Window {
public:
    /// Opens the window and its GL context and loads the GL functions. Null (logged) when
    /// neither context kind can be created.
    static std::unique_ptr<Window> Create(const WindowOptions& options);
    /// True when some video driver can open here: a display, or SDL_VIDEODRIVER set.
    static bool DisplayAvailable();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Reads pending window-system events; returns false once the window was asked to close.
    bool PumpEvents();
    /// Shows the frame drawn since the last Present.
    void Present();

    /// Size of the drawing area in pixels.
    int pixelWidth() const { return pixelWidth_; }
    int pixelHeight() const { return pixelHeight_; }
    /// True when the context is OpenGL ES rather than desktop core.
    bool isEs() const { return isEs_; }
    /// "OpenGL 4.5 (Core Profile) Mesa ..." and the renderer's name, for log lines.
    const std::string& glVersion() const { return glVersion_; }
    const std::string& glRenderer() const { return glRenderer_; }
    bool offscreen() const { return options_.offscreen; }

    /// Switches between windowed and desktop fullscreen.
    void SetFullscreen(bool fullscreen);
    /// Sizes the window's drawing area to `width` x `height` pixels, then goes fullscreen or
    /// windowed (engine::Screen::SetResolution comes here).
    void SetResolution(int width, int height, bool fullscreen);
    bool fullscreen() const { return fullscreen_; }
    /// True once the window was closed by the user or the system.
    bool quitRequested() const { return quit_; }
    /// Raised with the new pixel size after the drawing area changed size.
    Event<int, int> resized;
    /// Raised when the window gains (true) or loses (false) keyboard focus.
    Event<bool> focusChanged;

private:
    Window() = default;
    void UpdateSize();

    WindowOptions options_;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    int pixelWidth_ = 0;
    int pixelHeight_ = 0;
    bool isEs_ = false;
    bool fullscreen_ = false;
    bool quit_ = false;
    std::string glVersion_;
    std::string glRenderer_;
};

}  // namespace engine::render
