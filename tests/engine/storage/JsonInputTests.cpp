/*
 * Checks that ParseJson accepts nesting up to JsonMaxDepth and returns a discarded value beyond
 * it. One overload logs a warning under the name it is given, the other reports through a flag.
 */
#include "engine/core/Log.h"
#include "engine/storage/JsonInput.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>

using namespace weekwise::engine;

namespace {

std::string Nested(int levels, char open = '[', char close = ']') {
    // All brackets open before any closes: Nested(2) is "[[]]".
    return std::string(levels, open) + std::string(levels, close);
}

TEST(JsonInput, TakesNestingUpToTheCapAndRefusesDeeperWithAWarning) {
    struct Case {
        std::string text;
        bool kept;
        bool warned;
    };
    std::string objects;
    for (int i = 0; i < JsonMaxDepth; ++i)
        objects += "{\"a\":";
    // The number inside adds no level, so this text is exactly at the cap.
    objects += "1" + std::string(JsonMaxDepth, '}');
    // The mixed case counts objects and arrays together: three outer levels plus 63 make 66, over
    // the cap of 64. Broken but shallow text is discarded without a warning.
    const Case cases[] = {
        {Nested(JsonMaxDepth), true, false},
        {objects, true, false},
        {Nested(JsonMaxDepth + 1), false, true},
        {"{\"a\": [1, {\"b\": " + Nested(JsonMaxDepth - 1) + "}]}", false, true},
        // Deep and broken: still refused, never read past the cap.
        {std::string(200000, '['), false, true},
        {"{\"a\": ", false, false},
        {"", false, false},
    };
    for (const auto& c : cases) {
        LogCapture log;
        const nlohmann::json parsed = ParseJson(c.text, "The test input");
        EXPECT_EQ(!parsed.is_discarded(), c.kept) << c.text.substr(0, 80);
        EXPECT_EQ(log.Contains("The test input is nested deeper than 64 levels"), c.warned)
            << c.text.substr(0, 80);
    }
}

TEST(JsonInput, AnAnswerNestedTwoHundredThousandDeepIsRefusedNotOverflowed) {
    const std::string deep = "{\"data\":" + Nested(200000) + "}";
    bool tooDeep = false;
    const nlohmann::json parsed = ParseJson(deep, tooDeep);
    EXPECT_TRUE(tooDeep);
    EXPECT_TRUE(parsed.is_discarded());
    // A shallow value parses in full, with its members.
    const nlohmann::json fine = ParseJson(R"({"code": 12300, "data": {"Text": "hi"}})", tooDeep);
    // The flag was still true from the parse before, so a successful parse has to clear it.
    EXPECT_FALSE(tooDeep);
    EXPECT_EQ(fine["data"]["Text"], "hi");
}

} // namespace
