/*
 * Hands addresses and files to the desktop's opener and texts to the SDL clipboard. OpenURL and
 * OpenFile first check what they were given, then either stop at the log line in a headless run or
 * pass one string to SpawnOpener. The headless flag is the state they share with CopyToClipboard.
 * A true result means that the opener was started, not that a page was shown.
 */
#include "engine/platform/Browser.h"

#include "engine/core/Log.h"
#include "engine/platform/WebAddress.h"

#include <fcntl.h>
#include <signal.h>
#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>
#include <thread>

extern char** environ;

namespace engine {

namespace {

// Relaxed access is enough, because no other data is published through this flag.
std::atomic<bool> g_headless{false};

// Starts the opener and lets it run on its own; a small thread collects its exit status so no
// finished child lingers, and the frame never waits for it.
bool SpawnOpener(const std::string& url) {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    // The opener reads nothing from us.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // Its own session, so a Ctrl+C in the game's terminal does not close the browser, with
    // default signal handling whatever the game set up.
    sigset_t noSignals;
    sigemptyset(&noSignals);
    sigset_t defaults;
    sigemptyset(&defaults);
    // A signal that the parent ignores stays ignored in the new program, and so does a blocked
    // one; this set and the empty mask undo both for the opener.
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGTERM);
    posix_spawnattr_setsigmask(&attributes, &noSignals);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
#ifdef POSIX_SPAWN_SETSID
    flags |= POSIX_SPAWN_SETSID;
#endif
    posix_spawnattr_setflags(&attributes, flags);

    // argv takes pointers to writable characters, hence the local strings instead of a literal and
    // the const parameter.
    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // Searches PATH for the program and returns the error number directly, so errno is not
    // consulted.
    const int error = posix_spawnp(&pid, program.c_str(), &actions, &attributes, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (error != 0) {
        log::Warn("open in browser: cannot start xdg-open: {}", std::strerror(error));
        return false;
    }
    // The pid is captured by value because the detached thread outlives this call. The exit status
    // is collected and dropped.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

}  // namespace

bool Browser::OpenURL(std::string_view url) {
    // Checked before the headless test, so a headless run refuses the same addresses as a run with
    // a window.
    if (!WebAddress::IsWeb(url)) {
        log::Warn("open in browser: refused \"{}\": only http and https addresses are opened", WebAddress::ForLog(url));
        return false;
    }
    log::Info("open in browser: {}", url);
    if (g_headless.load(std::memory_order_relaxed)) return true;
    return SpawnOpener(std::string(url));
}

bool Browser::OpenFile(const std::filesystem::path& file) {
    std::error_code ec;
    // An absolute path also starts with "/", so a file name that begins with a dash cannot be
    // taken for an option of the opener.
    const std::filesystem::path absolute = std::filesystem::absolute(file, ec);
    if (ec || !std::filesystem::is_regular_file(absolute, ec)) {
        log::Warn("open file: refused \"{}\": not an existing file", file.string());
        return false;
    }
    log::Info("open file: {}", absolute.string());
    if (g_headless.load(std::memory_order_relaxed)) return true;
    return SpawnOpener(absolute.string());
}

bool Browser::CopyToClipboard(std::string_view text) {
    if (g_headless.load(std::memory_order_relaxed) || SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        log::Info("clipboard: {}", text);
        return true;
    }
    // The copy into a string supplies the terminating zero that SDL needs and a string_view need
    // not have.
    if (SDL_SetClipboardText(std::string(text).c_str()) != 0) {
        log::Warn("clipboard: cannot set the text: {}", SDL_GetError());
        return false;
    }
    return true;
}

void Browser::SetHeadless(bool headless) { g_headless.store(headless, std::memory_order_relaxed); }

bool Browser::headless() { return g_headless.load(std::memory_order_relaxed); }

}  // namespace engine
