#pragma once
// Where the running program lives, for what ships beside it (the content folder).

#include <filesystem>

namespace engine::platform {

/// The folder that holds the running program's file, whatever the working folder; empty (logged)
/// when the system does not say.
std::filesystem::path ProgramFolder();

}  // namespace engine::platform
