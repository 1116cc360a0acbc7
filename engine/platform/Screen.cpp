/*
 * Remembers the last valid resolution request and forwards it to an installed handler. The
 * reported size comes from the ui layout instead, so it can differ from the request.
 */
#include "engine/platform/Screen.h"

#include "engine/core/Log.h"
#include "engine/ui/Layout.h"

#include <utility>

namespace engine {

namespace {

struct State {
    std::function<void(int, int, bool)> handler;
    int width = 0;
    int height = 0;
};

// Built on the first call, so static initializers in other files can already use it.
State& S() {
    static State s;
    return s;
}

}  // namespace

// The cast drops any fraction: 1919.6 gives 1919.
int Screen::width() { return static_cast<int>(ui::ScreenSize().x); }
int Screen::height() { return static_cast<int>(ui::ScreenSize().y); }

void Screen::SetResolution(int width, int height, bool fullscreen) {
    if (width < 1 || height < 1) {
        log::Warn("screen: a resolution of {} x {} was asked for; the screen stays as it is", width, height);
        return;
    }
    // Stored before the handler check, so a request made without a window still shows in
    // requestedWidth and requestedHeight.
    S().width = width;
    S().height = height;
    if (!S().handler) {
        log::Info("screen: {} x {} asked for with no window; the size stays {} x {}", width, height, Screen::width(),
                  Screen::height());
        return;
    }
    S().handler(width, height, fullscreen);
}

int Screen::requestedWidth() { return S().width; }
int Screen::requestedHeight() { return S().height; }

// An earlier request is not replayed to a new handler.
void Screen::SetResolutionHandler(std::function<void(int, int, bool)> handler) { S().handler = std::move(handler); }

void Screen::Reset() { S() = State{}; }

}  // namespace engine
