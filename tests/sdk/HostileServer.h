#pragma once
// A loopback HTTP server that misbehaves on purpose, for tests of the clients that fetch from
// the network: each path plays one bad server (silent, stalling, dripping, oversize, cut
// short, reset, redirecting in circles, answering junk), each spoiling the good answer of the
// client under test in its own way. One thread per connection, so a stalled answer never
// holds up the next request; every connection ends when the server does.

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace sdktest {

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORLO_HOSTILE_ASAN 1
#endif
#endif

/// How long past its time limit a client may take to give up: the frame that notices, and the
/// work on what arrived. Under AddressSanitizer FFmpeg's format probing of some junk runs about
/// two hundred times slower: 10 s for the 16 KiB gzip file that it turns down in 50 ms otherwise.
#if defined(__SANITIZE_ADDRESS__) || defined(ORLO_HOSTILE_ASAN)
inline constexpr std::chrono::milliseconds kGiveUpSlack{15000};
#else
inline constexpr std::chrono::milliseconds kGiveUpSlack{1500};
#endif

class HostileServer {
public:
    /// One bad behaviour: the path that plays it and what it does with a connection.
    struct Behaviour {
        std::string path;
        std::function<void(HostileServer&, int client)> play;
    };

    HostileServer() {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(listener_, 16);
        socklen_t len = sizeof addr;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        acceptor_ = std::thread([this] { Accept(); });
    }
    ~HostileServer() {
        stop_ = true;
        ::shutdown(listener_, SHUT_RDWR);
        acceptor_.join();
        ::close(listener_);
        std::vector<std::thread> connections;
        {
            std::lock_guard lock(mutex_);
            connections.swap(connections_);
        }
        for (std::thread& t : connections) t.join();
    }

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    bool stopping() const { return stop_; }

    /// Sends all bytes; false once the client went away.
    static bool Send(int client, std::string_view bytes) {
        while (!bytes.empty()) {
            const ssize_t n = ::send(client, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (n <= 0) return false;
            bytes.remove_prefix(static_cast<size_t>(n));
        }
        return true;
    }
    /// Waits until the server stops or the client hangs up, sending nothing.
    void Hold(int client) const {
        while (!stop_) {
            pollfd p{client, POLLIN, 0};
            if (::poll(&p, 1, 20) > 0) {
                char c;
                if (::recv(client, &c, 1, MSG_DONTWAIT) == 0) return;
            }
        }
    }
    /// Waits a little, or less when the server stops; false when it stops.
    bool Pause(std::chrono::milliseconds wait) const {
        const auto end = std::chrono::steady_clock::now() + wait;
        while (!stop_ && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return !stop_;
    }

    /// What the behaviours spoil: the good answer of the client under test and the limits it
    /// is held to.
    struct Answer {
        /// The client's body cap: the oversize answers pass it.
        size_t maxBytes = 0;
        /// A gzip file that inflates far beyond the cap, sent as an encoded body.
        std::string gzipBomb;
        /// A good body, which each behaviour cuts, pads, drips or holds back.
        std::string body = R"({"adsRate": 7})";
        /// Header lines sent with every answer ("Name: value\r\n"), such as a good Date.
        std::string headers;
    };

    /// The behaviours against a JSON client with this body cap.
    static std::vector<Behaviour> All(size_t maxBytes, const std::string& gzipBomb) {
        Answer a;
        a.maxBytes = maxBytes;
        a.gzipBomb = gzipBomb;
        return All(a);
    }

    /// The behaviours, each on its own path. Every answer carries `a.headers`; the redirects,
    /// the error statuses and the junk bodies come whatever the good answer is.
    static std::vector<Behaviour> All(const Answer& a) {
        using H = HostileServer;
        const std::string extra = a.headers;
        const auto head = [extra](std::string_view status, std::string_view headers = {}) {
            return "HTTP/1.1 " + std::string(status) + "\r\n" + extra + std::string(headers) + "Connection: close\r\n";
        };
        const auto whole = [head](std::string_view status, std::string_view body, std::string_view headers = {}) {
            return head(status, headers) + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + std::string(body);
        };
        const std::string& body = a.body;
        const std::string half = body.substr(0, body.size() / 2);
        const std::string promised = "Content-Length: " + std::to_string(body.size() + 100) + "\r\n";
        const std::string oversize = body + "\n" + std::string(a.maxBytes + 4096, ' ');
        return {
            {"/never-answers", [](H& s, int c) { s.Hold(c); }},
            {"/stalls-after-headers",
             [head, promised, half](H& s, int c) {
                 Send(c, head("200 OK", promised) + "\r\n" + half);
                 s.Hold(c);
             }},
            {"/drips",
             [head, promised, body](H& s, int c) {
                 // A byte every 100 ms: always something, never done within the time limit.
                 if (!Send(c, head("200 OK", promised) + "\r\n")) return;
                 for (size_t i = 0; s.Pause(std::chrono::milliseconds(100)) && Send(c, i < body.size() ? body.substr(i, 1) : " "); ++i) {
                 }
             }},
            {"/oversize-with-length", Reply(whole("200 OK", oversize))},
            {"/oversize-without-length", Reply(head("200 OK") + "\r\n" + oversize)},
            {"/truncated", Reply(head("200 OK", promised) + "\r\n" + half)},
            {"/reset",
             [head, promised, half](H&, int c) {
                 Send(c, head("200 OK", promised) + "\r\n" + half);
                 linger hard{1, 0};  // close with a reset instead of a goodbye
                 ::setsockopt(c, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
             }},
            {"/redirect-loop", Reply(whole("302 Found", "", "Location: /redirect-loop\r\n"))},
            {"/redirect-to-ftp", Reply(whole("302 Found", "", "Location: ftp://127.0.0.1/config.json\r\n"))},
            {"/redirect-to-file", Reply(whole("301 Moved Permanently", "", "Location: file:///etc/passwd\r\n"))},
            {"/server-error", Reply(whole("500 Internal Server Error", body))},
            {"/not-found", Reply(whole("404 Not Found", body))},
            {"/invalid-json", Reply(whole("200 OK", "{\"adsRate\": 7,"))},
            {"/wrong-shaped-json", Reply(whole("200 OK", "[{\"adsRate\": 7}]"))},
            {"/deep-json", Reply(whole("200 OK", std::string(100000, '[') + std::string(100000, ']')))},
            {"/huge-header", Reply(head("200 OK", "X-Pad: " + std::string(200000, 'p') + "\r\n") +
                                    "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body)},
            {"/gzip-bomb", Reply(whole("200 OK", a.gzipBomb, "Content-Encoding: gzip\r\nContent-Type: application/json\r\n"))},
            {"/endless-chunked",
             [head](H& s, int c) {
                 if (!Send(c, head("200 OK", "Transfer-Encoding: chunked\r\n") + "\r\n5\r\n{\"ads\r\n")) return;
                 const std::string chunk = "400\r\n" + std::string(0x400, ' ') + "\r\n";
                 while (!s.stopping() && Send(c, chunk)) {
                 }
             }},
            {"/not-http", Reply("SSH-2.0-OpenSSH_9.2\r\n\r\n")},
        };
    }

    /// An answer of exactly these bytes, for a behaviour of one client's own. Shared, so that a
    /// long answer is held once however often the list is copied.
    static std::function<void(HostileServer&, int)> Reply(std::string bytes) {
        return [shared = std::make_shared<const std::string>(std::move(bytes))](HostileServer&, int c) { Send(c, *shared); };
    }

    void Play(std::vector<Behaviour> behaviours) {
        std::lock_guard lock(mutex_);
        behaviours_ = std::move(behaviours);
    }

    static std::string ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }

private:
    void Accept() {
        for (;;) {
            const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) return;
            std::lock_guard lock(mutex_);
            connections_.emplace_back([this, client] { Serve(client); });
        }
    }

    void Serve(int client) {
        std::string request;
        char buffer[4096];
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
            pollfd p{client, POLLIN, 0};
            if (::poll(&p, 1, 1000) <= 0) break;
            const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            request.append(buffer, static_cast<size_t>(n));
        }
        const size_t space1 = request.find(' ');
        const size_t space2 = request.find(' ', space1 + 1);
        const std::string path = space1 == std::string::npos ? "" : request.substr(space1 + 1, space2 - space1 - 1);
        std::function<void(HostileServer&, int)> play;
        {
            std::lock_guard lock(mutex_);
            for (const Behaviour& b : behaviours_) {
                if (b.path == path) play = b.play;
            }
        }
        if (play) play(*this, client);
        ::close(client);
    }

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread acceptor_;
    std::mutex mutex_;
    std::vector<std::thread> connections_;
    std::vector<Behaviour> behaviours_;
};

}  // namespace sdktest
