#pragma once
// The localization package: a table of translated texts, one row per key and one column per
// language, read from a UTF-8 CSV file (content/localization/<table>.csv). The first column
// holds the keys; every other column is a language, named in the header row by the name the
// game hands to SetLanguage ("English", "German", "ChineseSimplified", ...).
//
// Lookups answer in the current language. A key whose text is empty in the current language
// answers the English text (or, without an English column, the first language's text). A key
// that is not in the table answers the key itself, and is logged once. Labels that show a key
// (ui::Text) listen to LanguageChanged() and refresh themselves.
//
// Process-wide and main-thread only, like the frame loop that reads it.

#include "engine/core/Event.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Localization {
public:
    /// Largest table file read, in bytes; a bigger file is refused.
    static constexpr size_t kMaxFileBytes = 8u << 20;

    /// Sets the folder that Load(name) reads "<name>.csv" from (the app passes the content
    /// folder's "localization" subfolder). Default: "content/localization" under the working folder.
    static void SetFolder(const std::filesystem::path& folder);
    /// The folder Load(name) reads from.
    static const std::filesystem::path& Folder();

    /// Loads the table named `name` ("Localization") from the folder. False (logged) when the
    /// file is missing or unusable; the table loaded before, if any, then stays in use.
    static bool Load(std::string_view name);
    /// Loads a table from a CSV file.
    static bool LoadFile(const std::filesystem::path& file);
    /// Loads a table from CSV text; `source` names it in log lines.
    static bool LoadText(std::string_view csv, std::string_view source);

    /// Makes `language` current (a column name of the table) and raises LanguageChanged when
    /// it changes. An unknown name is logged and the current language stays; returns false then.
    static bool SetLanguage(std::string_view language);
    /// The current language; "English" until a table or a choice says otherwise.
    static const std::string& CurrentLanguage();
    /// The languages (column names) of the loaded table, in file order.
    static const std::vector<std::string>& Languages();
    /// True when the loaded table has a column named `language`.
    static bool HasLanguage(std::string_view language);

    /// The text of `key` in the current language (English when that is empty; the key itself,
    /// logged once, when the table has no such key; the key itself, silently, before any table
    /// is loaded).
    static std::string Get(std::string_view key);
    /// The text of `key` in a given language, with the same fallbacks as Get.
    static std::string Get(std::string_view key, std::string_view language);
    /// True when the table has the key.
    static bool HasKey(std::string_view key);
    /// Number of keys in the loaded table.
    static size_t KeyCount();

    /// Raised after the current language changed or a new table was loaded.
    static Event<>& LanguageChanged();

    /// Forgets the table, the folder and the once-only reports; language back to "English".
    /// Listeners of LanguageChanged stay subscribed. For tests and shutdown.
    static void Reset();
};

}  // namespace engine
