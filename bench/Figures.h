#pragma once
// Key figures of a benchmark run: one JSON line each, collected by bench/run.

#include <cstdio>
#include <cstdlib>
#include <string>

namespace bench {

/// Records a figure such as {"figure":"ray_overhead_ratio","value":1.08,"unit":"x"}.
inline void ReportFigure(const std::string& name, double value, const std::string& unit) {
    char line[256];
    std::snprintf(line, sizeof line, "{\"figure\":\"%s\",\"value\":%.4g,\"unit\":\"%s\"}\n", name.c_str(),
                  value, unit.c_str());
    std::fputs(line, stderr);
    if (const char* path = std::getenv("ORLO_FIGURES_FILE")) {
        if (FILE* f = std::fopen(path, "a")) {
            std::fputs(line, f);
            std::fclose(f);
        }
    }
}

}  // namespace bench
