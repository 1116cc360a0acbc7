/*
 * Opens an SDL window with an OpenGL context and passes its events on. Create tries two context
 * kinds and keeps the first that yields a window, a context and all needed GL functions. Later
 * size changes from events, fullscreen switches and resolution requests meet in UpdateSize, which
 * informs the UI layout, the input code and the resized listeners. PumpEvents drains the event
 * queue and reports whether to go on.
 */
#include "engine/render/Window.h"

#include "engine/platform/Screen.h"

#include "engine/core/Log.h"
#include "engine/platform/Input.h"
#include "engine/render/GlApi.h"
#include "engine/ui/Layout.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

namespace engine::render {

namespace {

// The same mask is used to start and to quit, because SDL counts users per subsystem and the two
// have to balance.
constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS;

// A variable that exists but is empty counts as not set.
bool EnvSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

struct ContextKind {
    int profile;
    int major;
    int minor;
    bool es;
    const char* label;
};

// Create picks entries by index, so desktop GL has to stay at 0 and ES at 1.
constexpr ContextKind kKinds[] = {
    {SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, false, "OpenGL 3.3 core"},
    {SDL_GL_CONTEXT_PROFILE_ES, 3, 0, true, "OpenGL ES 3.0"},
};

}  // namespace

// An explicitly chosen video driver counts as available without a display server, since it may not
// need one.
bool Window::DisplayAvailable() {
    if (EnvSet("SDL_VIDEODRIVER")) return true;
    return EnvSet("DISPLAY") || EnvSet("WAYLAND_DISPLAY");
}

std::unique_ptr<Window> Window::Create(const WindowOptions& requested) {
    WindowOptions o = requested;
    o.width = std::clamp(o.width, 64, 16384);
    o.height = std::clamp(o.height, 64, 16384);
    // Has to come before the subsystem starts, because that is when SDL picks its driver. A driver
    // named in the environment takes precedence.
    if (o.offscreen && !EnvSet("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(kSubsystems) != 0) {
        log::Error("window: the video system could not start: {}", SDL_GetError());
        return nullptr;
    }

    std::unique_ptr<Window> w(new Window());
    w->options_ = o;
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.offscreen) flags |= SDL_WINDOW_HIDDEN;
    else if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (o.fullscreen && !o.offscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;

    // The preferred kind goes first and the other is the fallback.
    const ContextKind order[2] = {kKinds[o.preferEs ? 1 : 0], kKinds[o.preferEs ? 0 : 1]};
    for (const ContextKind& kind : order) {
        // These attributes are global in SDL and apply to windows created afterwards, so each
        // attempt clears the previous ones and makes a new window.
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, kind.profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, kind.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kind.minor);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        SDL_Window* sw = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          o.width, o.height, flags);
        if (!sw) {
            log::Warn("window: no {} window: {}", kind.label, SDL_GetError());
            continue;
        }
        SDL_GLContext ctx = SDL_GL_CreateContext(sw);
        if (!ctx) {
            log::Warn("window: no {} context: {}", kind.label, SDL_GetError());
            SDL_DestroyWindow(sw);
            continue;
        }
        const char* missing = nullptr;
        // Function lookup relies on the context being current, which SDL_GL_CreateContext has just
        // made it. On failure the context goes before its window, and the next kind is tried.
        if (!LoadGlFunctions(&SDL_GL_GetProcAddress, &missing)) {
            log::Warn("window: the {} context lacks {}", kind.label, missing ? missing : "a function");
            SDL_GL_DeleteContext(ctx);
            SDL_DestroyWindow(sw);
            continue;
        }
        w->window_ = sw;
        w->context_ = ctx;
        w->isEs_ = kind.es;
        break;
    }
    if (!w->window_) {
        log::Error("window: no OpenGL 3.3 core or ES 3.0 context could be created");
        // window_ is still null here, so the destructor skips its own quit and the subsystems are
        // released once.
        SDL_QuitSubSystem(kSubsystems);
        return nullptr;
    }

    const auto text = [](GLenum name) {
        const GLubyte* s = gl().GetString(name);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    w->glVersion_ = text(glc::kVersion);
    w->glRenderer_ = text(glc::kRenderer);
    // Offscreen windows do not wait for a display refresh.
    SDL_GL_SetSwapInterval(o.vsync && !o.offscreen ? 1 : 0);
    w->fullscreen_ = o.fullscreen && !o.offscreen;
    w->UpdateSize();
    log::Info("window: {} x {} pixels{}, {} on {}", w->pixelWidth_, w->pixelHeight_,
              o.offscreen ? " (offscreen)" : "", w->glVersion_, w->glRenderer_);
    // The callback holds a bare pointer to the window, which is why the destructor clears the
    // handler first.
    Screen::SetResolutionHandler([window = w.get()](int width, int height, bool fullscreen) {
        window->SetResolution(width, height, fullscreen);
    });
    return w;
}

void Window::SetResolution(int width, int height, bool fullscreen) {
    // Desktop fullscreen keeps the display's own mode; the size applies to the window.
    if (!fullscreen) SetFullscreen(false);
    SDL_SetWindowSize(window_, std::clamp(width, 64, 16384), std::clamp(height, 64, 16384));
    if (fullscreen) SetFullscreen(true);
    // SetFullscreen returns early when the mode does not change, so the new size has to be picked
    // up here as well.
    UpdateSize();
}

// Input devices are closed while their SDL subsystem still runs, and the context is deleted before
// the window it belongs to.
Window::~Window() {
    Screen::SetResolutionHandler(nullptr);
    Input::CloseDevices();
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    UnloadGlFunctions();
    if (window_) SDL_DestroyWindow(window_);
    if (window_) SDL_QuitSubSystem(kSubsystems);
}

// Tracks two sizes: drawable pixels and window units, which differ on high-density displays, such
// as 1600 pixels for 800 units. When SDL reports no drawable size the requested one is used, and
// missing window units fall back to the pixel size.
void Window::UpdateSize() {
    int w = 0, h = 0, uw = 0, uh = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    SDL_GetWindowSize(window_, &uw, &uh);
    if (w <= 0 || h <= 0) {
        w = options_.width;
        h = options_.height;
    }
    if (uw <= 0 || uh <= 0) {
        uw = w;
        uh = h;
    }
    // Compared before the fields are overwritten. SDL can send two size events for one resize; the
    // second finds equal values and raises nothing. Listeners run last, when the layout and input
    // already know the new size.
    const bool changed = w != pixelWidth_ || h != pixelHeight_;
    pixelWidth_ = w;
    pixelHeight_ = h;
    ui::SetScreenSize(w, h);
    Input::SetWindowSize(Vec2(float(uw), float(uh)), Vec2(float(w), float(h)));
    if (changed) resized.Raise(w, h);
}

// Handles everything queued, even after a quit request. quit_ is not reset here, so later calls
// return false too.
bool Window::PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                quit_ = true;
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED:
                        UpdateSize();
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        focusChanged.Raise(true);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        focusChanged.Raise(false);
                        break;
                    case SDL_WINDOWEVENT_CLOSE:
                        quit_ = true;
                        break;
                    default:
                        break;
                }
                break;
            case SDL_KEYDOWN:
                // Key repeats are ignored, or holding F11 would keep flipping the mode. The key
                // still goes on to Input.
                if (e.key.keysym.scancode == SDL_SCANCODE_F11 && !e.key.repeat) SetFullscreen(!fullscreen_);
                Input::HandleEvent(e);
                break;
            default:
                Input::HandleEvent(e);
                break;
        }
    }
    return !quit_;
}

void Window::Present() { SDL_GL_SwapWindow(window_); }

void Window::SetFullscreen(bool fullscreen) {
    if (options_.offscreen || fullscreen == fullscreen_) return;
    // fullscreen_ changes only after SDL has accepted the switch, so a failed attempt leaves it
    // matching the window and can be tried again.
    if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        log::Warn("window: fullscreen switch failed: {}", SDL_GetError());
        return;
    }
    fullscreen_ = fullscreen;
    UpdateSize();
}

}  // namespace engine::render
