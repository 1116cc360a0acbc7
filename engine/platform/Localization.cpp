/*
 * Parses CSV text into a table of translations and answers key lookups from it, with all state
 * held in one process-wide object behind S(). Data goes one way: LoadFile reads bytes, LoadText
 * hands them to ParseTable, which pulls records from CsvReader, and Install swaps the finished
 * table in and raises the change event. A table that fails to parse never reaches Install, so the
 * one in use is untouched. Lookups before the first load echo the key without a warning.
 */
#include "engine/platform/Localization.h"

#include "engine/core/Log.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace engine {

namespace {

// The is_transparent tag, together with std::equal_to<>, lets find and contains take a string_view
// directly, so a lookup builds no temporary std::string.
struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
using KeyIndex = std::unordered_map<std::string, size_t, KeyHash, std::equal_to<>>;

// ParseTable guarantees at least one language and exactly one text per language in every row, so
// row[fallback] is a valid access without a check.
struct Table {
    std::vector<std::string> languages;
    std::vector<std::vector<std::string>> rows;  // rows[i][language]
    KeyIndex index;
    size_t fallback = 0;  // column of English, else 0
};

struct State {
    std::filesystem::path folder = "content/localization";
    std::optional<Table> table;
    std::string current = "English";
    // Keys already warned about. Get runs often, so without this set one missing key would fill
    // the log; Install clears it because a new table deserves new reports.
    std::unordered_set<std::string, KeyHash, std::equal_to<>> reportedMissing;
    Event<> changed;
};

// The state is built on the first call, so code that runs during static initialization can use it
// too.
State& S() {
    static State state;
    return state;
}

// ---- CSV (RFC 4180: comma separated, CRLF or LF line ends, "" escapes a quote) ----------

struct CsvRecord {
    std::vector<std::string> fields;
    int line = 0;       // physical line where the record starts
    std::string fault;  // why the record is unusable; empty when it is fine
};

// Holds only a view, so the text must outlive the reader. Call Next() only while AtEnd() is false;
// a line end that closes the last record leaves the position at the end, so it yields no extra
// empty record.
class CsvReader {
public:
    explicit CsvReader(std::string_view text) : text_(text) {
        if (text_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;  // byte-order mark
    }

    bool AtEnd() const { return pos_ >= text_.size(); }

    /// Reads the next record. A faulty record is returned with `fault` set; reading then
    /// goes on at the line after the one where the record started, so one bad quote costs
    /// one row and not the rest of the file.
    CsvRecord Next() {
        CsvRecord rec;
        rec.line = line_;
        // Kept for Resync: an unclosed quote may carry the position and line count to the end of
        // the text before the fault is known.
        const size_t start = pos_;
        const int startLine = line_;
        std::string field;
        while (true) {
            field.clear();
            // A quote opens a quoted field only as the field's very first character; after a
            // leading space it counts as a quote inside an unquoted field and faults the record.
            if (pos_ < text_.size() && text_[pos_] == '"') {
                ++pos_;
                bool closed = false;
                while (pos_ < text_.size()) {
                    const char c = text_[pos_];
                    if (c == '"') {
                        // A doubled quote stands for one quote and does not close the field:
                        // "a""b" reads as a"b.
                        if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '"') {
                            field += '"';
                            pos_ += 2;
                            continue;
                        }
                        ++pos_;
                        closed = true;
                        break;
                    }
                    if (c == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n') {
                        ++pos_;  // a CRLF inside quotes is kept as a plain line feed
                        continue;
                    }
                    // Line feeds inside quotes belong to the text but still count as physical
                    // lines, which keeps later log messages pointing at the right place.
                    if (c == '\n') ++line_;
                    field += c;
                    ++pos_;
                }
                if (!closed) return Resync(rec, start, startLine, "a quoted field is never closed");
                if (!AtFieldEnd()) return Resync(rec, start, startLine, "text follows a closing quote");
            } else {
                while (pos_ < text_.size() && !AtFieldEnd()) {
                    if (text_[pos_] == '"')
                        return Resync(rec, start, startLine, "a quote inside an unquoted field");
                    field += text_[pos_++];
                }
            }
            rec.fields.push_back(field);
            // A comma always promises another field, so "a," gives two fields, the second empty.
            if (pos_ < text_.size() && text_[pos_] == ',') {
                ++pos_;
                continue;
            }
            SkipLineEnd();
            return rec;
        }
    }

private:
    // A carriage return ends a field only before a line feed or as the last character of the text;
    // anywhere else it is ordinary content.
    bool AtFieldEnd() const {
        if (pos_ >= text_.size()) return true;
        const char c = text_[pos_];
        return c == ',' || c == '\n' || (c == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n') ||
               (c == '\r' && pos_ + 1 == text_.size());
    }

    void SkipLineEnd() {
        if (pos_ < text_.size() && text_[pos_] == '\r') ++pos_;
        if (pos_ < text_.size() && text_[pos_] == '\n') {
            ++pos_;
            ++line_;
        }
    }

    CsvRecord& Resync(CsvRecord& rec, size_t start, int startLine, const char* why) {
        rec.fault = why;
        rec.fields.clear();
        const size_t nl = text_.find('\n', start);
        pos_ = nl == std::string_view::npos ? text_.size() : nl + 1;
        line_ = startLine + 1;
        return rec;
    }

    std::string_view text_;
    size_t pos_ = 0;
    int line_ = 1;
};

// Decodes each sequence to its code point to check its range. For E2 82 AC, the lead byte gives 2,
// then (2 << 6) | 2 = 130, then (130 << 6) | 44 = 8364, which is U+20AC and passes.
bool IsValidUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        int extra = 0;
        uint32_t cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // The last byte of the sequence sits at i + extra, so this catches text cut off in the
        // middle of a character.
        if (i + extra >= s.size()) return false;
        for (int k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not text.
        if ((extra == 1 && cp < 0x80) || (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000) ||
            cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

// The result is a view into the argument and lives only as long as it does.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// A faulty record is not blank, so it still gets reported. A row of bare commas is not blank
// either; it has several fields and is later skipped for its empty key or field count.
bool IsBlank(const CsvRecord& rec) {
    return rec.fault.empty() && rec.fields.size() == 1 && Trim(rec.fields[0]).empty();
}

// A bad header refuses the whole table, because the meaning of every column depends on it, while a
// bad row costs only itself.
std::optional<Table> ParseTable(std::string_view csv, std::string_view source) {
    CsvReader reader(csv);
    CsvRecord header;
    do {
        if (reader.AtEnd()) {
            log::Warn("{}: no header row; the table is not used", source);
            return std::nullopt;
        }
        header = reader.Next();
    } while (IsBlank(header));
    if (!header.fault.empty() || header.fields.size() < 2) {
        log::Warn("{}:{}: the header row must name the key column and at least one language{}{}; "
                  "the table is not used",
                  source, header.line, header.fault.empty() ? "" : ": ", header.fault);
        return std::nullopt;
    }

    Table table;
    for (size_t i = 1; i < header.fields.size(); ++i) {
        const std::string name(Trim(header.fields[i]));
        if (name.empty() || !IsValidUtf8(name)) {
            log::Warn("{}:{}: language column {} has no usable name; the table is not used", source,
                      header.line, i + 1);
            return std::nullopt;
        }
        for (const std::string& seen : table.languages) {
            if (seen == name) {
                log::Warn("{}:{}: language '{}' appears twice; the table is not used", source,
                          header.line, name);
                return std::nullopt;
            }
        }
        // The size before the push is the index this language is about to get: with the header
        // "key,German,English", fallback becomes 1.
        if (name == "English") table.fallback = table.languages.size();
        table.languages.push_back(name);
    }

    const size_t columns = header.fields.size();
    int skipped = 0;
    int emptyTexts = 0;
    while (!reader.AtEnd()) {
        CsvRecord rec = reader.Next();
        if (IsBlank(rec)) continue;
        // The checks below run in order and the first fault wins. Reading fields[0] relies on the
        // earlier ones, since a record with a reader fault has no fields.
        std::string fault = rec.fault;
        if (fault.empty() && rec.fields.size() != columns) {
            fault = "it has " + std::to_string(rec.fields.size()) + " fields, the header has " +
                    std::to_string(columns);
        }
        std::string key;
        if (fault.empty()) {
            key = std::string(Trim(rec.fields[0]));
            if (key.empty()) fault = "the key is empty";
        }
        if (fault.empty()) {
            for (const std::string& f : rec.fields) {
                if (!IsValidUtf8(f)) {
                    fault = "it is not valid UTF-8 text";
                    break;
                }
            }
        }
        // The first definition of a key wins; later duplicates are skipped.
        if (fault.empty() && table.index.contains(key)) fault = "key '" + key + "' was already defined";
        if (!fault.empty()) {
            log::Warn("{}:{}: row skipped: {}", source, rec.line, fault);
            ++skipped;
            continue;
        }
        // Dropping the key column makes texts[i] line up with languages[i]. Unlike keys and
        // language names, texts keep their surrounding spaces.
        std::vector<std::string> texts(rec.fields.begin() + 1, rec.fields.end());
        for (const std::string& t : texts) emptyTexts += t.empty() ? 1 : 0;
        // The row count is read before the push, so it is the index of the row added next;
        // swapping the two lines would point every key one row too far.
        table.index.emplace(std::move(key), table.rows.size());
        table.rows.push_back(std::move(texts));
    }
    log::Info("{}: {} keys in {} languages{}", source, table.rows.size(), table.languages.size(),
              skipped ? fmt::format(", {} bad rows skipped", skipped) : std::string());
    if (emptyTexts > 0) {
        log::Info("{}: {} empty translations show the {} text", source, emptyTexts,
                  table.languages[table.fallback]);
    }
    return table;
}

// The event comes last, so listeners that call Get already see the new table and a current
// language that exists in it. A language the new table lacks is replaced by the fallback column's.
void Install(Table table) {
    State& s = S();
    s.table = std::move(table);
    s.reportedMissing.clear();
    bool known = false;
    for (const std::string& l : s.table->languages) known = known || l == s.current;
    if (!known) s.current = s.table->languages[s.table->fallback];
    s.changed.Raise();
}

std::optional<size_t> LanguageColumn(const Table& t, std::string_view language) {
    for (size_t i = 0; i < t.languages.size(); ++i) {
        if (t.languages[i] == language) return i;
    }
    return std::nullopt;
}

}  // namespace

void Localization::SetFolder(const std::filesystem::path& folder) { S().folder = folder; }

const std::filesystem::path& Localization::Folder() { return S().folder; }

bool Localization::Load(std::string_view name) {
    // Any ".." is refused, even inside a name such as "a..b", but a single dot passes: "ui.main"
    // loads "ui.main.csv".
    if (name.empty() || name.find('/') != std::string_view::npos ||
        name.find('\\') != std::string_view::npos || name.find("..") != std::string_view::npos) {
        log::Warn("localization: '{}' is not a table name; nothing loaded", name);
        return false;
    }
    return LoadFile(S().folder / (std::string(name) + ".csv"));
}

bool Localization::LoadFile(const std::filesystem::path& file) {
    std::error_code ec;
    // The error_code overload reports a missing file as a value instead of throwing. Asking for
    // the size first avoids pulling an oversized file into memory.
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) {
        log::Warn("{}: cannot read the translation table ({}); {}", file.string(), ec.message(),
                  S().table ? "the table loaded before stays" : "texts show their keys");
        return false;
    }
    if (size > kMaxFileBytes) {
        log::Warn("{}: {} bytes is more than a translation table may have ({}); not loaded",
                  file.string(), size, kMaxFileBytes);
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that could not be opened ends up here with its fail bit set, rather than being parsed
    // as empty text.
    if (!in.good() && !in.eof()) {
        log::Warn("{}: reading the translation table failed; not loaded", file.string());
        return false;
    }
    return LoadText(text, file.string());
}

bool Localization::LoadText(std::string_view csv, std::string_view source) {
    // Checked again because callers can pass text directly, without going through LoadFile.
    if (csv.size() > kMaxFileBytes) {
        log::Warn("{}: the translation table is too large; not loaded", source);
        return false;
    }
    std::optional<Table> table = ParseTable(csv, source);
    if (!table) return false;
    Install(std::move(*table));
    return true;
}

bool Localization::SetLanguage(std::string_view language) {
    State& s = S();
    if (!s.table || !LanguageColumn(*s.table, language)) {
        log::Warn("localization: no language '{}' in the translation table; '{}' stays", language,
                  s.current);
        return false;
    }
    // Choosing the language already in use succeeds without raising the event, so labels do not
    // refresh for nothing.
    if (s.current == language) return true;
    s.current = std::string(language);
    s.changed.Raise();
    return true;
}

const std::string& Localization::CurrentLanguage() { return S().current; }

// The reference points into the loaded table, so it must not be kept across Reset; a later load
// changes what it shows.
const std::vector<std::string>& Localization::Languages() {
    static const std::vector<std::string> none;
    return S().table ? S().table->languages : none;
}

bool Localization::HasLanguage(std::string_view language) {
    return S().table && LanguageColumn(*S().table, language).has_value();
}

std::string Localization::Get(std::string_view key) { return Get(key, S().current); }

std::string Localization::Get(std::string_view key, std::string_view language) {
    State& s = S();
    // Labels may ask before the table is loaded (they refresh when it is): no report then.
    if (!s.table) return std::string(key);
    const Table& t = *s.table;
    if (auto it = t.index.find(key); it != t.index.end()) {
        const std::vector<std::string>& row = t.rows[it->second];
        // An unknown language is not an error here: it has no column, so the fallback text
        // answers. With columns English and German and the row "Yes" and "", asking for German
        // gives "Yes".
        if (auto col = LanguageColumn(t, language); col && !row[*col].empty()) return row[*col];
        if (!row[t.fallback].empty()) return row[t.fallback];
        if (s.reportedMissing.emplace(key).second)
            log::Warn("localization: key '{}' has no text in any language; the key is shown", key);
        return std::string(key);
    }
    // emplace reports true only on the first insertion, which is what limits the warning to once
    // per key.
    if (s.reportedMissing.emplace(key).second)
        log::Warn("localization: no key '{}' in the translation table; the key is shown", key);
    return std::string(key);
}

// True even for a key whose texts are all empty, for which Get still returns the key itself.
bool Localization::HasKey(std::string_view key) { return S().table && S().table->index.contains(key); }

size_t Localization::KeyCount() { return S().table ? S().table->rows.size() : 0; }

Event<>& Localization::LanguageChanged() { return S().changed; }

// No event is raised, so listeners are not told that the texts are gone.
void Localization::Reset() {
    State& s = S();
    s.folder = "content/localization";
    s.table.reset();
    s.current = "English";
    s.reportedMissing.clear();
}

}  // namespace engine
