#pragma once
// A loopback HTTP server that misbehaves on purpose, for tests of the clients that fetch from
// the network: each path plays one bad server (silent, stalling, dripping, oversize, cut
// short, reset, redirecting in circles, answering junk). One thread per connection, so a
// stalled answer never holds up the next request; every connection ends when the server does.

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace sdktest {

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

    /// The behaviours, each on its own path. `maxBytes` is the client's body cap.
    static std::vector<Behaviour> All(size_t maxBytes, const std::string& gzipBomb) {
        using H = HostileServer;
        const auto head = [](std::string_view status, std::string_view headers = {}) {
            return "HTTP/1.1 " + std::string(status) + "\r\n" + std::string(headers) + "Connection: close\r\n";
        };
        const auto whole = [head](std::string_view status, std::string_view body, std::string_view headers = {}) {
            return head(status, headers) + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + std::string(body);
        };
        const auto answer = [](std::string bytes) {
            return [bytes](H&, int c) { Send(c, bytes); };
        };
        const std::string big(maxBytes * 4, ' ');
        return {
            {"/never-answers", [](H& s, int c) { s.Hold(c); }},
            {"/stalls-after-headers",
             [head](H& s, int c) {
                 Send(c, head("200 OK", "Content-Length: 100\r\n") + "\r\n{\"adsRate\":");
                 s.Hold(c);
             }},
            {"/drips",
             [head](H& s, int c) {
                 // A byte every 100 ms: always something, never done within the time limit.
                 if (!Send(c, head("200 OK", "Content-Length: 1000\r\n") + "\r\n{")) return;
                 while (s.Pause(std::chrono::milliseconds(100)) && Send(c, " ")) {
                 }
             }},
            {"/oversize-with-length", answer(whole("200 OK", "{\"adsRate\": 7" + big + "}"))},
            {"/oversize-without-length", answer(head("200 OK") + "\r\n{\"adsRate\": 7" + big + "}")},
            {"/truncated", answer(head("200 OK", "Content-Length: 100\r\n") + "\r\n{\"adsRate\": 7")},
            {"/reset",
             [head](H&, int c) {
                 Send(c, head("200 OK", "Content-Length: 100\r\n") + "\r\n{\"adsRate\": 7");
                 linger hard{1, 0};  // close with a reset instead of a goodbye
                 ::setsockopt(c, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
             }},
            {"/redirect-loop", answer(whole("302 Found", "", "Location: /redirect-loop\r\n"))},
            {"/redirect-to-ftp", answer(whole("302 Found", "", "Location: ftp://127.0.0.1/config.json\r\n"))},
            {"/redirect-to-file", answer(whole("301 Moved Permanently", "", "Location: file:///etc/passwd\r\n"))},
            {"/server-error", answer(whole("500 Internal Server Error", "{\"adsRate\": 7}"))},
            {"/not-found", answer(whole("404 Not Found", "{\"adsRate\": 7}"))},
            {"/invalid-json", answer(whole("200 OK", "{\"adsRate\": 7,"))},
            {"/wrong-shaped-json", answer(whole("200 OK", "[{\"adsRate\": 7}]"))},
            {"/deep-json", answer(whole("200 OK", std::string(100000, '[') + std::string(100000, ']')))},
            {"/huge-header", answer(head("200 OK", "X-Pad: " + std::string(200000, 'p') + "\r\n") +
                                    "Content-Length: 14\r\n\r\n{\"adsRate\": 7}")},
            {"/gzip-bomb", answer(whole("200 OK", gzipBomb, "Content-Encoding: gzip\r\nContent-Type: application/json\r\n"))},
            {"/endless-chunked",
             [head](H& s, int c) {
                 if (!Send(c, head("200 OK", "Transfer-Encoding: chunked\r\n") + "\r\n5\r\n{\"ads\r\n")) return;
                 const std::string chunk = "400\r\n" + std::string(0x400, ' ') + "\r\n";
                 while (!s.stopping() && Send(c, chunk)) {
                 }
             }},
            {"/not-http", answer("SSH-2.0-OpenSSH_9.2\r\n\r\n")},
        };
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
