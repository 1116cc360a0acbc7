// The command line, in one place (CLI11 is slow to compile).

#include "app/AppOptions.h"

#include "engine/platform/SystemLanguage.h"

#include <CLI/CLI.hpp>

namespace app {

// Each option is bound by reference to a field of one local AppOptions, so a field whose option is
// absent keeps its default from the struct. All options must be registered before the parse, which
// converts the values and runs the checks. Help and bad input both leave the parse as an
// exception, which becomes an empty result plus an exit status; on success exitStatus is left
// untouched.
std::optional<AppOptions> ParseCommandLine(int argc, char** argv, int& exitStatus) {
    AppOptions o;
    CLI::App cli{"A first-person shooter: three maps, soldiers and zombies, seven weapons."};
    cli.get_formatter()->column_width(34);
    cli.footer(
        "Exit status: 0 after a clean run, also when SIGINT or SIGTERM ended it; 1 when the run could not do "
        "what was asked (no content folder, the start scene not loading, the bot failing or the frame budget "
        "ending before the bot's levels, a screenshot not written); 2 for a bad command line.");

    cli.add_flag("--headless", o.headless,
                 "no window, no rendering, fixed 1/60 s step, sounds kept in time with no device and no mixing");
    cli.add_option("--data-dir", o.dataDir, "where the stores, ADCache/, screenshots and analytics lines live");
    // The check covers only a folder given here; one from the environment is tested later, in Run.
    cli.add_option("--content", o.contentDir, "the content folder (default: $ORLO_CONTENT_DIR, else content/ beside the program)")
        ->check(CLI::ExistingDirectory);
    // The option is kept so that its count can be read after parsing: 0 is a valid seed, so the
    // value alone cannot tell whether one was given.
    auto* seed = cli.add_option("--seed", o.seed, "seed of the random generator; same seed, same inputs, same run");
    // The match is exact, case included, because SelectBattle compares the same spellings and
    // takes any other name as Dust2.
    cli.add_option("--map", o.map, "start straight in a battle on this map")
        ->check(CLI::IsMember({"Dust2", "IceWorld", "Awp"}));
    cli.add_option("--mode", o.mode, "game mode of --map")->check(CLI::IsMember({"LevelMode", "ZombieMode"}));
    cli.add_option("--level", o.level, "level number of --map")->check(CLI::Range(1, 100000));
    auto* autoplay = cli.add_flag("--autoplay", o.autoplay, "the bot plays and prints one level_end line per level");
    // Giving this without --autoplay is a parse error, so it ends with status 2.
    cli.add_option("--levels", o.levels, "with --autoplay: levels to play through the end panels")
        ->check(CLI::Range(1, 100000))
        ->needs(autoplay);
    cli.add_flag("--bot-watch-ads", o.botWatchAds, "the bot accepts rewarded videos and watches them to the end");
    // The default of -1 (no limit) cannot be typed, as the range starts at 0; a budget of 0 runs
    // no tick at all.
    cli.add_option("--frames", o.frames, "exit after this many frames")->check(CLI::Range(int64_t{0}, int64_t{1} << 40));
    cli.add_option("--screenshot", o.screenshot, "write the last frame as PNG (renders offscreen without a display)");
    cli.add_option("--home-tab", o.homeTab, "at home: open the map or shop tab by taps once the home screen shows (for screenshots)")
        ->check(CLI::IsMember({"map", "shop"}));
    cli.add_option("--channel", o.channel, "distribution channel of the build (GooglePlay, ...)");
    cli.add_option("--app-id", o.appId, "application identifier of the build");
    cli.add_option("--language", o.language, "the device's language: a name (German, ChineseTraditional) or a locale (de_DE)")
        ->check(CLI::Validator(
            [](const std::string& value) -> std::string {
                // An empty string means accepted, any other is the error text. The field keeps the
                // text as typed, and Run parses it again.
                if (engine::platform::ParseSystemLanguage(value)) return {};
                std::string names;
                for (const auto language : engine::platform::SystemLanguages())
                    names += (names.empty() ? "" : ", ") + std::string(engine::platform::SystemLanguageName(language));
                return "unknown language '" + value + "' (a locale such as de_DE, or one of " + names + ")";
            },
            "LANGUAGE"));
    cli.add_option("--ads", o.adsFile, "settings file of the test ad network");
    cli.add_option("--remote-config", o.remoteConfig, "where remote configuration is fetched from (file or http address)");
    cli.add_flag("--validate-content", o.validateContent, "check every scene and template, print figures, exit");
    cli.add_flag("-v,--verbose", o.verbose, "more log lines");

    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Prints the help or the error and returns the library's own code, which is 0 for help; a
        // failed check such as --level 0 gives a nonzero one, folded into 2.
        const int code = cli.exit(e);
        exitStatus = code == 0 ? 0 : 2;  // help: 0; a bad command line: 2
        return std::nullopt;
    }
    o.seedGiven = seed->count() > 0;
    if (!o.map.empty() && o.mode.empty()) o.mode = "LevelMode";
    return o;
}

}  // namespace app
