// Latency of one store write as a battle sees it: a lifetime counter written through the
// preference store at a kill. Measured on the preference store's own settings and, beside it,
// on the coin store's (every commit synced to the disk), in a fresh folder next to the build.

#include "Figures.h"

#include "engine/platform/PrefsStore.h"
#include "engine/platform/SqliteKeyValueFile.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::platform::SqliteKeyValueFile;

constexpr int kWrites = 400;

struct Latency {
    double p50 = 0.0;
    double p99 = 0.0;
};

Latency Percentiles(std::vector<double> micros) {
    std::sort(micros.begin(), micros.end());
    auto at = [&](double q) { return micros[std::min(micros.size() - 1, std::size_t(q * double(micros.size())))]; };
    return {at(0.50), at(0.99)};
}

template <typename Write>
Latency Measure(Write&& write) {
    std::vector<double> micros;
    micros.reserve(kWrites);
    for (int i = 0; i < kWrites; ++i) {
        const auto start = std::chrono::steady_clock::now();
        write(i);
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    return Percentiles(std::move(micros));
}

}  // namespace

int main() {
    spdlog::set_level(spdlog::level::warn);
    // On the build's disk, not a memory-backed temporary folder, so a sync costs what it costs.
    const fs::path folder = fs::current_path() / ("store-write-bench-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);

    {
        auto prefs = engine::platform::PrefsStore::Open(folder / "prefs.db");
        const Latency l = Measure([&](int i) { prefs->SetInt("stats.kills", i); });
        bench::ReportFigure("prefs_write_p50_us", l.p50, "us");
        bench::ReportFigure("prefs_write_p99_us", l.p99, "us");
    }
    {
        std::vector<SqliteKeyValueFile::Row> rows;
        auto synced = SqliteKeyValueFile::Open(folder / "synced.db", rows, SqliteKeyValueFile::Durability::PowerLoss);
        const Latency l = Measure([&](int i) { synced->Put("stats.kills", 1, std::int64_t{i}); });
        bench::ReportFigure("synced_write_p50_us", l.p50, "us");
        bench::ReportFigure("synced_write_p99_us", l.p99, "us");
    }
    fs::remove_all(folder);
    return 0;
}
