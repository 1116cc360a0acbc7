/*
 * Keeps a quit request in one process-wide atomic flag; the exchange in Quit logs just the first
 * request until ResetQuit clears it.
 */
#include "engine/platform/Application.h"

#include "engine/core/Log.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<bool> g_quitRequested{false};
}  // namespace

void Application::Quit() {
    if (!g_quitRequested.exchange(true)) log::Info("the application was asked to quit");
}

bool Application::QuitRequested() { return g_quitRequested.load(); }

void Application::ResetQuit() { g_quitRequested = false; }

}  // namespace engine
