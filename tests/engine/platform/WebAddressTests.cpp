/*
 * Pins down how addresses are sorted before use: which count as web addresses, which file
 * addresses give a local path, and what form goes into a log. The calls are static and need no
 * set-up, so the tests are mostly tables of inputs with their expected answers.
 */
#include "engine/platform/WebAddress.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(WebAddress, OnlyAbsoluteHttpAndHttpsAddressesWithAHostAreWebAddresses) {
    struct Case {
        const char* url;
        bool web;
    };
    const Case cases[] = {
        {"https://play.example.com/store/apps/details?id=com.example.game", true},
        {"http://127.0.0.1:8080/time", true},
        {"HTTPS://Example.com", true},
        {"https://[::1]:443/", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.com/", false},
        {"mailto:someone@example.com", false},
        {"market://details?id=com.example", false},
        {"http:/example.com", false},
        {"http:example.com", false},
        {"https://", false},
        {"//example.com/", false},
        {"example.com", false},
        {"", false},
        {"https://exa mple.com/", false},
        {"https://example.com/\n", false},
        {"https://example.com/\x7f", false},
        {"https://ex\xc3\xa4mple.com/", false},
        {"-https://example.com", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(WebAddress::IsWeb(c.url), c.web);
    }
    // The 20 characters of prefix come on top of kMaxLength letters, so this address is well
    // formed and fails only by its length.
    EXPECT_FALSE(WebAddress::IsWeb("https://example.com/" + std::string(WebAddress::kMaxLength, 'a')));
}

TEST(WebAddress, LocalFileAddressesNameAPathOnThisMachine) {
    EXPECT_EQ(WebAddress::LocalFilePath("file:///tmp/config.txt"), std::filesystem::path("/tmp/config.txt"));
    EXPECT_EQ(WebAddress::LocalFilePath("file://localhost/tmp/a%20b.txt"), std::filesystem::path("/tmp/a b.txt"));
    EXPECT_EQ(WebAddress::LocalFilePath("FILE:///x"), std::filesystem::path("/x"));
    // These miss in different ways: another host, no // with an absolute path, another scheme, an
    // escape that decodes to a NUL, or no path at all.
    const char* notLocal[] = {"file://fileserver/share/x", "file:relative", "file:/x", "https://example.com/x",
                              "file:///bad%00name", "file://"};
    for (const char* url : notLocal) {
        SCOPED_TRACE(url);
        EXPECT_FALSE(WebAddress::LocalFilePath(url).has_value());
    }
    // Only the scheme counts here, so an address without a usable path passes, while "file:" later
    // in an address does not.
    EXPECT_TRUE(WebAddress::HasFileScheme("File:whatever"));
    EXPECT_FALSE(WebAddress::HasFileScheme("https://example.com/file:"));
}

TEST(WebAddress, LogFormDropsTheQueryAndControlCharacters) {
    EXPECT_EQ(WebAddress::ForLog("https://example.com/config?key=secret"), "https://example.com/config...");
    EXPECT_EQ(WebAddress::ForLog("https://example.com/a#frag"), "https://example.com/a...");
    EXPECT_EQ(WebAddress::ForLog("bad\r\nline"), "bad??line");
    // 300 characters shrink to 203, which fits 200 kept ones plus the three dots that mark a cut.
    EXPECT_EQ(WebAddress::ForLog(std::string(300, 'x')).size(), 203u);
}

}  // namespace
}  // namespace engine
