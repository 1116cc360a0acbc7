#pragma once
// The content check behind `--validate-content`: loads every template and every scene of a
// content folder and counts their warnings (unknown fields, bad values, broken references,
// missing templates), then surveys each battle map (navigation mesh, reachable and hidden
// cover and patrol points per player spawn point). Each check runs in a world of its own, so
// call it while no engine::World is alive. It steps no frames: only Awake and OnEnable run.
// It boots the content folder itself (engine::Boot); the component classes must be installed
// already (the program's boot).

#include "tools/MapSurvey.h"

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace tools {

struct ValidatorOptions {
    /// Scenes surveyed as battle maps; each must exist.
    std::vector<std::string> battleScenes{"Dust2", "IceWorld", "Awp"};
    MapRules rules;
};

/// How one content file loaded.
struct FileCheck {
    std::string file;  ///< Relative to the content folder, e.g. "scenes/Home.json".
    bool loaded = false;
    int warnings = 0;  ///< Content warnings logged while it loaded.
};

struct ContentReport {
    std::vector<FileCheck> templates;
    std::vector<FileCheck> scenes;
    std::vector<MapFigures> maps;
    std::vector<std::string> faults;  ///< Every fault found, the maps' included.

    /// True when nothing is at fault.
    bool ok() const { return faults.empty(); }
};

class ContentValidator {
public:
    explicit ContentValidator(std::filesystem::path contentDir, ValidatorOptions options = {});

    /// Points the engine at the content folder, loads everything and surveys the battle maps.
    ContentReport Run();
    /// Writes a report's figures and faults as plain lines.
    static void Print(const ContentReport& report, std::ostream& out);

private:
    void CheckTemplates(ContentReport& report);
    void CheckScenes(ContentReport& report);
    std::vector<std::string> ListJson(const char* folder, ContentReport& report) const;

    std::filesystem::path contentDir_;
    ValidatorOptions options_;
};

/// Checks `contentDir`, prints the figures on standard output; 0 when clean, 1 on any fault.
int ValidateContent(const std::filesystem::path& contentDir);

}  // namespace tools
