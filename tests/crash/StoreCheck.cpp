// Opens the stores of a data folder the way the game does and prints what a crash check needs:
//   orlo_store_check DATA_FOLDER
// (it changes the folder as a launch would: run it on a copy to keep the original as it was)
// prints "balance N" (the coin balance the next launch shows), "kills N" and "headshots N" (the
// lifetime counters in the preference store) and, for each database file, the
// answer of SQLite's full integrity check. Every store problem the game's own load finds is a
// warning or an error in the log on standard error. Exit status 0 when every database checks out,
// 1 when one does not, 2 for a bad command line.

#include "engine/core/Log.h"
#include "engine/platform/PrefsStore.h"
#include "engine/platform/SecureStore.h"
#include "engine/platform/Stores.h"
#include "game/state/GameData.h"

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// The full check, before the stores open the file (which could set it aside). Opened for writing,
// as the game opens it: a journal left by a killed process is rolled back first.
bool IntegrityOk(const fs::path& file) {
    std::error_code ec;
    if (!fs::exists(file, ec)) return true;
    sqlite3* db = nullptr;
    std::string answer;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK) {
            while (sqlite3_step(stmt) == SQLITE_ROW) {
                if (!answer.empty()) answer += "; ";
                answer += reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            }
        }
        sqlite3_finalize(stmt);
    }
    if (answer.empty()) answer = db != nullptr ? sqlite3_errmsg(db) : "cannot open";
    sqlite3_close(db);
    std::printf("%s %s\n", file.filename().c_str(), answer.c_str());
    return answer == "ok";
}

}  // namespace

int main(int argc, char** argv) {
    engine::log::Init(false);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DATA_FOLDER\n", argv[0]);
        return 2;
    }
    const fs::path folder = argv[1];
    bool ok = true;
    for (std::string_view name : {engine::platform::SecureStore::kFileName, engine::platform::PrefsStore::kFileName}) {
        ok = IntegrityOk(folder / name) && ok;
    }
    if (!engine::platform::Stores::Open(folder)) return 1;
    std::printf("balance %d\n", game::GameData::GetMoneyCount());
    auto& prefs = engine::platform::Stores::Prefs();
    std::printf("kills %d\n", prefs.GetInt(game::keys::KillRanking.name, 0));
    std::printf("headshots %d\n", prefs.GetInt(game::keys::HeadshotRanking.name, 0));
    engine::platform::Stores::Close();
    return ok ? 0 : 1;
}
