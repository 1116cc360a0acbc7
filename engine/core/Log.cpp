/*
 * Sets up the default spdlog logger on stderr and lets a Capture record what is logged during its
 * lifetime. Capture adds an in-memory sink to the default logger and lowers its level to debug;
 * the destructor takes both back.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/stdout_sinks.h>

#include <mutex>

namespace engine::log {

void Init(bool verbose) {
    // spdlog registers the logger by name and throws if "orlo" is already registered.
    auto logger = spdlog::stderr_logger_mt("orlo");
    logger->set_pattern("[%l] %v");
    logger->set_level(verbose ? spdlog::level::debug : spdlog::level::info);
    spdlog::set_default_logger(logger);
}

struct Capture::Sink final : spdlog::sinks::base_sink<std::mutex> {
    std::vector<std::string> lines;

    // Under the sink's lock: a store's writer thread may log while a test reads.
    int Count(std::string_view text) {
        std::lock_guard lock(mutex_);
        int n = 0;
        for (const auto& line : lines) {
            if (line.find(text) != std::string::npos) ++n;
        }
        return n;
    }

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        lines.emplace_back(msg.payload.begin(), msg.payload.end());
    }
    void flush_() override {}
};

Capture::Capture() : sink_(std::make_shared<Sink>()) {
    auto& logger = *spdlog::default_logger();
    loggerLevel_ = logger.level();
    for (const auto& sink : logger.sinks()) {
        sinkLevels_.push_back(sink->level());
        // Raises looser sinks to the logger's old level, so the debug lines let through below
        // reach only the capture.
        if (sink->level() < loggerLevel_) sink->set_level(loggerLevel_);
    }
    logger.sinks().push_back(sink_);
    logger.set_level(spdlog::level::debug);
}

Capture::~Capture() {
    auto& logger = *spdlog::default_logger();
    auto& sinks = logger.sinks();
    // The capture's sink must go first, so that the remaining sinks line up by index with
    // sinkLevels_.
    std::erase(sinks, std::static_pointer_cast<spdlog::sinks::sink>(sink_));
    for (size_t i = 0; i < sinks.size() && i < sinkLevels_.size(); ++i) sinks[i]->set_level(sinkLevels_[i]);
    logger.set_level(loggerLevel_);
}

const std::vector<std::string>& Capture::Lines() const { return sink_->lines; }

int Capture::Count(std::string_view text) const { return sink_->Count(text); }

}  // namespace engine::log
