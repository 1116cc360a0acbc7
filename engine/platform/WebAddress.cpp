#include "engine/platform/WebAddress.h"

#include <curl/curl.h>

#include <algorithm>
#include <memory>

namespace engine {

namespace {

struct UrlDeleter {
    void operator()(CURLU* u) const { curl_url_cleanup(u); }
};
struct CurlTextDeleter {
    void operator()(char* p) const { curl_free(p); }
};
using UrlHandle = std::unique_ptr<CURLU, UrlDeleter>;
using CurlText = std::unique_ptr<char, CurlTextDeleter>;

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// Control characters, spaces and non-ASCII bytes have no place in an address we send or open;
// the URL parser would otherwise reinterpret some of them.
bool HasOnlyUrlCharacters(std::string_view url) {
    for (char c : url) {
        const auto b = static_cast<unsigned char>(c);
        if (b <= 0x20 || b >= 0x7f) return false;
    }
    return true;
}

// Parses the address with libcurl's URL parser; null when it is not well-formed.
UrlHandle ParseUrl(std::string_view url) {
    if (url.empty() || url.size() > WebAddress::kMaxLength || !HasOnlyUrlCharacters(url)) return nullptr;
    UrlHandle handle(curl_url());
    if (!handle) return nullptr;
    const std::string text(url);
    if (curl_url_set(handle.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) return nullptr;
    return handle;
}

std::optional<std::string> Part(CURLU* u, CURLUPart part, unsigned flags = 0) {
    char* raw = nullptr;
    if (curl_url_get(u, part, &raw, flags) != CURLUE_OK || raw == nullptr) return std::nullopt;
    CurlText owned(raw);
    return std::string(owned.get());
}

}  // namespace

bool WebAddress::IsWeb(std::string_view url) {
    // The scheme is checked on the text itself: the parser forgives missing or extra slashes.
    if (!StartsWithNoCase(url, "http://") && !StartsWithNoCase(url, "https://")) return false;
    const UrlHandle u = ParseUrl(url);
    if (!u) return false;
    const auto scheme = Part(u.get(), CURLUPART_SCHEME);
    const auto host = Part(u.get(), CURLUPART_HOST);
    return scheme && (*scheme == "http" || *scheme == "https") && host && !host->empty();
}

bool WebAddress::HasFileScheme(std::string_view url) { return StartsWithNoCase(url, "file:"); }

std::optional<std::filesystem::path> WebAddress::LocalFilePath(std::string_view url) {
    if (!StartsWithNoCase(url, "file://")) return std::nullopt;
    const UrlHandle u = ParseUrl(url);
    if (!u) return std::nullopt;
    const auto scheme = Part(u.get(), CURLUPART_SCHEME);
    if (!scheme || *scheme != "file") return std::nullopt;
    // curl normalises "file://localhost/x" to an empty host; any other host is another machine.
    const auto host = Part(u.get(), CURLUPART_HOST);
    if (host && !host->empty() && *host != "localhost") return std::nullopt;
    const auto path = Part(u.get(), CURLUPART_PATH, CURLU_URLDECODE);
    if (!path || path->empty() || path->front() != '/' || path->find('\0') != std::string::npos) {
        return std::nullopt;
    }
    return std::filesystem::path(*path);
}

std::string WebAddress::ForLog(std::string_view url) {
    const size_t cut = url.find_first_of("?#");
    std::string shown(url.substr(0, std::min(cut, size_t{200})));
    for (char& c : shown) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7f) c = '?';
    }
    if (cut != std::string_view::npos || url.size() > 200) shown += "...";
    return shown;
}

}  // namespace engine
