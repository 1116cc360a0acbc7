#pragma once
// The libcurl side of a web request, shared by WebRequest and WebRequests. Include it from
// .cpp files of engine/platform only: libcurl's headers are not visible elsewhere.

#include "engine/platform/WebRequest.h"

#include <curl/curl.h>

#include <memory>
#include <string>

namespace engine {

struct CurlEasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};

/// One easy handle with the buffers its callbacks fill.
struct WebRequest::Transfer {
    std::unique_ptr<CURL, CurlEasyDeleter> easy;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    std::string* body = nullptr;
    HttpHeaders* headers = nullptr;
    std::string* statusLine = nullptr;
    size_t maxBodyBytes = 0;
    size_t maxHeaderBytes = 0;
    size_t headerBytes = 0;       ///< header bytes received, all responses of the transfer
    bool inHeaders = true;        ///< between a status line and the blank line ending its headers
    bool bodyTooLarge = false;
    bool headersTooLarge = false;
    bool stopAtBody = false;      ///< end the transfer when the body starts (the probe)
    bool stoppedAtBody = false;
};

namespace detail {

/// libcurl's header callback: reads one received line of a response's head (status line,
/// field or the blank line that ends it) into the transfer, and refuses the transfer (returns
/// 0) once the head passes its cap. `user` is the WebRequest::Transfer.
size_t OnHeaderLine(char* data, size_t size, size_t count, void* user);

/// Sets libcurl up once for the process.
void EnsureCurlReady();

/// Creates and configures the easy handle: http/https only (redirects too), TLS verification,
/// time limits, redirect limit, user agent, callbacks. False when libcurl refused a setting
/// that safety depends on.
bool ConfigureEasy(WebRequest::Transfer& transfer, WebRequest* owner, const std::string& url, WebMethod method,
                   const WebRequestSettings& settings);

struct TransferOutcome {
    WebResult result;
    std::string error;
};

/// Turns libcurl's result and the last status into the request's outcome.
TransferOutcome Classify(const WebRequest::Transfer& transfer, CURLcode code, long status);

}  // namespace detail
}  // namespace engine
