/*
 * Takes one request from its settings to a final result. Send calls Prepare, which either ends the
 * request at once (a refused address, a local file) or builds the libcurl transfer that the
 * manager's Add puts to work. The manager then calls UpdateProgress while the transfer runs and
 * CompleteTransfer when libcurl is done; ProbeBlocking shares Prepare and CompleteTransfer but
 * runs the transfer itself. Finish records the outcome, and a transfer must leave the multi handle
 * before it is freed.
 */
#include "engine/platform/WebRequest.h"

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/WebAddress.h"
#include "engine/platform/WebRequests.h"
#include "engine/platform/WebTransfer.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace engine {

namespace {

using namespace std::chrono_literals;

constexpr size_t kMaxBodyCap = size_t{1} << 30;
constexpr size_t kMinHeaderCap = 1024;
constexpr int kMaxRedirectLimit = 20;

// Limits outside their documented range are a caller's mistake; they are pulled back in range.
WebRequestSettings Checked(WebRequestSettings s) {
    if (!QX_ASSERT(s.totalTimeout >= 1ms, "web request totalTimeout must be at least 1 ms")) s.totalTimeout = 30s;
    if (!QX_ASSERT(s.connectTimeout >= 1ms, "web request connectTimeout must be at least 1 ms")) s.connectTimeout = 10s;
    // Comes after totalTimeout is settled, since that is the upper bound: connect 10 s with total
    // 5 s gives connect 5 s.
    s.connectTimeout = std::min(s.connectTimeout, s.totalTimeout);
    if (!QX_ASSERT(s.maxBodyBytes <= kMaxBodyCap, "web request maxBodyBytes is limited to 1 GiB")) {
        s.maxBodyBytes = kMaxBodyCap;
    }
    if (!QX_ASSERT(s.maxHeaderBytes >= kMinHeaderCap, "web request maxHeaderBytes must be at least 1 KiB")) {
        s.maxHeaderBytes = kMinHeaderCap;
    }
    if (!QX_ASSERT(s.maxRedirects >= 0 && s.maxRedirects <= kMaxRedirectLimit,
                   "web request maxRedirects must be within 0..20")) {
        s.maxRedirects = std::clamp(s.maxRedirects, 0, kMaxRedirectLimit);
    }
    return s;
}

const char* MethodName(WebMethod method) { return method == WebMethod::Head ? "HEAD" : "GET"; }

}  // namespace

const char* ToString(WebResult result) {
    switch (result) {
        case WebResult::InProgress: return "InProgress";
        case WebResult::Success: return "Success";
        case WebResult::ConnectionError: return "ConnectionError";
        case WebResult::ProtocolError: return "ProtocolError";
        case WebResult::Timeout: return "Timeout";
        case WebResult::TooLarge: return "TooLarge";
        case WebResult::Refused: return "Refused";
        case WebResult::Cancelled: return "Cancelled";
    }
    return "?";
}

WebRequest::WebRequest(WebMethod method, std::string url, WebRequestSettings settings)
    : method_(method), url_(std::move(url)), settings_(Checked(std::move(settings))) {}

// The manager's list and the easy handle hold bare pointers to this request. Remove must run while
// transfer_ still exists, to take its handle out of the multi handle.
WebRequest::~WebRequest() {
    if (manager_ != nullptr) manager_->Remove(*this);
}

std::unique_ptr<WebRequest> WebRequest::Get(std::string url, WebRequestSettings settings) {
    return std::make_unique<WebRequest>(WebMethod::Get, std::move(url), std::move(settings));
}

std::unique_ptr<WebRequest> WebRequest::Head(std::string url, WebRequestSettings settings) {
    return std::make_unique<WebRequest>(WebMethod::Head, std::move(url), std::move(settings));
}

WebRequest& WebRequest::Send() {
    if (!QX_ASSERT(World::HasCurrent(), "web requests need a world: create an engine::World first")) {
        // A request sent earlier keeps the state it has; only an unsent one is ended here.
        if (!sent_) {
            sent_ = true;
            Finish(WebResult::ConnectionError, "no world to run the request");
        }
        return *this;
    }
    return Send(WebRequests::Get());
}

WebRequest& WebRequest::Send(WebRequests& manager) {
    if (!QX_ASSERT(!sent_, "a web request is sent only once; make a new one")) return *this;
    sent_ = true;
    if (!Prepare()) return *this;
    if (!manager.Add(*this)) {
        transfer_.reset();
        Finish(WebResult::ConnectionError, "the transfer could not be started");
    }
    return *this;
}

void WebRequest::Abort() {
    if (isDone()) return;
    if (manager_ != nullptr) manager_->Remove(*this);
    transfer_.reset();
    // Covers a request aborted before it was sent: a later Send then returns without starting it.
    sent_ = true;
    Finish(WebResult::Cancelled, "aborted");
}

// File addresses are sorted out first, because IsWeb accepts only http and https and would refuse
// an allowed local file. A file that was read well also returns false, as nothing is left to
// transfer.
bool WebRequest::Prepare() {
    if (WebAddress::HasFileScheme(url_)) {
        if (!settings_.allowLocalFile) {
            Finish(WebResult::Refused, "local file addresses are not allowed for this request");
            return false;
        }
        ReadLocalFile();
        return false;
    }
    if (!WebAddress::IsWeb(url_)) {
        Finish(WebResult::Refused, "only well-formed http and https addresses are fetched");
        return false;
    }
    if (!ConfigureTransfer()) {
        transfer_.reset();
        Finish(WebResult::ConnectionError, "the transfer could not be set up");
        return false;
    }
    return true;
}

// The transfer writes straight into this request's members, and libcurl keeps `this` so that Pump
// can find the owner. Both rely on the request being neither copied nor moved while it runs.
bool WebRequest::ConfigureTransfer() {
    transfer_ = std::make_unique<Transfer>();
    Transfer& t = *transfer_;
    t.body = &body_;
    t.headers = &headers_;
    t.statusLine = &statusLine_;
    t.maxBodyBytes = settings_.maxBodyBytes;
    t.maxHeaderBytes = settings_.maxHeaderBytes;
    return detail::ConfigureEasy(t, this, url_, method_, settings_);
}

namespace {
std::atomic<bool> g_reachable{true};
}

bool WebRequest::InternetReachable() { return g_reachable.load(std::memory_order_relaxed); }

// Status and outcome are read from transfer_, so it is freed only after both are taken. The
// manager has already called Remove by then.
void WebRequest::CompleteTransfer(int curlCode) {
    Transfer& t = *transfer_;
    long status = 0;
    curl_easy_getinfo(t.easy.get(), CURLINFO_RESPONSE_CODE, &status);
    responseCode_ = status;
    const detail::TransferOutcome outcome = detail::Classify(t, static_cast<CURLcode>(curlCode), status);
    transfer_.reset();
    // Only exchanges that went out to a server tell whether the network reaches one.
    if (outcome.result == WebResult::Success || outcome.result == WebResult::ProtocolError ||
        outcome.result == WebResult::TooLarge) {
        // A 404 or an oversized answer counts as reached, since a server had to reply. Refused
        // matches neither branch and leaves the flag as it was.
        g_reachable.store(true, std::memory_order_relaxed);
    } else if (outcome.result == WebResult::ConnectionError || outcome.result == WebResult::Timeout) {
        g_reachable.store(false, std::memory_order_relaxed);
    }
    Finish(outcome.result, outcome.error);
}

void WebRequest::UpdateProgress() {
    if (!transfer_ || !transfer_->easy) return;
    curl_off_t received = 0;
    curl_off_t expected = -1;
    curl_easy_getinfo(transfer_->easy.get(), CURLINFO_SIZE_DOWNLOAD_T, &received);
    curl_easy_getinfo(transfer_->easy.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &expected);
    // libcurl reports -1 for an unknown length, and progress then stays where it was. With 512 of
    // 2048 bytes it becomes 0.25; with all 2048 it is held at 0.99.
    if (expected > 0) {
        // Stays below 1 until the request is done.
        SetProgress(std::min(0.99f, static_cast<float>(received) / static_cast<float>(expected)));
    }
}

// Clearing manager_ keeps the destructor from calling Remove on a manager the request has left.
// MarkDone comes last, so result and error are already set when the operation counts as done.
void WebRequest::Finish(WebResult result, std::string error) {
    manager_ = nullptr;
    result_ = result;

    error_ = std::move(error);
    if (result == WebResult::Refused || result == WebResult::TooLarge) {
        log::Warn("web request {} {}: {}: {}", MethodName(method_), WebAddress::ForLog(url_), ToString(result), error_);
    } else if (result != WebResult::Success && result != WebResult::Cancelled) {
        log::Info("web request {} {}: {}: {}", MethodName(method_), WebAddress::ForLog(url_), ToString(result), error_);
    }
    MarkDone();
}

void WebRequest::ReadLocalFile() {
    namespace fs = std::filesystem;
    const auto path = WebAddress::LocalFilePath(url_);
    if (!path) {
        Finish(WebResult::Refused, "not a well-formed address of a file on this machine");
        return;
    }
    std::error_code ec;
    if (!fs::is_regular_file(*path, ec)) {
        Finish(WebResult::ConnectionError, "no such file: " + path->string());
        return;
    }
    std::ifstream in(*path, std::ios::binary);
    if (!in) {
        Finish(WebResult::ConnectionError, "cannot open " + path->string());
        return;
    }
    // One byte past the cap tells a file that is too large from one that fits exactly.
    const size_t cap = settings_.maxBodyBytes;
    // With a cap of 10 the buffer is 11 bytes: a 10-byte file yields 10 and fits, a longer one
    // yields 11 and is too large.
    body_.resize(cap + 1);
    in.read(body_.data(), static_cast<std::streamsize>(body_.size()));
    // A file shorter than the buffer sets eofbit and failbit, which is normal here; badbit is what
    // marks a real read error.
    if (in.bad()) {
        body_.clear();
        Finish(WebResult::ConnectionError, "cannot read " + path->string());
        return;
    }
    body_.resize(static_cast<size_t>(in.gcount()));
    // Emptied before the size check, so a HEAD request succeeds whatever the file's size.
    if (method_ == WebMethod::Head) body_.clear();
    if (body_.size() > cap) {
        body_.resize(cap);
        Finish(WebResult::TooLarge, "file larger than " + std::to_string(cap) + " bytes");
        return;
    }
    Finish(WebResult::Success, "");
}

bool WebRequest::ProbeBlocking(std::string_view url, std::chrono::milliseconds timeout) {
    WebRequestSettings settings;
    // A timeout of 0 would otherwise fail the test in Checked and be replaced by 30 s.
    settings.totalTimeout = std::max(timeout, std::chrono::milliseconds{1});
    settings.connectTimeout = std::min(settings.connectTimeout, settings.totalTimeout);
    settings.maxBodyBytes = 0;
    WebRequest probe(WebMethod::Get, std::string(url), settings);
    probe.sent_ = true;
    if (!probe.Prepare()) return false;
    // The stream counts as open once the response starts; its body is never read.
    probe.transfer_->stopAtBody = true;
    // When body data arrives, OnBody stops the transfer with a write error, which Classify treats
    // as a normal end; the status then decides the result.
    const CURLcode code = curl_easy_perform(probe.transfer_->easy.get());
    probe.CompleteTransfer(code);
    return probe.result() == WebResult::Success;
}

}  // namespace engine
