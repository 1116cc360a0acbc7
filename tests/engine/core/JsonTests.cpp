// Reading JSON the game did not write: depth limits, reasons, and briefs of hostile values.

#include "engine/core/Json.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::Json;
namespace json = engine::json;

std::string Nested(int depth, char open = '[', char close = ']') {
    return std::string(depth, open) + std::string(depth, close);
}

TEST(JsonParse, RefusesTextNestedPastTheLimitAndSaysWhy) {
    struct Case { std::string text; bool accepted; bool comments; };
    const Case cases[] = {
        {Nested(json::kMaxDepth), true, false},
        {Nested(json::kMaxDepth + 1), false, false},
        {Nested(1000000), false, false},
        // Brackets inside strings and comments are not nesting.
        {"[\"" + std::string(500, '[') + "\\\"" + std::string(500, '{') + "\"]", true, false},
        {"[1] // " + std::string(500, '[') + "\n", true, true},
        {"/* " + std::string(500, '{') + " */ {}", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        std::string why;
        const auto parsed = json::Parse(c.text, &why, c.comments);
        EXPECT_EQ(parsed.has_value(), c.accepted);
        if (!c.accepted) {
            EXPECT_EQ(why, "nested deeper than 100 levels; refused");
        }
    }
}

TEST(JsonParse, InvalidTextGivesThePositionOfTheFault) {
    std::string why;
    EXPECT_FALSE(json::Parse(R"({"a": [1, 2,)", &why));
    EXPECT_NE(why.find("line 1"), std::string::npos) << why;
    EXPECT_FALSE(json::Parse("{} // note"));  // comments only where asked for
    EXPECT_TRUE(json::Parse("{} // note", nullptr, true));
}

TEST(JsonBrief, IsShortForHugeAndDeepValuesAndExactForSmallOnes) {
    EXPECT_EQ(json::Brief(Json::parse(R"({"a":[1,2],"b":"x"})")), R"({"a":[1,2],"b":"x"})");
    Json huge = Json::array();
    for (int i = 0; i < 100000; ++i) huge.push_back(i);
    EXPECT_EQ(json::Brief(huge).size(), 60u);
    // A deep value built in code (the parser refuses such text): the brief looks at its top only.
    Json deep = Json::array();
    Json* at = &deep;
    for (int i = 0; i < 200000; ++i) at = &at->emplace_back(Json::array());
    const std::string brief = json::Brief(deep);
    EXPECT_LE(brief.size(), 60u);
    EXPECT_EQ(brief.substr(0, 9), "[[[[[[[[[");
}

}  // namespace
