/*
 * Runs HTTP requests against a small server on the loopback address and checks how each one ends:
 * result, status, headers, body and error text. A request is created, sent, and then moved along
 * by stepping the world's frames, while the server answers on its own thread with canned replies
 * chosen by path. Refused addresses and local files finish inside Send without any frame. The
 * tests also watch the shared manager's count of active requests, which must return to zero when a
 * request finishes, is aborted or dropped, or loses its world.
 */
#include "engine/platform/WebRequest.h"

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/HttpDate.h"
#include "engine/platform/WebRequests.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// cpp-httplib is used only when the test program links it (its compile flags come with it).
#if __has_include(<httplib.h>) && defined(CPPHTTPLIB_OPENSSL_SUPPORT)
#include <httplib.h>
// Guards the last test, which is compiled only when the library's header and its OpenSSL build
// flag are both present.
#define ORLO_TEST_HTTPLIB 1
#endif

namespace engine {
namespace {

using namespace std::chrono_literals;

// A small HTTP server on 127.0.0.1 for the tests: one thread, one connection at a time,
// answering each request with the bytes its handler returns (or holding the connection open
// without a word, for a stalled server).
class LoopbackServer {
public:
    // The bytes go out exactly as given, so a handler can also send malformed answers. With stall
    // set they are ignored and the connection stays silent.
    struct Reply {
        std::string bytes;
        bool stall = false;
    };
    using Handler = std::function<Reply(std::string_view method, std::string_view path)>;

    // The thread starts last, once the socket listens and the port is known, so a client may
    // connect as soon as the constructor returns. Starting it in the body also means that the
    // members declared after thread_ already exist when Run uses them.
    explicit LoopbackServer(Handler handler) : handler_(std::move(handler)) {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;  // any free port
        EXPECT_EQ(::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        EXPECT_EQ(::listen(listener_, 16), 0);
        // Binding to port 0 lets the system choose; reading the address back is how the chosen
        // port becomes known.
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { Run(); });
    }

    // The order matters. The shutdown makes accept fail and ends Run, the join waits for it, and
    // only then are descriptors closed. Closing the listener earlier could let its number be
    // reused while the thread still accepts on it.
    ~LoopbackServer() {
        ::shutdown(listener_, SHUT_RDWR);  // wakes the blocked accept
        thread_.join();
        ::close(listener_);
        for (int fd : stalled_) ::close(fd);
    }

    std::string Url(std::string_view path) const { return "http://127.0.0.1:" + std::to_string(port_) + std::string(path); }
    int port() const { return port_; }
    int requestCount() const { return requestCount_.load(); }
    // Returns a copy made under the lock, since the server thread replaces the string at each
    // request.
    std::string lastRequest() const {
        std::lock_guard lock(mutex_);
        return lastRequest_;
    }

    /// A complete response with a Content-Length.
    static Reply Respond(std::string_view status, std::string_view headers, std::string_view body,
                         bool sendBody = true) {
        // The headers are pasted in as they are, so each must end with its own CRLF.
        // Content-Length gives the full body size even when the body is left out, as an answer to
        // HEAD requires.
        std::string bytes = "HTTP/1.1 " + std::string(status) + "\r\n" + std::string(headers) +
                            "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n";
        if (sendBody) bytes += body;
        return {bytes};
    }

private:
    // Serves one connection after another; others wait in the listen queue. Each client gets one
    // answer, which is why the replies built by Respond announce "Connection: close".
    void Run() {
        for (;;) {
            const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            // The normal way out: accept fails once the destructor has shut the listener down.
            if (client < 0) return;
            // Limits each wait for the client to two seconds, so a silent one cannot hold the only
            // server thread, or the destructor's join, forever.
            timeval wait{2, 0};
            ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
            std::string request;
            char buffer[4096];
            // Reads up to the blank line that ends the headers, which may arrive in pieces. No
            // body is expected, and the size limit stops input that never reaches a blank line.
            while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
                const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
                if (n <= 0) break;
                request.append(buffer, static_cast<size_t>(n));
            }
            ++requestCount_;
            {
                std::lock_guard lock(mutex_);
                lastRequest_ = request;
            }
            // For "GET /hello HTTP/1.1" the spaces are at 3 and 10, so the method is the first 3
            // characters and the path is the 6 from position 4. Without any space the whole text
            // is the method and the path is empty.
            const size_t space1 = request.find(' ');
            const size_t space2 = request.find(' ', space1 + 1);
            const std::string method = request.substr(0, space1);
            const std::string path =
                space1 == std::string::npos ? "" : request.substr(space1 + 1, space2 - space1 - 1);
            const Reply reply = handler_(method, path);
            if (reply.stall) {
                // The descriptor is kept rather than closed, because closing would tell the client
                // that the answer is over. The loop goes on, so a stalled client does not block
                // later ones.
                stalled_.push_back(client);
                continue;
            }
            size_t sent = 0;
            while (sent < reply.bytes.size()) {
                // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a
                // client that has already left, as one does after hitting a size cap, into an
                // error instead of a signal that would end the test program.
                const ssize_t n = ::send(client, reply.bytes.data() + sent, reply.bytes.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) break;
                sent += static_cast<size_t>(n);
            }
            // Close only after the client did, so the response is never cut short by a reset.
            ::shutdown(client, SHUT_WR);
            // Discards whatever still arrives until the client closes or the two-second receive
            // limit passes.
            while (::recv(client, buffer, sizeof buffer, 0) > 0) {
            }
            ::close(client);
        }
    }

    Handler handler_;
    int listener_ = -1;
    // Written before the thread starts and not changed afterwards, so both threads may read it
    // without a lock.
    int port_ = 0;
    std::thread thread_;
    std::vector<int> stalled_;  // touched by the server thread only until it is joined
    // Atomic because the server thread counts while the test thread reads.
    std::atomic<int> requestCount_{0};
    // Guards lastRequest_; mutable so that the const getter can lock it.
    mutable std::mutex mutex_;
    std::string lastRequest_;
};

// The fixed date every test response carries.
const HttpDate::TimePoint kServerTime{784111777s};  // Sun, 06 Nov 1994 08:49:37 GMT

// Maps each path to one server behaviour. HEAD gets the same status and headers as GET, with the
// body left out where Respond builds the answer. The port is needed only for a redirect that names
// this server under another scheme.
LoopbackServer::Reply Serve(std::string_view method, std::string_view path, int port) {
    using R = LoopbackServer;
    const bool body = method != "HEAD";
    if (path == "/time") {
        // The tag is sent twice with different capitals, so a lookup that ignores case has to find
        // both values.
        return R::Respond("200 OK", "Date: " + HttpDate::Format(kServerTime) + "\r\nX-Tag: first\r\nx-tag: second\r\n",
                          "ok", body);
    }
    if (path == "/hello") return R::Respond("200 OK", "", "hello", body);
    if (path == "/missing") return R::Respond("404 Not Found", "", "no such page", body);
    if (path == "/broken") return R::Respond("500 Internal Server Error", "", "", body);
    if (path == "/stall") return {"", true};
    if (path == "/big-with-length") return R::Respond("200 OK", "", std::string(5000, 'b'), body);
    if (path == "/big-until-close") {
        // Sent without a Content-Length, so only the closing of the connection marks the end and
        // the client cannot know the size beforehand. The capital first letter shows that the
        // start of the body is kept.
        std::string text(5000, 'c');
        text[0] = 'C';
        return {"HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + text};
    }
    if (path == "/huge-headers") return R::Respond("200 OK", "X-Pad: " + std::string(4000, 'p') + "\r\n", "", body);
    if (path == "/long-header-line") {
        return R::Respond("200 OK", "X-Pad: " + std::string(200'000, 'p') + "\r\n", "", body);
    }
    if (path == "/continue-flood") {
        // Interim responses, each well under the cap, that together are far over it.
        std::string interim;
        // Each interim response takes 534 bytes, so the 200 together come to 106,800: over a 64
        // KiB cap, but well under the 1 MiB one used later.
        for (int i = 0; i < 200; ++i) interim += "HTTP/1.1 100 Continue\r\nX-Pad: " + std::string(500, 'p') + "\r\n\r\n";
        return {interim + R::Respond("200 OK", "", "ok", body).bytes};
    }
    // Ends with a blank line like a header block, but does not begin with an HTTP status line.
    if (path == "/not-http") return {"SSH-2.0-OpenSSH_9.2\r\n\r\n"};
    if (path == "/to-hello") return R::Respond("302 Found", "Location: /hello\r\n", "", body);
    if (path == "/to-ftp") {
        return R::Respond("302 Found", "Location: ftp://127.0.0.1:" + std::to_string(port) + "/x\r\n", "", body);
    }
    if (path == "/to-file") return R::Respond("302 Found", "Location: file:///etc/passwd\r\n", "", body);
    if (path == "/to-gopher") return R::Respond("301 Moved Permanently", "Location: gopher://127.0.0.1/\r\n", "", body);
    if (path == "/loop") return R::Respond("302 Found", "Location: /loop\r\n", "", body);
    return R::Respond("404 Not Found", "", "", body);
}

// A port on 127.0.0.1 that is reserved but not listening: connecting to it is refused.
class ClosedPort {
public:
    // Bound but without a listen call, so connections are refused while the port stays taken.
    // Merely picking a free number would risk another program starting to listen on it.
    ClosedPort() {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
    }
    ~ClosedPort() { ::close(fd_); }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

private:
    int fd_ = -1;
    int port_ = 0;
};

class WebRequestTest : public ::testing::Test {
protected:
    // The handler asks for the port only when a request arrives. By then the server's constructor
    // has stored it, although server_ is still being built when the lambda is made.
    WebRequestTest() : server_([this](std::string_view m, std::string_view p) { return Serve(m, p, server_.port()); }) {}

    // Runs frames until the request is done; real time passes between frames so libcurl's
    // timers can fire. The bound only keeps a broken test from hanging.
    void RunUntilDone(const WebRequest& request) {
        // The sleeps alone allow 2000 × 5 ms, about ten seconds, which is far more than the
        // timeouts used in these tests.
        for (int i = 0; i < 2000 && !request.isDone(); ++i) {
            world_.StepFrames(1);
            std::this_thread::sleep_for(5ms);
        }
        // A fatal assertion leaves only this helper, not the calling test, so the test goes on to
        // its own checks with an unfinished request.
        ASSERT_TRUE(request.isDone()) << request.url();
    }

    // Covers create, send and wait in one call. The request is returned so that its result can be
    // read after the transfer has left the manager.
    std::unique_ptr<WebRequest> Fetch(std::string_view path, WebRequestSettings settings = {}) {
        auto request = WebRequest::Get(server_.Url(path), std::move(settings));
        request->Send();
        RunUntilDone(*request);
        return request;
    }

    World world_;
    LoopbackServer server_;
};

TEST_F(WebRequestTest, TheDateHeaderIsReadWithoutRegardToCaseAndParsed) {
    const auto request = Fetch("/time");
    EXPECT_EQ(request->result(), WebResult::Success);
    EXPECT_EQ(request->responseCode(), 200);
    EXPECT_EQ(request->text(), "ok");
    EXPECT_TRUE(request->error().empty());
    const auto date = request->GetResponseHeader("DATE");
    // Stops the test here when the header is absent, since the next lines dereference it.
    ASSERT_TRUE(date.has_value());
    EXPECT_EQ(*date, "Sun, 06 Nov 1994 08:49:37 GMT");
    EXPECT_EQ(HttpDate::Parse(*date), kServerTime);
    // A field sent twice keeps both values, in order.
    EXPECT_EQ(request->responseHeaders().FindAll("X-TAG"), (std::vector<std::string_view>{"first", "second"}));
    EXPECT_FALSE(request->GetResponseHeader("X-Absent").has_value());
    EXPECT_NE(server_.lastRequest().find("User-Agent: Brasslock3D"), std::string::npos);
    // The finished request is still held by the test, so the count shows that finishing, not
    // destruction, takes it off the active list.
    EXPECT_EQ(WebRequests::Get().activeCount(), 0u);
}

TEST_F(WebRequestTest, AStalledServerTimesOut) {
    WebRequestSettings settings;
    // The server does accept the connection, so it is the 300 ms total limit that ends this
    // request, not the connect limit.
    settings.connectTimeout = 200ms;
    settings.totalTimeout = 300ms;
    const auto request = Fetch("/stall", settings);
    EXPECT_EQ(request->result(), WebResult::Timeout);
    EXPECT_FALSE(request->error().empty());
}

TEST_F(WebRequestTest, ABodyPastTheCapIsCutOffAndFailsAsTooLarge) {
    // One reply announces its 5000 bytes and the other does not, so the cap has to hold with and
    // without a known length.
    const char* paths[] = {"/big-with-length", "/big-until-close"};
    for (const char* path : paths) {
        SCOPED_TRACE(path);
        WebRequestSettings settings;
        settings.maxBodyBytes = 1000;
        log::Capture capture;
        const auto request = Fetch(path, settings);
        EXPECT_EQ(request->result(), WebResult::TooLarge);
        // The part that fitted is kept: exactly the first 1000 of 5000 bytes, even though the
        // request failed.
        EXPECT_EQ(request->text().size(), 1000u);
        EXPECT_EQ(request->bytes().size(), 1000u);
        EXPECT_TRUE(capture.Contains("larger than 1000 bytes"));
    }
    // Exactly at the cap is fine.
    WebRequestSettings settings;
    // The body is 5000 bytes long, so the cap is inclusive: reaching it succeeds, and only going
    // past it fails.
    settings.maxBodyBytes = 5000;
    const auto request = Fetch("/big-until-close", settings);
    EXPECT_EQ(request->result(), WebResult::Success);
    EXPECT_EQ(request->text().size(), 5000u);
    EXPECT_EQ(request->text()[0], 'C');
}

TEST_F(WebRequestTest, HeadersPastTheirCapFailAsTooLarge) {
    struct Case {
        const char* path;
        size_t cap;
    };
    // A field over a small cap; one line longer than libcurl buffers; many interim responses
    // that only pass the cap together.
    const Case cases[] = {{"/huge-headers", 2048}, {"/long-header-line", size_t{64} << 10}, {"/continue-flood", size_t{64} << 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        WebRequestSettings settings;
        settings.maxHeaderBytes = c.cap;
        const auto request = Fetch(c.path, settings);
        EXPECT_EQ(request->result(), WebResult::TooLarge) << request->error();
    }
    // Interim responses under the cap in total are passed over to the real answer.
    WebRequestSettings roomy;
    // 1 MiB leaves room for the 106,800 interim bytes, so the same path that failed above now
    // reaches its 200 answer.
    roomy.maxHeaderBytes = size_t{1} << 20;
    const auto request = Fetch("/continue-flood", roomy);
    EXPECT_EQ(request->result(), WebResult::Success) << request->error();
    EXPECT_EQ(request->text(), "ok");
}

TEST_F(WebRequestTest, RedirectsAreFollowedOnlyToHttpAndHttps) {
    struct Case {
        const char* path;
        WebResult expected;
    };
    const Case cases[] = {{"/to-hello", WebResult::Success},
                          {"/to-ftp", WebResult::Refused},
                          {"/to-file", WebResult::Refused},
                          {"/to-gopher", WebResult::Refused},
                          {"/loop", WebResult::Refused}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        WebRequestSettings settings;
        settings.allowLocalFile = true;  // even then a redirect never reaches a file
        // The /loop address points to itself, so it uses up the three allowed redirects and is
        // then refused instead of running on.
        settings.maxRedirects = 3;
        log::Capture capture;
        const auto request = Fetch(c.path, settings);
        EXPECT_EQ(request->result(), c.expected) << request->error();
        if (c.expected == WebResult::Success) {
            EXPECT_EQ(request->text(), "hello");
            // The headers are those of the final response.
            EXPECT_FALSE(request->GetResponseHeader("Location").has_value());
        } else {
            // Text typical of the password file must not turn up in the body, which would mean the
            // redirect had been followed to it.
            EXPECT_EQ(request->text().find("root:"), std::string::npos);
            EXPECT_TRUE(capture.Contains("Refused"));
        }
    }
}

TEST_F(WebRequestTest, ErrorStatusesAndNonHttpRepliesAreProtocolErrors) {
    struct Case {
        const char* path;
        long status;
        const char* error;
    };
    // The empty error text is found in any string, so the last row checks only the result and the
    // status 0, which means that no valid status line was received.
    const Case cases[] = {{"/missing", 404, "404 Not Found"},
                          {"/broken", 500, "500 Internal Server Error"},
                          {"/not-http", 0, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const auto request = Fetch(c.path);
        EXPECT_EQ(request->result(), WebResult::ProtocolError) << request->error();
        EXPECT_EQ(request->responseCode(), c.status);
        EXPECT_NE(request->error().find(c.error), std::string::npos) << request->error();
    }
    // The body of an error page is kept for whoever wants to read it.
    EXPECT_EQ(Fetch("/missing")->text(), "no such page");
}

TEST_F(WebRequestTest, ARefusedConnectionIsAConnectionError) {
    // Kept alive for the whole test, since the port is reserved only as long as this object
    // exists.
    ClosedPort closed;
    auto request = WebRequest::Get(closed.Url());
    request->Send();
    RunUntilDone(*request);
    EXPECT_EQ(request->result(), WebResult::ConnectionError);
    EXPECT_EQ(request->responseCode(), 0);
    EXPECT_FALSE(request->error().empty());
}

TEST_F(WebRequestTest, AddressesThatAreNotHttpOrHttpsAreRefusedBeforeSending) {
    // A mix of schemes that are not allowed and addresses that are malformed: a single slash, no
    // host, nothing at all, no scheme, a space in the host, and a line break that would otherwise
    // add a header to the request.
    const char* addresses[] = {"ftp://127.0.0.1/file",  "file:///etc/passwd", "javascript:alert(1)",
                               "gopher://127.0.0.1/",   "http:/one-slash",    "http://",
                               "",                      "127.0.0.1/hello",    "http://exa mple.com/",
                               "http://host/\r\nX: 1"};
    for (const char* address : addresses) {
        SCOPED_TRACE(address);
        auto request = WebRequest::Get(address);
        request->Send();
        // Refused at once: nothing was handed to the network.
        EXPECT_TRUE(request->isDone());
        EXPECT_EQ(request->result(), WebResult::Refused);
        EXPECT_EQ(WebRequests::Get().activeCount(), 0u);
    }
    // Checked once after the loop: not one of the addresses caused a request to this server.
    EXPECT_EQ(server_.requestCount(), 0);
}

TEST_F(WebRequestTest, LocalFilesAreReadOnlyWhenTheCallerAllowsThem) {
    testsupport::TempDir dir;
    const auto file = dir.Path() / "remote config.json";
    std::ofstream(file) << R"({"adsRate": 3})";
    // The space in the file name is written as %20, so reading succeeds only if the path is
    // decoded first.
    const std::string url = "file://" + (dir.Path() / "remote%20config.json").string();

    WebRequestSettings allowed;
    allowed.allowLocalFile = true;
    auto read = WebRequest::Get(url, allowed);
    read->Send();
    // No frame has run since Send, so a local file is read to its end within that call.
    EXPECT_TRUE(read->isDone());
    EXPECT_EQ(read->result(), WebResult::Success);
    EXPECT_EQ(read->text(), R"({"adsRate": 3})");

    // The same address with default settings: reading files must be asked for explicitly, and a
    // refusal leaves no text behind.
    auto refused = WebRequest::Get(url);
    refused->Send();
    EXPECT_EQ(refused->result(), WebResult::Refused);
    EXPECT_TRUE(refused->text().empty());

    auto missing = WebRequest::Get("file://" + (dir.Path() / "absent.json").string(), allowed);
    missing->Send();
    // A permitted file that cannot be found counts as a failed connection, not as a refusal.
    EXPECT_EQ(missing->result(), WebResult::ConnectionError);

    WebRequestSettings small = allowed;
    // The body cap applies to files as well. Four bytes leave the opening brace, the quote and
    // "ad".
    small.maxBodyBytes = 4;
    auto big = WebRequest::Get(url, small);
    big->Send();
    EXPECT_EQ(big->result(), WebResult::TooLarge);
    EXPECT_EQ(big->text(), R"({"ad)");

    // A host in a file address names another machine, which is refused even when local files are
    // allowed.
    auto otherHost = WebRequest::Get("file://fileserver/share/config.json", allowed);
    otherHost->Send();
    EXPECT_EQ(otherHost->result(), WebResult::Refused);
}

TEST_F(WebRequestTest, HeadReadsStatusAndHeadersOnly) {
    auto request = WebRequest::Head(server_.Url("/hello"));
    request->Send();
    RunUntilDone(*request);
    EXPECT_EQ(request->result(), WebResult::Success);
    // The length is that of "hello", the body a GET would bring, while the text itself stays
    // empty.
    EXPECT_EQ(request->GetResponseHeader("content-length").value_or(""), "5");
    EXPECT_TRUE(request->text().empty());
    // rfind with position 0 can match only at the start, so this checks the beginning of the
    // request line.
    EXPECT_EQ(server_.lastRequest().rfind("HEAD /hello ", 0), 0u);
}

TEST_F(WebRequestTest, DroppingOrAbortingARunningRequestStopsIt) {
    auto dropped = WebRequest::Get(server_.Url("/stall"));
    dropped->Send();
    // A few frames let the transfer get under way, so the request is dropped while running. The
    // stalling server makes sure it cannot finish first.
    world_.StepFrames(3);
    EXPECT_EQ(WebRequests::Get().activeCount(), 1u);
    dropped.reset();
    EXPECT_EQ(WebRequests::Get().activeCount(), 0u);
    // Steps on after the request is gone, to show that the manager no longer touches it.
    world_.StepFrames(2);

    auto aborted = WebRequest::Get(server_.Url("/stall"));
    aborted->Send();
    world_.StepFrames(3);
    aborted->Abort();
    // Abort takes effect at once, without waiting for a frame.
    EXPECT_TRUE(aborted->isDone());
    EXPECT_EQ(aborted->result(), WebResult::Cancelled);
    EXPECT_EQ(WebRequests::Get().activeCount(), 0u);
    // Aborting again, or after the end, changes nothing.
    aborted->Abort();
    EXPECT_EQ(aborted->result(), WebResult::Cancelled);

    // The manager still serves new requests afterwards.
    EXPECT_EQ(Fetch("/hello")->result(), WebResult::Success);
}

TEST_F(WebRequestTest, SeveralRequestsRunSideBySide) {
    std::vector<std::unique_ptr<WebRequest>> batch;
    const char* paths[] = {"/hello", "/time", "/missing", "/to-hello"};
    for (const char* path : paths) {
        batch.push_back(WebRequest::Get(server_.Url(path)));
        batch.back()->Send();
    }
    // All four were sent before any frame ran. Waiting for the first steps the frames that drive
    // the others too, so later ones may already be done when their turn comes.
    for (const auto& request : batch) RunUntilDone(*request);
    EXPECT_EQ(batch[0]->text(), "hello");
    EXPECT_EQ(batch[1]->text(), "ok");
    EXPECT_EQ(batch[2]->result(), WebResult::ProtocolError);
    EXPECT_EQ(batch[3]->text(), "hello");
}

TEST_F(WebRequestTest, TheBlockingProbeIsTrueOnlyForAnOpenedResponse) {
    ClosedPort closed;
    // No frames are stepped here: the probe waits by itself, up to the limit it is given. An error
    // status, a timeout, a refused connection and a scheme that is not allowed all give false.
    EXPECT_TRUE(WebRequest::ProbeBlocking(server_.Url("/hello"), 2000ms));
    EXPECT_TRUE(WebRequest::ProbeBlocking(server_.Url("/big-until-close"), 2000ms));
    EXPECT_FALSE(WebRequest::ProbeBlocking(server_.Url("/missing"), 2000ms));
    EXPECT_FALSE(WebRequest::ProbeBlocking(server_.Url("/stall"), 300ms));
    EXPECT_FALSE(WebRequest::ProbeBlocking(closed.Url(), 2000ms));
    EXPECT_FALSE(WebRequest::ProbeBlocking("ftp://127.0.0.1/", 2000ms));
    // The probe goes beside the frame loop's transfers, not through them.
    EXPECT_EQ(WebRequests::Get().activeCount(), 0u);
}

// A component that fetches an address in a timed sequence, the way game code does.
class WebRequestAwaiter final : public Component {
    // Carries what the sequence learned out to the test, which can read the fields after the
    // request is gone. The test sets url after AddComponent and before stepping frames, so it
    // relies on Start not running until then.
    ORLO_COMPONENT(WebRequestAwaiter)
public:
    std::string url;
    // InProgress doubles as "not finished yet" for the loop that waits on this component.
    WebResult seen = WebResult::InProgress;
    std::string date;
    int framesWaited = 0;

    void Start() override { StartSequence("Fetch", Fetch()); }

private:
    // The request is a local of the sequence and so lives exactly as long as it does. Destroying
    // the sequence while it is suspended at co_await destroys the request too, which ends the
    // transfer.
    Sequence Fetch() {
        auto request = WebRequest::Get(url);
        const uint64_t sentAt = Time::frameCount();
        co_await request->Send();
        framesWaited = static_cast<int>(Time::frameCount() - sentAt);
        seen = request->result();
        // Copied into a string of its own because the request ends with the sequence. No
        // suspension lies between setting seen and this line, so a test that sees the result also
        // sees the date.
        date = std::string(request->GetResponseHeader("Date").value_or(""));
    }
};
ORLO_DEFINE_COMPONENT(WebRequestAwaiter)

TEST_F(WebRequestTest, ASequenceAwaitsTheRequest) {
    GameObject& object = GameObject::Create("Clock");
    auto& awaiter = object.AddComponent<WebRequestAwaiter>();
    awaiter.url = server_.Url("/time");
    for (int i = 0; i < 2000 && awaiter.seen == WebResult::InProgress; ++i) {
        world_.StepFrames(1);
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_EQ(awaiter.seen, WebResult::Success);
    EXPECT_EQ(awaiter.date, "Sun, 06 Nov 1994 08:49:37 GMT");
    // The sequence must resume in a later frame than the one in which it sent the request.
    EXPECT_GE(awaiter.framesWaited, 1);
}

TEST_F(WebRequestTest, DestroyingTheOwnerOfAnAwaitingSequenceDropsItsRequest) {
    GameObject& object = GameObject::Create("Clock");
    auto& awaiter = object.AddComponent<WebRequestAwaiter>();
    awaiter.url = server_.Url("/stall");
    world_.StepFrames(3);
    EXPECT_EQ(WebRequests::Get().activeCount(), 1u);
    Destroy(&object);
    // The object is given frames to be really removed before the count is checked.
    world_.StepFrames(2);
    EXPECT_EQ(WebRequests::Get().activeCount(), 0u);
}

TEST(WebRequests, RequestsStillRunningWhenTheWorldGoesEndCancelled) {
    // Stalls whatever is asked, so the request is certain to be running when its world goes away.
    LoopbackServer server([](std::string_view, std::string_view) { return LoopbackServer::Reply{"", true}; });
    auto request = WebRequest::Get(server.Url("/stall"));
    {
        // The world lives in an inner scope while the request is declared outside it. The request
        // therefore outlives the world and can be asked how it ended.
        World world;
        request->Send();
        world.StepFrames(3);
        EXPECT_FALSE(request->isDone());
    }
    // No frame can run any more, so ending the world must itself mark the request as done.
    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(request->result(), WebResult::Cancelled);
    // A new world starts with a fresh manager.
    World next;
    EXPECT_EQ(WebRequests::Get().activeCount(), 0u);
}

#ifdef ORLO_TEST_HTTPLIB
// A full HTTP server implementation on the other end: chunked bodies, its own header layout.
TEST(WebRequests, WorkWithARealHttpServer) {
    httplib::Server server;
    server.Get("/time", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("ok", "text/plain");
    });
    server.Get("/chunked", [](const httplib::Request&, httplib::Response& response) {
        // The library calls this again and again with the number of bytes sent so far. Forty
        // blocks of 1000 bytes are written, and at offset 40000 the body is declared complete.
        response.set_chunked_content_provider("application/octet-stream", [](size_t offset, httplib::DataSink& sink) {
            if (offset >= 40000) {
                sink.done();
                return true;
            }
            const std::string block(1000, 'k');
            return sink.write(block.data(), block.size());
        });
    });
    // This server sends no Date header of its own.
    server.set_post_routing_handler([](const httplib::Request&, httplib::Response& response) {
        response.set_header("Date", HttpDate::Format(kServerTime));
    });
    // Bound before the serving thread starts, so the port is known when the addresses are built.
    const int port = server.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    std::thread serving([&] { server.listen_after_bind(); });
    const std::string base = "http://127.0.0.1:" + std::to_string(port);

    World world;
    // Does the work of the fixture's Fetch and RunUntilDone for this test, which has a world of
    // its own and no fixture.
    const auto run = [&](WebRequest& request) {
        request.Send();
        for (int i = 0; i < 2000 && !request.isDone(); ++i) {
            world.StepFrames(1);
            std::this_thread::sleep_for(5ms);
        }
    };
    auto time = WebRequest::Get(base + "/time");
    run(*time);
    EXPECT_EQ(time->result(), WebResult::Success);
    EXPECT_EQ(HttpDate::Parse(time->GetResponseHeader("date").value_or("")), kServerTime);

    auto whole = WebRequest::Get(base + "/chunked");
    run(*whole);
    EXPECT_EQ(whole->result(), WebResult::Success);
    EXPECT_EQ(whole->text().size(), 40000u);

    WebRequestSettings settings;
    // The cap falls inside the third block of 1000, so the body must be cut within a block: two
    // whole blocks and 500 bytes of the next.
    settings.maxBodyBytes = 2500;
    auto capped = WebRequest::Get(base + "/chunked", settings);
    run(*capped);
    EXPECT_EQ(capped->result(), WebResult::TooLarge);
    EXPECT_EQ(capped->text(), std::string(2500, 'k'));

    // Stopping makes the listen call in the other thread return; without it the join would wait
    // forever.
    server.stop();
    serving.join();
}
#endif

}  // namespace
}  // namespace engine
