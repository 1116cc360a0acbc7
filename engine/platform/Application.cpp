#include "engine/platform/Application.h"

#include "engine/core/Log.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<bool> g_quitRequested{false};
}

void Application::Quit() {
    if (!g_quitRequested.exchange(true)) log::Info("the application quits");
}

bool Application::IsQuitRequested() { return g_quitRequested.load(); }

void Application::ResetQuit() { g_quitRequested.store(false); }

}  // namespace engine
