// Test entry point: warnings stay visible, info lines are hidden.
#include "engine/core/Log.h"
#include "engine/platform/Browser.h"

#include <spdlog/sinks/sink.h>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    engine::log::Init(false);
    // Tests never start a browser or a file opener on the machine that runs them.
    engine::Browser::SetHeadless(true);
    // The logger passes everything (log captures in tests see info lines); the console shows
    // warnings and errors only.
    spdlog::default_logger()->set_level(spdlog::level::debug);
    spdlog::default_logger()->sinks().front()->set_level(spdlog::level::warn);
    return RUN_ALL_TESTS();
}
