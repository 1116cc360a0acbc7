#pragma once
// An HTTP server on 127.0.0.1 and a free port for tests of the network services: it serves
// the time in its Date header (or no header, or a text that is no date, or an error status)
// and named files, some of which may stall or be cut short. Built on cpp-httplib.

#include "engine/platform/HttpDate.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace sdktest {

class TestHttpServer {
public:
    /// How a file is served.
    struct File {
        std::string body;
        int status = 200;
        /// Sends this many bytes of the body, then closes the connection (0: the whole body).
        size_t cutAfter = 0;
        /// Holds the connection open without sending the body until the server stops.
        bool stall = false;
    };

    TestHttpServer() {
        server_.Get(".*", [this](const httplib::Request& req, httplib::Response& res) { Answer(req, res); });
        // One request per connection: a kept-alive connection would hold the server's stop.
        server_.set_keep_alive_max_count(1);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~TestHttpServer() {
        stopping_ = true;
        server_.stop();
        thread_.join();
    }

    /// The address of a path on this server ("/" by default).
    std::string Url(const std::string& path = "/") const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

    /// The Date header of every answer; "" sends none.
    void SetDateHeader(std::string value) {
        std::lock_guard lock(mutex_);
        date_ = std::move(value);
    }
    /// Serves `time` as an IMF-fixdate.
    void SetTime(std::chrono::system_clock::time_point time) { SetDateHeader(engine::HttpDate::Format(time)); }
    /// Status of answers to paths that are no file (200 by default).
    void SetStatus(int status) {
        std::lock_guard lock(mutex_);
        status_ = status;
    }
    /// Every answer waits this long before it is sent, as a slow or distant server would.
    void SetAnswerDelay(std::chrono::milliseconds delay) { delayMs_ = delay.count(); }
    /// Serves a file at `path`.
    void Serve(const std::string& path, File file) {
        std::lock_guard lock(mutex_);
        files_[path] = std::move(file);
    }
    /// Requests answered so far, per path.
    int Requests(const std::string& path = "/") const {
        std::lock_guard lock(mutex_);
        const auto it = requests_.find(path);
        return it == requests_.end() ? 0 : it->second;
    }
    /// Paths asked for, in order.
    std::vector<std::string> Paths() const {
        std::lock_guard lock(mutex_);
        return paths_;
    }
    int TotalRequests() const {
        std::lock_guard lock(mutex_);
        int n = 0;
        for (const auto& [path, count] : requests_) n += count;
        return n;
    }

private:
    void Answer(const httplib::Request& req, httplib::Response& res) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(delayMs_.load());
        while (!stopping_ && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        File file;
        bool isFile = false;
        {
            std::lock_guard lock(mutex_);
            ++requests_[req.path];
            paths_.push_back(req.path);
            if (!date_.empty()) res.set_header("Date", date_);
            if (const auto it = files_.find(req.path); it != files_.end()) {
                file = it->second;
                isFile = true;
            } else {
                res.status = status_;
                res.set_content("ok", "text/plain");
            }
        }
        if (!isFile) return;
        res.status = file.status;
        if (file.stall || file.cutAfter > 0) {
            const size_t total = file.body.size();
            res.set_content_provider(total, "application/octet-stream",
                                     [this, file](size_t offset, size_t, httplib::DataSink& sink) {
                                         if (file.stall) {
                                             while (!stopping_) std::this_thread::sleep_for(std::chrono::milliseconds(5));
                                             return false;
                                         }
                                         if (offset >= file.cutAfter) return false;  // cut short: drop the connection
                                         sink.write(file.body.data() + offset, file.cutAfter - offset);
                                         return true;
                                     });
            return;
        }
        res.set_content(file.body, "application/octet-stream");
    }

    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    std::atomic<int64_t> delayMs_{0};
    mutable std::mutex mutex_;
    std::string date_;
    int status_ = 200;
    std::map<std::string, File> files_;
    std::map<std::string, int> requests_;
    std::vector<std::string> paths_;
};

}  // namespace sdktest
