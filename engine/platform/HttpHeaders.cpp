/*
 * Keeps header fields in one vector in arrival order and looks them up by linear scan. AddLine
 * splits a raw line at its first colon, checks the name and hands both halves to Add, which trims
 * the value; lookups go through SameName. The views returned by Find and FindAll point into the
 * stored strings, so use or copy them before the next change to the list.
 */
#include "engine/platform/HttpHeaders.h"

namespace engine {

namespace {

std::string_view TrimSpace(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// Characters allowed in a field name (an HTTP token).
bool IsTokenChar(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    switch (c) {
        case '!': case '#': case '$': case '%': case '&': case '\'': case '*': case '+':
        case '-': case '.': case '^': case '_': case '`': case '|': case '~':
            return true;
        default:
            return false;
    }
}

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool HttpHeaders::SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) return false;
    }
    return true;
}

void HttpHeaders::Add(std::string_view name, std::string_view value) {
    entries_.push_back(Entry{std::string(name), std::string(TrimSpace(value))});
}

bool HttpHeaders::AddLine(std::string_view line) {
    if (line.empty()) return false;
    if (line.front() == ' ' || line.front() == '\t') {
        // Obsolete line folding: the line belongs to the previous field's value.
        if (entries_.empty()) return false;
        const std::string_view more = TrimSpace(line);
        std::string& value = entries_.back().value;
        if (!more.empty()) {
            if (!value.empty()) value += ' ';
            value.append(more);
        }
        return true;
    }
    const size_t colon = line.find(':');
    // A colon in first place would mean an empty name, so such a line is refused like one without
    // a colon.
    if (colon == std::string_view::npos || colon == 0) return false;
    const std::string_view name = line.substr(0, colon);
    // Spaces are not token characters, so "Host : x" is refused because of the space before its
    // colon.
    for (char c : name) {
        if (!IsTokenChar(c)) return false;
    }
    Add(name, line.substr(colon + 1));
    return true;
}

std::optional<std::string_view> HttpHeaders::Find(std::string_view name) const {
    for (const Entry& e : entries_) {
        if (SameName(e.name, name)) return std::string_view(e.value);
    }
    return std::nullopt;
}

std::vector<std::string_view> HttpHeaders::FindAll(std::string_view name) const {
    std::vector<std::string_view> values;
    for (const Entry& e : entries_) {
        if (SameName(e.name, name)) values.emplace_back(e.value);
    }
    return values;
}

}  // namespace engine
