#include "engine/platform/WebTransfer.h"

#include "engine/core/Log.h"

#include <mutex>
#include <string_view>

namespace engine::detail {

namespace {

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto& t = *static_cast<WebRequest::Transfer*>(user);
    const size_t bytes = size * count;
    if (t.stopAtBody) {
        t.stoppedAtBody = true;
        return 0;  // anything but `bytes` ends the transfer
    }
    // The body never grows past the cap, so this cannot wrap below zero. With a cap of 10, 8 bytes
    // held and 5 arriving, room is 2: two bytes are kept, the flag is set and the transfer ends.
    const size_t room = t.maxBodyBytes - t.body->size();
    if (bytes > room) {
        t.body->append(data, room);
        t.bodyTooLarge = true;
        return 0;
    }
    t.body->append(data, bytes);
    return bytes;
}

}  // namespace

size_t OnHeaderLine(char* data, size_t size, size_t count, void* user) {
    auto& t = *static_cast<WebRequest::Transfer*>(user);
    const size_t bytes = size * count;
    std::string_view line(data, bytes);
    const bool statusLine = line.starts_with("HTTP/");
    // Each response (an interim 1xx, a redirect, then its target) starts with its status line
    // and its own headers; only the last response's are kept. The cap counts them all, so a
    // server cannot pass it by sending many small responses before the real one.
    if (statusLine) t.headers->Clear();
    t.inHeaders = line != "\r\n" && line != "\n";
    t.headerBytes += bytes;
    if (t.headerBytes > t.maxHeaderBytes) {
        t.headersTooLarge = true;
        return 0;
    }
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    if (statusLine) {
        t.statusLine->assign(line);
    } else if (!line.empty()) {
        t.headers->AddLine(line);  // a line that is no header field is dropped
    }
    return bytes;
}

// The once_flag makes later calls return without a second global start, also when several threads
// arrive together. A failed start is logged once and not retried.
void EnsureCurlReady() {
    static std::once_flag once;
    std::call_once(once, [] {
        const CURLcode code = curl_global_init(CURL_GLOBAL_DEFAULT);
        if (code != CURLE_OK) log::Error("web requests: libcurl did not start: {}", curl_easy_strerror(code));
    });
}

bool ConfigureEasy(WebRequest::Transfer& t, WebRequest* owner, const std::string& url, WebMethod method,
                   const WebRequestSettings& s) {
    EnsureCurlReady();
    t.easy.reset(curl_easy_init());
    CURL* e = t.easy.get();
    if (e == nullptr) return false;
    bool ok = true;
    const auto set = [&](CURLoption option, auto value) { ok = curl_easy_setopt(e, option, value) == CURLE_OK && ok; };
    set(CURLOPT_URL, url.c_str());
    set(CURLOPT_PRIVATE, static_cast<void*>(owner));
    set(CURLOPT_ERRORBUFFER, t.errorBuffer);
    set(CURLOPT_NOSIGNAL, 1L);
    // A request given up (timed out, or dropped at exit) must not wait for its name lookup:
    // libcurl's resolver thread would otherwise be joined, and getaddrinfo can block for
    // seconds with no network. With this the thread is left to finish on its own.
    set(CURLOPT_QUICK_EXIT, 1L);
    set(CURLOPT_PROTOCOLS_STR, "http,https");
    set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    set(CURLOPT_FOLLOWLOCATION, 1L);
    set(CURLOPT_MAXREDIRS, static_cast<long>(s.maxRedirects));
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
    set(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(s.connectTimeout.count()));
    set(CURLOPT_TIMEOUT_MS, static_cast<long>(s.totalTimeout.count()));
    set(CURLOPT_USERAGENT, s.userAgent.c_str());
    set(CURLOPT_WRITEFUNCTION, &OnBody);
    set(CURLOPT_WRITEDATA, static_cast<void*>(&t));
    set(CURLOPT_HEADERFUNCTION, &OnHeaderLine);
    set(CURLOPT_HEADERDATA, static_cast<void*>(&t));
    if (method == WebMethod::Head) set(CURLOPT_NOBODY, 1L);
    if (!ok) log::Error("web requests: libcurl refused a transfer setting; the request is not sent");
    return ok;
}

TransferOutcome Classify(const WebRequest::Transfer& t, CURLcode code, long status) {
    if (t.bodyTooLarge) {
        return {WebResult::TooLarge, "response body larger than " + std::to_string(t.maxBodyBytes) + " bytes"};
    }
    if (t.headersTooLarge) {
        return {WebResult::TooLarge, "response headers larger than " + std::to_string(t.maxHeaderBytes) + " bytes"};
    }
    // libcurl refuses on its own a single header line longer than it buffers (100 KiB) and
    // reports that as out of memory: it is an oversize answer, not a failed connection.
    if (code == CURLE_OUT_OF_MEMORY && t.inHeaders) {
        return {WebResult::TooLarge, "a response header line is longer than libcurl accepts"};
    }
    if (t.stoppedAtBody && code == CURLE_WRITE_ERROR) code = CURLE_OK;
    if (code == CURLE_OK) {
        if (status >= 400) {
            return {WebResult::ProtocolError,
                    t.statusLine->empty() ? "HTTP status " + std::to_string(status) : *t.statusLine};
        }
        if (status < 100 && t.statusLine->empty()) return {WebResult::ProtocolError, "no HTTP status received"};
        return {WebResult::Success, ""};
    }
    std::string detail = t.errorBuffer[0] != '\0' ? std::string(t.errorBuffer) : curl_easy_strerror(code);
    switch (code) {
        case CURLE_OPERATION_TIMEDOUT:
            return {WebResult::Timeout, std::move(detail)};
        case CURLE_UNSUPPORTED_PROTOCOL:
            // The first address was checked before sending, so this comes from the reply: a
            // redirect elsewhere than http/https, or something that is not HTTP at all.
            if (status >= 300 && status < 400) {
                return {WebResult::Refused, "redirect to a non-web address refused: " + detail};
            }
            return {WebResult::ProtocolError, std::move(detail)};
        case CURLE_TOO_MANY_REDIRECTS:
            return {WebResult::Refused, std::move(detail)};
        case CURLE_URL_MALFORMAT:
            return {WebResult::Refused, "malformed address: " + detail};
        case CURLE_WEIRD_SERVER_REPLY:
        case CURLE_HTTP2:
        case CURLE_HTTP2_STREAM:
        case CURLE_BAD_CONTENT_ENCODING:
        case CURLE_HTTP_RETURNED_ERROR:
            return {WebResult::ProtocolError, std::move(detail)};
        default:
            return {WebResult::ConnectionError, std::move(detail)};
    }
}

}  // namespace engine::detail
