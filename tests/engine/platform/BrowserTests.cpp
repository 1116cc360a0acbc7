/*
 * Tests which addresses the browser launcher accepts, what it logs in headless mode, and how an
 * address reaches the external opener. The fixture puts the headless setting back after each test,
 * since that setting outlives the fixture. For the real launch, a script named xdg-open is placed
 * first on PATH and records its arguments, which the test then waits for.
 */
#include "engine/platform/Browser.h"

#include "engine/core/Log.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace engine {
namespace {

using namespace std::chrono_literals;

// Restores the headless setting whatever a test did with it.
class BrowserTest : public ::testing::Test {
protected:
    ~BrowserTest() override { Browser::SetHeadless(wasHeadless_); }
    bool wasHeadless_ = Browser::headless();
};

TEST_F(BrowserTest, AddressesOtherThanHttpAndHttpsAreRefusedWithALogLine) {
    const char* refused[] = {"file:///etc/passwd", "javascript:alert(document.cookie)", "mailto:a@example.com",
                             "ftp://example.com/", "https//example.com", "", "https://exa mple.com",
                             "--help"};
    // Both modes are tried because an address must be refused whether it would be logged or
    // launched.
    for (bool headless : {true, false}) {
        Browser::SetHeadless(headless);
        for (const char* url : refused) {
            SCOPED_TRACE(url);
            // A fresh capture for each address keeps the expected count at one.
            log::Capture capture;
            EXPECT_FALSE(Browser::OpenURL(url));
            EXPECT_EQ(capture.Count("only http and https addresses are opened"), 1);
            EXPECT_FALSE(capture.Contains("open in browser: " + std::string(url) + "\n"));
        }
    }
}

TEST_F(BrowserTest, HeadlessRunsLogTheAddressInsteadOfOpeningIt) {
    Browser::SetHeadless(true);
    log::Capture capture;
    EXPECT_TRUE(Browser::OpenURL("https://play.example.com/store/apps/details?id=com.example.game"));
    EXPECT_TRUE(Browser::OpenURL("http://example.com/terms"));
    EXPECT_TRUE(capture.Contains("open in browser: https://play.example.com/store/apps/details?id=com.example.game"));
    EXPECT_TRUE(capture.Contains("open in browser: http://example.com/terms"));
}

// Puts a stand-in xdg-open first on PATH that writes its arguments to a file.
class FakeOpener {
public:
    FakeOpener() : oldPath_(std::getenv("PATH") ? std::getenv("PATH") : "") {
        const auto script = dir_.Path() / "xdg-open";
        // The script writes the argument count, then one argument per line, into args.tmp and
        // renames it to args, so a reader that sees args sees it complete. The unnamed stream
        // closes at the end of the statement, so the script is whole before it can be run.
        std::ofstream(script) << "#!/bin/sh\n"
                                 "out=\"$(dirname \"$0\")/args\"\n"
                                 "{ echo \"$#\"; for a in \"$@\"; do echo \"$a\"; done; } > \"$out.tmp\"\n"
                                 "mv \"$out.tmp\" \"$out\"\n";
        ::chmod(script.c_str(), 0755);
        ::setenv("PATH", (dir_.Path().string() + ":" + oldPath_).c_str(), 1);
    }
    ~FakeOpener() { ::setenv("PATH", oldPath_.c_str(), 1); }

    // What the opener received, once it ran (empty if it never did).
    std::string WaitForArguments() const {
        const auto file = dir_.Path() / "args";
        // The opener runs as a separate process, so this polls for its file for up to 1000 x 10 ms
        // = 10 seconds.
        for (int i = 0; i < 1000 && !std::filesystem::exists(file); ++i) std::this_thread::sleep_for(10ms);
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    testsupport::TempDir dir_;
    std::string oldPath_;
};

TEST_F(BrowserTest, TheAddressReachesTheOpenerAsOneArgumentWithoutAShell) {
    Browser::SetHeadless(false);
    FakeOpener opener;
    // Characters a shell would act on pass through untouched.
    const std::string url = "https://example.com/a?b=1&c=$(id);d='x'|e";
    EXPECT_TRUE(Browser::OpenURL(url));
    // The leading 1 is the argument count; a split address would give a larger number.
    EXPECT_EQ(opener.WaitForArguments(), "1\n" + url + "\n");
}

}  // namespace
}  // namespace engine
