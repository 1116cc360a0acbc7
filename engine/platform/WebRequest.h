#pragma once
// One HTTP exchange (GET or HEAD) that finishes over frames. The caller owns the request;
// dropping it aborts the exchange. A timed sequence waits for it:
//
//     auto request = engine::WebRequest::Get(url);
//     co_await request->Send();
//     if (request->result() == engine::WebResult::Success) Use(request->text());
//
// Transfers run on libcurl's multi interface, advanced once per frame by the world's
// engine::WebRequests; nothing here blocks the frame except the explicit ProbeBlocking.

#include "engine/core/AsyncOperation.h"
#include "engine/platform/HttpHeaders.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace engine {

class WebRequests;

/// How a web request ended.
enum class WebResult {
    InProgress,       ///< Not sent yet, or still running.
    Success,          ///< A response with a status below 400 (or a local file read).
    ConnectionError,  ///< No usable response: unknown host, refused or broken connection, TLS failure, missing file.
    ProtocolError,    ///< A status of 400 or above, or a reply that is not valid HTTP.
    Timeout,          ///< The connect or total time limit ran out.
    TooLarge,         ///< The body or the headers passed their cap; the body holds what came up to the cap.
    Refused,          ///< The address or a redirect target is not http/https, or too many redirects.
    Cancelled,        ///< Aborted, or its manager shut down first.
};

/// A short name of the result for log lines ("Success", "Timeout", ...).
const char* ToString(WebResult result);

enum class WebMethod { Get, Head };

/// Limits and options of one request. The defaults suit small downloads in the game.
struct WebRequestSettings {
    /// Time to connect (name lookup, TCP and TLS). [Limit: 1 ms .. totalTimeout]
    std::chrono::milliseconds connectTimeout{10'000};
    /// Time for the whole exchange, redirects included. [Limit: >= 1 ms]
    std::chrono::milliseconds totalTimeout{30'000};
    /// Body size cap in bytes (8 MiB); a longer body ends the request as TooLarge. [Limit: <= 1 GiB]
    size_t maxBodyBytes = size_t{8} << 20;
    /// Cap on the header bytes of one response (64 KiB). [Limit: >= 1 KiB]
    size_t maxHeaderBytes = size_t{64} << 10;
    /// Redirects followed, each only to http or https. [Limit: 0 .. 20]
    int maxRedirects = 5;
    /// Sent as the User-Agent header.
    std::string userAgent = "Brasslock3D (Linux)";
    /// Accept "file://" addresses of this machine, read at once from disk under the same size
    /// cap. Redirects can never lead to a file, whatever this says.
    bool allowLocalFile = false;
};

class WebRequest final : public AsyncOperation {
public:
    /// A request that is not sent yet; see Get and Head.
    WebRequest(WebMethod method, std::string url, WebRequestSettings settings = {});
    /// Aborts a running exchange and frees it.
    ~WebRequest() override;
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    /// Makes a GET request for the address (not sent yet).
    static std::unique_ptr<WebRequest> Get(std::string url, WebRequestSettings settings = {});
    /// Makes a HEAD request for the address (not sent yet): status and headers only.
    static std::unique_ptr<WebRequest> Head(std::string url, WebRequestSettings settings = {});

    /// Starts the exchange on the current world's web requests and returns this request, so a
    /// sequence can write `co_await request->Send();`. Call once.
    WebRequest& Send();
    /// Stops a running exchange; the request ends as Cancelled. No effect once it is done.
    void Abort();

    /// How the request ended; InProgress until it is done.
    WebResult result() const { return result_; }
    /// HTTP status of the last response received (0 when none, and for local files).
    long responseCode() const { return responseCode_; }
    /// Header fields of the last response received (after redirects: the final one's).
    const HttpHeaders& responseHeaders() const { return headers_; }
    /// First value of a response header, names compared without regard to case.
    std::optional<std::string_view> GetResponseHeader(std::string_view name) const { return headers_.Find(name); }
    /// The body as text (the bytes as received, no decoding).
    const std::string& text() const { return body_; }
    /// The body as bytes.
    std::span<const uint8_t> bytes() const {
        return {reinterpret_cast<const uint8_t*>(body_.data()), body_.size()};
    }
    /// What went wrong, empty on success (for a status error: the status line, e.g. "HTTP/1.1 404 Not Found").
    const std::string& error() const { return error_; }
    const std::string& url() const { return url_; }
    WebMethod method() const { return method_; }
    const WebRequestSettings& settings() const { return settings_; }
    /// True once Send was called.
    bool sent() const { return sent_; }

    /// Opens the address with a GET and closes it as soon as the response starts. Blocks the
    /// calling thread for at most `timeout`. True when a response with a status below 400 came.
    static bool ProbeBlocking(std::string_view url, std::chrono::milliseconds timeout);

    /// The device's network reachability as far as this process has seen it: false after the
    /// last finished http/https exchange could not reach its server (no connection, time-out),
    /// true after it reached one (whatever the status), and true before any exchange ended.
    /// Never blocks: it is what a label or an indicator asks every frame.
    static bool InternetReachable();

    struct Transfer;  // libcurl state, defined in the .cpp

private:
    friend class WebRequests;

    WebRequest& Send(WebRequests& manager);
    // Checks the address and serves local files; false when the request already ended.
    bool Prepare();
    bool ConfigureTransfer();
    // Called by the manager (or the blocking probe) when libcurl finished the transfer.
    void CompleteTransfer(int curlCode);
    void UpdateProgress();
    void Finish(WebResult result, std::string error);
    void ReadLocalFile();

    WebMethod method_;
    std::string url_;
    WebRequestSettings settings_;
    WebResult result_ = WebResult::InProgress;
    long responseCode_ = 0;
    HttpHeaders headers_;
    std::string statusLine_;
    std::string body_;
    std::string error_;
    bool sent_ = false;
    WebRequests* manager_ = nullptr;
    std::unique_ptr<Transfer> transfer_;
};

}  // namespace engine
