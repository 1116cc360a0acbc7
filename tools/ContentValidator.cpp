/*
 * Loads every template, then every scene, and collects what went wrong as lines in one
 * ContentReport. Run checks that the engine can be booted at all, boots it on the folder and
 * passes the report by reference through CheckTemplates and CheckScenes, so results gathered
 * before a failure are kept. Battle scenes are also measured by MapSurvey while their world is
 * still alive. Warnings are attributed to a file by reading the engine's running warning count
 * before and after its load. The report passes only when its fault list is empty, and
 * ValidateContent turns that into an exit code.
 */
#include "tools/ContentValidator.h"

#include "engine/Boot.h"
#include "engine/content/Content.h"
#include "engine/content/JsonSceneLoader.h"
#include "engine/content/Templates.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/navigation/Navigation.h"

#include <spdlog/fmt/fmt.h>

#include <algorithm>
#include <exception>
#include <iostream>
#include <system_error>

namespace tools {

namespace {

// A whole of 0 gives 100, so a map without patrol points prints "100% (0/0)"; 15 of 20 gives 75.
float Percent(int part, int whole) { return whole > 0 ? 100.0f * static_cast<float>(part) / static_cast<float>(whole) : 100.0f; }

}  // namespace

ContentValidator::ContentValidator(std::filesystem::path contentDir, ValidatorOptions options)
    : contentDir_(std::move(contentDir)), options_(std::move(options)) {}

// Returns file names without their extension, from this folder only and not its subfolders. A
// missing folder gives an empty list and no fault, while an error during listing adds a fault and
// keeps the names found so far.
std::vector<std::string> ContentValidator::ListJson(const char* folder, ContentReport& report) const {
    std::vector<std::string> names;
    std::error_code ec;
    const std::filesystem::path dir = contentDir_ / folder;
    if (!std::filesystem::is_directory(dir, ec)) return names;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::filesystem::path& p = it->path();
        if (p.extension() == ".json" && it->is_regular_file(ec)) names.push_back(p.stem().string());
    }
    if (ec) report.faults.push_back(fmt::format("{}/ cannot be listed: {}", folder, ec.message()));
    // Directory order is unspecified, so sorting keeps the order of loads and report lines the
    // same from run to run.
    std::sort(names.begin(), names.end());
    return names;
}

void ContentValidator::CheckTemplates(ContentReport& report) {
    const std::vector<std::string> names = ListJson("templates", report);
    engine::World world({.seed = 1, .headless = true});
    for (const std::string& name : names) {
        FileCheck check;
        check.file = "templates/" + name + ".json";
        // The count runs on across files, so only the difference belongs to this one: 3 before and
        // 5 after means 2 warnings here.
        const int before = engine::Content::WarningCount();
        // A template that others use may have loaded already, with its warnings counted there.
        check.loaded = engine::Templates::Get(name) != nullptr;
        check.warnings = engine::Content::WarningCount() - before;
        // A file that fails to load and also logs warnings adds two faults, one for each.
        if (!check.loaded) report.faults.push_back(fmt::format("{} could not be loaded", check.file));
        if (check.warnings > 0)
            report.faults.push_back(fmt::format("{}: {} content warning(s), logged above", check.file, check.warnings));
        report.templates.push_back(check);
    }
    // Clears the templates while this function's world is still alive, and before the scene checks
    // begin.
    engine::Templates::Clear();
}

// A listed battle scene without a file is a fault in itself, found by an exact match against the
// file names. Every scene found is then loaded, but only battle scenes that loaded are surveyed.
void ContentValidator::CheckScenes(ContentReport& report) {
    const std::vector<std::string> names = ListJson("scenes", report);
    for (const std::string& battle : options_.battleScenes) {
        if (std::find(names.begin(), names.end(), battle) == names.end())
            report.faults.push_back(fmt::format("the battle scene scenes/{}.json is missing", battle));
    }
    for (const std::string& name : names) {
        FileCheck check;
        check.file = "scenes/" + name + ".json";
        // A world per scene: each starts from nothing, as a scene load in the game does.
        engine::World world({.seed = 1, .headless = true});
        engine::JsonSceneLoader loader;
        world.scenes().SetLoader(&loader);
        engine::NavigationOptions nav;
        nav.bakeOnSceneLoad = false;  // the survey bakes when it is ready
        // This has to come before LoadScene. MapSurvey::Run bakes the mesh itself, so scenes that
        // are not surveyed never pay for a bake.
        engine::Navigation::Get().Configure(nav);

        const int before = engine::Content::WarningCount();
        check.loaded = world.scenes().LoadScene(name);
        check.warnings = engine::Content::WarningCount() - before;
        if (!check.loaded) report.faults.push_back(fmt::format("{} could not be loaded", check.file));
        if (check.warnings > 0)
            report.faults.push_back(fmt::format("{}: {} content warning(s), logged above", check.file, check.warnings));
        report.scenes.push_back(check);

        const bool battle =
            std::find(options_.battleScenes.begin(), options_.battleScenes.end(), name) != options_.battleScenes.end();
        if (battle && check.loaded) {
            // The survey reads the current world, so it must run inside this iteration, before the
            // scene's world is destroyed.
            MapFigures figures = MapSurvey::Run(name, options_.rules);
            // The faults are copied with the scene name in front before the figures are moved into
            // the report; after the move they could no longer be read here.
            for (const std::string& f : figures.faults) report.faults.push_back(name + ": " + f);
            report.maps.push_back(std::move(figures));
        }
        engine::Templates::Clear();
    }
}

// Problems come back as faults, and an early return leaves the file lists empty. The order
// matters: no world may be alive, the folder must exist, and the boot must be done before anything
// loads.
ContentReport ContentValidator::Run() {
    ContentReport report;
    if (engine::World::HasCurrent()) {
        report.faults.push_back("the content check needs to run while no world is alive");
        return report;
    }
    std::error_code ec;
    if (!std::filesystem::is_directory(contentDir_, ec)) {
        report.faults.push_back(fmt::format("the content folder '{}' does not exist", contentDir_.string()));
        return report;
    }
    try {
        engine::BootDef def;
        def.content = contentDir_;
        // A small content folder (the tests' maps) may come without texts.
        if (!std::filesystem::is_directory(contentDir_ / "localization", ec)) def.localization.clear();
        // The boot object lives until the end of the try block and so spans both checks.
        const engine::Boot boot(def);
        if (!boot.layersFileOk()) report.faults.push_back("config/layers.json could not be read; built-in layer names used");
        CheckTemplates(report);
        CheckScenes(report);
    } catch (const std::exception& e) {
        // Files recorded before the exception stay in the report, next to this fault.
        report.faults.push_back(fmt::format("the content check stopped: {}", e.what()));
    }
    return report;
}

// Writes maps first, then the load totals, then the faults. A map whose survey stopped early still
// prints its figures, with zeros for what was not measured, so the FAULT lines decide and not the
// figures.
void ContentValidator::Print(const ContentReport& report, std::ostream& out) {
    for (const MapFigures& m : report.maps) {
        out << fmt::format("{}: {:.0f} x {:.0f} m, navigation mesh {} polygons, {:.0f} m2 walkable ({:.0f} m2 reachable "
                           "from the spawn points)\n",
                           m.scene, m.size.x, m.size.z, m.polygons, m.walkableArea, m.reachableArea);
        out << fmt::format("  {} cover points, {} patrol points, {} spawn points, {} enemy respawn points\n",
                           m.coverPoints, m.patrolPoints, m.spawns.size(), m.respawnPoints);
        out << fmt::format("  reachable from every spawn point: cover {:.0f}% ({}/{}), patrol {:.0f}% ({}/{})\n",
                           Percent(m.coverReachableFromAll, m.coverPoints), m.coverReachableFromAll, m.coverPoints,
                           Percent(m.patrolReachableFromAll, m.patrolPoints), m.patrolReachableFromAll,
                           m.patrolPoints);
        for (const SpawnFigures& s : m.spawns) {
            out << fmt::format(
                "  {} ({:.1f}, {:.1f}, {:.1f}): hidden cover {}/{}, hidden patrol {}/{}, reachable cover {}/{}, "
                "reachable patrol {}/{}\n",
                s.name, s.position.x, s.position.y, s.position.z, s.hiddenCover, m.coverPoints, s.hiddenPatrol,
                m.patrolPoints, s.reachableCover, m.coverPoints, s.reachablePatrol, m.patrolPoints);
        }
    }
    auto summary = [&](const char* what, const std::vector<FileCheck>& files) {
        int loaded = 0, warnings = 0;
        for (const FileCheck& f : files) {
            loaded += f.loaded ? 1 : 0;
            warnings += f.warnings;
        }
        out << fmt::format("{}: {} of {} loaded, {} content warning(s)\n", what, loaded, files.size(), warnings);
    };
    summary("templates", report.templates);
    summary("scenes", report.scenes);
    for (const std::string& f : report.faults) out << "FAULT: " << f << "\n";
    out << (report.ok() ? "content check passed\n" : fmt::format("content check failed: {} fault(s)\n", report.faults.size()));
}

int ValidateContent(const std::filesystem::path& contentDir) {
    // Uses the default options, so the default battle scenes must all exist in the folder.
    ContentValidator validator(contentDir);
    const ContentReport report = validator.Run();
    ContentValidator::Print(report, std::cout);
    std::cout.flush();
    return report.ok() ? 0 : 1;
}

}  // namespace tools
