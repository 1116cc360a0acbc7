// A loopback server for end-to-end runs of the services: on 127.0.0.1 and a free port it
// answers every request with the time in its Date header and serves remote configuration that
// points the time server and the house ads at itself, an icon configuration file with two
// icons, the icons (PNG) and a video configuration with one clip (MP4). It prints
// "port N" on its first line and serves until its standard input closes.

#include "engine/platform/HttpDate.h"
#include "engine/render/PixelImage.h"
#include "engine/video/VideoDecoder.h"

#include <httplib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

namespace {

// Draws a filled disc of radius 26 in the given colour on a dark 64 x 64 ground. The buffer starts
// at 255 and only three bytes per pixel are written, so alpha stays opaque.
std::string Icon(uint8_t r, uint8_t g, uint8_t b) {
    engine::render::PixelImage image{64, 64, std::vector<uint8_t>(64 * 64 * 4, 255)};
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            uint8_t* p = &image.rgba[(size_t(y) * 64 + size_t(x)) * 4];
            const bool ring = (x - 32) * (x - 32) + (y - 32) * (y - 32) < 26 * 26;
            p[0] = ring ? r : 30;
            p[1] = ring ? g : 30;
            p[2] = ring ? b : 40;
        }
    }
    return engine::render::EncodePng(image);
}

// Reads in binary mode so that no byte is translated. A file that cannot be opened gives an empty
// string.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

int main() {
    httplib::Server server;
    // Closes each connection after one request, so idle clients do not hold up the shutdown.
    server.set_keep_alive_max_count(1);
    // Binding comes before the response texts are built, because their URLs contain the port.
    const int port = server.bind_to_any_port("127.0.0.1");
    if (port <= 0) {
        std::fprintf(stderr, "house-ad server: no free port on 127.0.0.1\n");
        return 1;
    }
    const std::string base = "http://127.0.0.1:" + std::to_string(port);
    const std::string remote = R"({"timeServerURL": ")" + base + R"(/", "showIconAd": true, "iconAdConfigURL": ")" + base +
                               R"(/icons.txt", "showVideoAd": true, "videoAdConfigURL": ")" + base + R"(/videos.txt"})";
    const std::string icons = "id\tname\tapp\tpriority\ticon\tstore\tx\n"
                              "1\tDesert Sniper\tcom.orlo.example.app1\t150\t" + base + "/icon1.png\thttps://play.google.com/store/apps/details?id=com.orlo.example.app1\tx\n"
                              "2\tZombie Run\tcom.orlo.example.app2\t50\t" + base + "/icon2.png\thttps://play.google.com/store/apps/details?id=com.orlo.example.app2\tx";
    const std::string videos = "id\tname\tapp\tpriority\tvideo\tstore\tlayout\ttitle\tx\n"
                               "1\tDesert Sniper\tcom.orlo.example.app1\t80\t" + base + "/clip.mp4\thttps://play.google.com/store/apps/details?id=com.orlo.example.app1\t1\tThe sniper game of the year\tx";
    const std::string icon1 = Icon(230, 160, 40), icon2 = Icon(80, 200, 90);
    // The port in the name keeps servers running side by side from sharing a file.
    const auto clipFile = std::filesystem::temp_directory_path() / ("orlo-house-clip-" + std::to_string(port) + ".mp4");
    // The clip is held in memory, so its file can be deleted at once. If writing fails, an empty
    // body is served.
    const std::string clip = engine::video::WriteTestClip(clipFile, 320, 180, 90) ? ReadFile(clipFile) : std::string();
    std::error_code ec;
    std::filesystem::remove(clipFile, ec);

    server.set_post_routing_handler([](const httplib::Request&, httplib::Response& res) {
        // Formatted anew for each response, so the header follows the clock.
        res.set_header("Date", engine::HttpDate::Format(std::chrono::system_clock::now()));
    });
    // The handler keeps a reference to the body, not a copy. Pass only strings that outlive the
    // server, such as the locals of main; a temporary would dangle.
    const auto serve = [&server](const std::string& path, const std::string& body, const char* type) {
        server.Get(path, [&body, type](const httplib::Request&, httplib::Response& res) { res.set_content(body, type); });
    };
    serve("/remote.json", remote, "application/json");
    serve("/icons.txt", icons, "text/plain");
    serve("/videos.txt", videos, "text/plain");
    serve("/icon1.png", icon1, "image/png");
    serve("/icon2.png", icon2, "image/png");
    serve("/clip.mp4", clip, "video/mp4");
    // The remote configuration names this address as the time server; the answer that matters is
    // the Date header, not the text.
    server.Get("/", [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });

    // Listening blocks, so it gets its own thread while main waits on standard input.
    std::thread listener([&server] { server.listen_after_bind(); });
    std::printf("port %d\n", port);
    // Output to a pipe is buffered; without the flush a parent process could wait in vain for the
    // port.
    std::fflush(stdout);
    std::string line;
    // Input lines are ignored; only the end of input leaves the loop.
    while (std::getline(std::cin, line)) {
    }
    // Must come before join, which would otherwise wait forever for the listening thread.
    server.stop();
    listener.join();
    return 0;
}
