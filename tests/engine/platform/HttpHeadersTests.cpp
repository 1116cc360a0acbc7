/*
 * Feeds raw header lines to HttpHeaders one at a time and checks what the lookups return
 * afterwards. AddLine reports whether a line was taken, either as a new field or as a continuation
 * of the field before it.
 */
#include "engine/platform/HttpHeaders.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(HttpHeaders, NamesCompareWithoutRegardToCaseAndEveryValueIsKept) {
    HttpHeaders headers;
    EXPECT_TRUE(headers.AddLine("Date: Sun, 06 Nov 1994 08:49:37 GMT"));
    EXPECT_TRUE(headers.AddLine("Set-Cookie: a=1"));
    // No space after the colon and three behind the value: what is stored must still be "b=2".
    EXPECT_TRUE(headers.AddLine("set-cookie:b=2   "));
    EXPECT_EQ(headers.Find("DATE").value_or(""), "Sun, 06 Nov 1994 08:49:37 GMT");
    EXPECT_EQ(headers.Find("date").value_or(""), "Sun, 06 Nov 1994 08:49:37 GMT");
    EXPECT_EQ(headers.FindAll("SET-COOKIE"), (std::vector<std::string_view>{"a=1", "b=2"}));
    EXPECT_EQ(headers.Find("Set-Cookie").value_or(""), "a=1");
    // "Dat" is the start of a stored name, which is not a match.
    EXPECT_FALSE(headers.Find("Dat").has_value());
    EXPECT_FALSE(headers.Contains("Location"));
    // Names keep the server's spelling.
    EXPECT_EQ(headers.entries()[2].name, "set-cookie");
    headers.Clear();
    EXPECT_TRUE(headers.empty());
}

TEST(HttpHeaders, FoldedLinesJoinThePreviousValueAndNonFieldsAreDropped) {
    HttpHeaders headers;
    EXPECT_FALSE(headers.AddLine("  continues nothing"));
    EXPECT_TRUE(headers.AddLine("X-Long: first part"));
    EXPECT_TRUE(headers.AddLine("\t second part"));
    EXPECT_EQ(headers.Find("x-long").value_or(""), "first part second part");
    const char* notFields[] = {"", "no colon here", ": no name", "Bad Name: x", "Bad\x01Name: x", "Na(me: x"};
    for (const char* line : notFields) {
        SCOPED_TRACE(line);
        EXPECT_FALSE(headers.AddLine(line));
    }
    // The folded line extended X-Long instead of adding a field, and the six refused lines left
    // nothing behind.
    EXPECT_EQ(headers.size(), 1u);
    // An empty value is still a field.
    EXPECT_TRUE(headers.AddLine("X-Empty:"));
    // The "absent" default tells an empty value apart from a missing field.
    EXPECT_EQ(headers.Find("X-Empty").value_or("absent"), "");
}

}  // namespace
}  // namespace engine
