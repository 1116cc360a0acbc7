#pragma once
// What the command line asks the game to do.

#include <cstdint>
#include <optional>
#include <string>

namespace app {

struct AppOptions {
    bool headless = false;
    std::string dataDir;
    std::string contentDir;
    uint64_t seed = 0;
    bool seedGiven = false;
    std::string map;    ///< Dust2, IceWorld or Awp; empty: start at home
    std::string mode = "LevelMode";
    int level = 1;
    bool autoplay = false;
    int levels = 1;
    bool botWatchAds = false;
    int64_t frames = -1;  ///< exit after this many frames; -1: run until closed
    std::string screenshot;
    std::string homeTab;  ///< map or shop: opened by taps once the home screen is up

    std::string channel = "GooglePlay";
    std::string appId = "com.orlo.fps.shooter";
    std::string language;
    std::string adsFile;
    std::string remoteConfig;
    std::string record;    ///< write the run's inputs and state hashes to this file
    std::string replay;    ///< play this recording back instead of taking input
    std::string timedemo;  ///< play this recording back, drawing every tick unpaced, and time the frames
    bool validateContent = false;
    bool verbose = false;
};

/// Parses the command line. Returns the options, or the exit status when the program should
/// stop at once (after --help, or a bad option, which is reported on standard error).
std::optional<AppOptions> ParseCommandLine(int argc, char** argv, int& exitStatus);

}  // namespace app
