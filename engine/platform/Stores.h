#pragma once
// The process-wide stores the game's static state reads and writes. Opened once at start-up on
// the data folder (tests open them on a temporary folder) and closed at exit.

#include "engine/platform/PrefsStore.h"
#include "engine/platform/SaveStore.h"
#include "engine/platform/SecureStore.h"

#include <filesystem>

namespace engine::platform {

/// Access to the installed preference, secure and save stores.
class Stores {
public:
    /// Opens all three stores in the data folder (created if needed) and installs them,
    /// replacing any installed before. False (logged) when the folder cannot be created: the
    /// stores then keep values in memory only.
    static bool Open(const std::filesystem::path& dataFolder);
    /// Closes the installed stores; later access gets fresh in-memory stores.
    static void Close();
    /// True between Open and Close.
    static bool IsOpen();
    /// The folder the stores were opened on (empty when not open).
    static const std::filesystem::path& Folder();

    /// The platform preference store (store P).
    static PrefsStore& Prefs();
    /// The tamper-resistant store (store T).
    static SecureStore& Secure();
    /// The save-data store (store S).
    static SaveStore& Save();
};

}  // namespace engine::platform
