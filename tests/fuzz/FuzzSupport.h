#pragma once
// What every fuzz target shares: quiet logs, a scratch folder of its own (removed at exit) for
// the files a target reads and writes, and a check that stops the run on a broken promise.
// Targets touch nothing outside the scratch folder and use no clock or random source of the
// machine, so a run repeats exactly from its inputs.

#include "engine/core/Log.h"
#include "engine/platform/FakeClock.h"

#include <spdlog/spdlog.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

namespace fuzz {

/// The input as text.
inline std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

/// Sets up the logger with nothing shown: bad input is logged on every run, and formatting
/// lines nobody reads would only slow the fuzzer down.
inline void QuietLogs() {
    engine::log::Init(false);
    spdlog::set_level(spdlog::level::off);
}

/// Installs a device clock that stands still at noon on 15 June 2026 (UTC), for code that reads
/// the clock (fetch times, two-digit years): the machine's clock would make runs differ.
inline void FixClock() {
    using namespace std::chrono;
    static const engine::platform::FakeClock clock{sys_days{year{2026} / June / 15} + hours{12}};
    engine::platform::SetCurrentClock(&clock);
}

/// The target's scratch folder: a fresh folder under the system's temporary folder ($TMPDIR),
/// made on first use and removed with everything in it when the process ends.
inline const std::filesystem::path& Scratch() {
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "orlo-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::perror("fuzz: no scratch folder");
            std::abort();
        }
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(Scratch(), ec);
        });
        return std::filesystem::path(pattern);
    }();
    return folder;
}

/// Empties a folder inside the scratch folder (made when missing) and returns it.
inline std::filesystem::path FreshFolder(std::string_view name) {
    const std::filesystem::path folder = Scratch() / name;
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    std::filesystem::create_directories(folder, ec);
    return folder;
}

/// Writes the bytes as a file.
inline void WriteFile(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace fuzz

/// Stops the run (a finding, with the input saved by libFuzzer) when a promise of the code
/// under test does not hold.
#define FUZZ_CHECK(cond, what)                                                        \
    do {                                                                              \
        if (!(cond)) {                                                                \
            std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", what, __FILE__, __LINE__); \
            std::abort();                                                             \
        }                                                                             \
    } while (false)
