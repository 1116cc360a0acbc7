#pragma once
// Plain-text log lines. Information says what a person running the game wants to know; debug
// lines (shown with -v) carry the details for whoever works on it. Warnings mean "bad input,
// default used, going on"; errors mean "this step failed, back to the frame loop"; fatal is for
// start-up only.

#include <spdlog/spdlog.h>

#include <string>
#include <vector>

namespace engine::log {

/// Writes a debug line: detail shown only in a verbose run.
template <typename... Args>
void Debug(spdlog::format_string_t<Args...> fmt, Args&&... args) {
    spdlog::debug(fmt, std::forward<Args>(args)...);
}

/// Writes an information line.
template <typename... Args>
void Info(spdlog::format_string_t<Args...> fmt, Args&&... args) {
    spdlog::info(fmt, std::forward<Args>(args)...);
}

/// Writes a warning line: something was wrong with input and a safe default was used.
template <typename... Args>
void Warn(spdlog::format_string_t<Args...> fmt, Args&&... args) {
    spdlog::warn(fmt, std::forward<Args>(args)...);
}

/// Writes an error line: an operation failed and was abandoned.
template <typename... Args>
void Error(spdlog::format_string_t<Args...> fmt, Args&&... args) {
    spdlog::error(fmt, std::forward<Args>(args)...);
}

/// Sets up the process-wide logger (plain lines on standard error). Call once at start-up.
void Init(bool verbose);

/// Captures every line logged while it lives, debug lines too, for tests that check what was
/// reported; the other outputs keep showing only what they showed before.
class Capture {
public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    /// Lines logged so far, without level prefix.
    const std::vector<std::string>& Lines() const;
    /// Number of captured lines that contain the text.
    int Count(std::string_view text) const;
    /// True when some captured line contains the text.
    bool Contains(std::string_view text) const { return Count(text) > 0; }

private:
    struct Sink;
    std::shared_ptr<Sink> sink_;
    spdlog::level::level_enum loggerLevel_;
    std::vector<spdlog::level::level_enum> sinkLevels_;
};

}  // namespace engine::log
