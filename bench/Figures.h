#pragma once
// Key figures of a benchmark run: one JSON line each, collected by bench/run.

#include <cstdio>
#include <cstdlib>
#include <string>

namespace bench {

namespace detail {
/// Writes a figure's line to standard error and to the run's figures file.
inline void EmitFigure(const char* line) {
    std::fputs(line, stderr);
    if (const char* path = std::getenv("ORLO_FIGURES_FILE")) {
        if (FILE* f = std::fopen(path, "a")) {
            std::fputs(line, f);
            std::fclose(f);
        }
    }
}
}  // namespace detail

/// Records a figure such as {"figure":"ray_overhead_ratio","value":1.08,"unit":"x"}.
inline void ReportFigure(const std::string& name, double value, const std::string& unit) {
    char line[256];
    std::snprintf(line, sizeof line, "{\"figure\":\"%s\",\"value\":%.4g,\"unit\":\"%s\"}\n", name.c_str(),
                  value, unit.c_str());
    detail::EmitFigure(line);
}

/// Records a figure with the goal it is held to, such as
/// {"figure":"battle_scene_load_ms","value":84.2,"unit":"ms","goal":100}.
inline void ReportFigure(const std::string& name, double value, const std::string& unit, double goal) {
    char line[256];
    std::snprintf(line, sizeof line, "{\"figure\":\"%s\",\"value\":%.4g,\"unit\":\"%s\",\"goal\":%.4g}\n",
                  name.c_str(), value, unit.c_str(), goal);
    detail::EmitFigure(line);
}

}  // namespace bench
