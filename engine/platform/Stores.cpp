#include "engine/platform/Stores.h"

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"

#include <memory>

namespace engine::platform {

namespace {

// Where the preference and save stores keep their copy of the secure store.
constexpr std::string_view kSecureCopyKey = "orlo.secureStoreCopy";

struct Installed {
    std::filesystem::path folder;
    std::unique_ptr<PrefsStore> prefs;
    std::unique_ptr<SecureStore> secure;
    std::unique_ptr<SaveStore> save;
    bool open = false;
};

// A function-local static is built on first use, so static initialisers in other files can call
// it.
Installed& State() {
    static Installed installed;
    return installed;
}

// Used before Open and after Close: values are kept for the run but never saved.
void InstallInMemory(Installed& s) {
    s.prefs = PrefsStore::InMemory();
    s.secure = SecureStore::InMemory();
    s.save = SaveStore::InMemory();
}

// The three pointers are set and cleared together, so testing prefs answers for all of them. The
// open flag stays false after the fallback.
void EnsureSomething(Installed& s, const char* which) {
    QX_ASSERT(s.open, "Stores::Open must run before the stores are used");
    if (!s.prefs) {
        log::Warn("{} store used before the stores were opened; nothing is saved", which);
        InstallInMemory(s);
    }
}

}  // namespace

bool Stores::Open(const std::filesystem::path& dataFolder) {
    Close();
    Installed& s = State();
    if (!DataFolder::Create(dataFolder)) {
        InstallInMemory(s);
        s.open = true;
        return false;
    }
    s.folder = dataFolder;
    s.prefs = PrefsStore::Open(dataFolder / PrefsStore::kFileName);
    s.secure = SecureStore::Open(dataFolder);
    s.save = SaveStore::Open(dataFolder / SaveStore::kFileName);
    // The other two stores each keep a sealed copy of the secure store, so that putting back
    // an older secure.db is seen (and undone) at the next start.
    // Each copy is taken only when it is newer than the store is by then: the higher wins. (A
    // store that could not open takes no copy; its writes wait until it opens.)
    s.secure->CatchUp(s.prefs->GetString(kSecureCopyKey), PrefsStore::kFileName);
    s.secure->CatchUp(s.save->LoadString(kSecureCopyKey), SaveStore::kFileName);
    PrefsStore* prefs = s.prefs.get();
    SaveStore* save = s.save.get();
    s.secure->SetMirror([prefs, save](const std::string& copy) {
        prefs->SetString(kSecureCopyKey, copy);
        save->SaveString(kSecureCopyKey, copy);
    });
    s.open = true;
    return true;
}

void Stores::Close() {
    Installed& s = State();
    s.prefs.reset();
    s.secure.reset();
    s.save.reset();
    s.folder.clear();
    s.open = false;
}

bool Stores::IsOpen() { return State().open; }

const std::filesystem::path& Stores::Folder() { return State().folder; }

PrefsStore& Stores::Prefs() {
    Installed& s = State();
    if (!s.prefs) EnsureSomething(s, "preference");
    return *s.prefs;
}

SecureStore& Stores::Secure() {
    Installed& s = State();
    if (!s.secure) EnsureSomething(s, "secure");
    return *s.secure;
}

SaveStore& Stores::Save() {
    Installed& s = State();
    if (!s.save) EnsureSomething(s, "save");
    return *s.save;
}

}  // namespace engine::platform
