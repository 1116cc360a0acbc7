/*
 * Wraps nlohmann::json in free functions, so callers can test, read and parse values without its
 * full header. Parse runs NestingDepth over the raw text before it builds a tree, and reports
 * failure through its return value and `why` instead of an exception. Brief renders a value for
 * log lines through AppendBrief, which recurses but stops on a length and a depth bound.
 */
#include "engine/core/Json.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>

namespace engine::json {

// The pointer refers into `j`, so it lasts only as long as that member does.
const Json* Member(const Json& j, const char* key) {
    if (!j.is_object()) return nullptr;
    auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
}
bool IsNumber(const Json& j) { return j.is_number(); }
// Goes by how the number was written: 3 counts, 3.0 is stored as a float and does not.
bool IsInteger(const Json& j) { return j.is_number_integer() || j.is_number_unsigned(); }
bool IsBool(const Json& j) { return j.is_boolean(); }
bool IsString(const Json& j) { return j.is_string(); }
bool IsArray(const Json& j) { return j.is_array(); }
bool IsObject(const Json& j) { return j.is_object(); }
bool IsNull(const Json& j) { return j.is_null(); }
size_t Size(const Json& j) { return j.size(); }
// Throws when `i` is past the end or `j` is not an array, so check IsArray and Size first.
const Json& At(const Json& j, size_t i) { return j.at(i); }
double AsDouble(const Json& j) { return j.get<double>(); }
// A float is truncated toward zero: 2.9 gives 2.
long long AsInt(const Json& j) { return j.get<long long>(); }
bool AsBool(const Json& j) { return j.get<bool>(); }
std::string AsString(const Json& j) { return j.get<std::string>(); }

namespace {

constexpr size_t kBriefChars = 60;

// Appends the value's compact text until `out` is longer than the brief can show.
void AppendBrief(const Json& j, std::string& out, int depth) {
    if (out.size() > kBriefChars) return;
    if (depth > 8) {
        out += "...";
        return;
    }
    if (j.is_array()) {
        out += '[';
        bool first = true;
        for (const Json& item : j) {
            if (out.size() > kBriefChars) return;
            if (!first) out += ',';
            first = false;
            AppendBrief(item, out, depth + 1);
        }
        out += ']';
    } else if (j.is_object()) {
        out += '{';
        bool first = true;
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (out.size() > kBriefChars) return;
            if (!first) out += ',';
            first = false;
            // Dumping the key as a JSON string adds the quotes and escapes.
            out += Json(it.key()).dump();
            out += ':';
            AppendBrief(it.value(), out, depth + 1);
        }
        out += '}';
    } else {
        // With the `replace` handler, invalid UTF-8 in a string becomes a replacement character;
        // the default handler would throw.
        std::string s = j.dump(-1, ' ', false, Json::error_handler_t::replace);
        // Keeps 61 characters, one over the limit, so that Brief can still tell the text was cut.
        out += s.size() > kBriefChars ? s.substr(0, kBriefChars + 1) : s;
    }
}

}  // namespace

std::string Brief(const Json& j) {
    std::string s;
    AppendBrief(j, s, 0);
    // 57 characters plus the three dots make exactly 60.
    if (s.size() > kBriefChars) s = s.substr(0, kBriefChars - 3) + "...";
    return s;
}

int NestingDepth(std::string_view text, int limit, bool allowComments) {
    int depth = 0;
    int deepest = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            for (++i; i < text.size() && text[i] != '"'; ++i) {
                // Skips the escaped character, so \" does not end the string.
                if (text[i] == '\\') ++i;
            }
        } else if (allowComments && c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            while (i < text.size() && text[i] != '\n') ++i;
        } else if (allowComments && c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            const size_t end = text.find("*/", i + 2);
            // Lands on the closing slash, which the loop's ++i then passes; an unclosed comment
            // ends the scan.
            i = end == std::string_view::npos ? text.size() : end + 1;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
            // Depth grows by one at a time, so this returns limit + 1.
            if (deepest > limit) return deepest;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

std::optional<Json> Parse(std::string_view text, std::string* why, bool allowComments) {
    // The depth is checked on the text first: a hostile file never becomes a deep tree, whose
    // every later walk (loading, warnings, freeing) would recurse as deep.
    if (const int depth = NestingDepth(text, kMaxDepth, allowComments); depth > kMaxDepth) {
        if (why) *why = "nested deeper than " + std::to_string(kMaxDepth) + " levels; refused";
        return std::nullopt;
    }
    // With exceptions off, a syntax error yields a discarded value.
    Json j = Json::parse(text, nullptr, /*allow_exceptions=*/false, allowComments);
    if (!j.is_discarded()) return j;
    if (why) {
        // Parse again with exceptions only to get the position of the fault for the log.
        *why = "not valid JSON";
        try {
            [[maybe_unused]] const Json unused = Json::parse(text, nullptr, true, allowComments);
        } catch (const std::exception& e) {
            *why = e.what();
        }
    }
    return std::nullopt;
}

// nlohmann::json keeps members sorted by name, so this is not file order.
std::vector<std::string> Keys(const Json& j) {
    std::vector<std::string> keys;
    if (!j.is_object()) return keys;
    for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
    return keys;
}

}  // namespace engine::json
