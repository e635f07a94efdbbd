/*
 * Checks the content JSON parser on short texts held in the tests. Each test calls Parse and reads
 * either the value tree or the error of its result. The successes pin down positions, member order
 * and repeated keys; the failures pin down where bad text is refused and with what message.
 */
#include "game/content/ContentJson.h"

#include <gtest/gtest.h>
#include <string>

namespace weekwise::content::json {
namespace {

TEST(ContentJson, KeepsTheLineOfEveryKeyAndTheOrderOfMembers) {
    auto result = Parse("{\n  \"b\": 1,\n  \"a\": [true, null,\n   \"x\\n\\u00e9\"]\n}");
    ASSERT_TRUE(result);
    const Value& top = *result.value;
    ASSERT_EQ(top.members.size(), 2u);
    EXPECT_EQ(top.members[0].key, "b");
    EXPECT_EQ(top.members[0].position.line, 2);
    EXPECT_EQ(top.members[0].position.column, 3);
    EXPECT_TRUE(top.members[0].value.integral);
    const Value& list = top.Find("a")->value;
    ASSERT_EQ(list.items.size(), 3u);
    EXPECT_EQ(list.items[2].position.line, 4);
    EXPECT_EQ(list.items[2].text, "x\n\xc3\xa9");
    EXPECT_EQ(list.items[1].type, Value::Type::Null);
}

TEST(ContentJson, SkipsAByteOrderMark) {
    auto result = Parse("\xEF\xBB\xBF{\"a\": 1}");
    ASSERT_TRUE(result);
    // The brace is column 1 and the key column 2: the three mark bytes take up no columns.
    EXPECT_EQ(result.value->members[0].position.column, 2);
}

TEST(ContentJson, KeepsRepeatedKeysForTheLoaderToReport) {
    auto result = Parse(R"({"a": 1, "a": 2})");
    ASSERT_TRUE(result);
    EXPECT_EQ(result.value->members.size(), 2u);
}

TEST(ContentJson, ReportsWhereTheTextGoesWrong) {
    struct Case {
        const char* text;
        int line;
        int column;
        const char* fragment;
    };
    // Lines and columns count from 1. In {"a": 01} the 0 is column 7 and the refused 1 column 8;
    // in "[1, 2" the error is at column 6, one past the last character; a misspelt word is
    // reported at its first letter.
    const Case cases[] = {
        {"{\n  \"a\": 1,\n}", 3, 1, "member name"},
        {"{\"a\" 1}", 1, 6, "':'"},
        {"[1, 2", 1, 6, "end of file"},
        {"{\"a\": tru}", 1, 7, "true"},
        {"{\"a\": \"line\nbreak\"}", 1, 12, "line break"},
        {"{\"a\": 01}", 1, 8, "leading zero"},
        {"{\"a\": 1} x", 1, 10, "after the end"},
        {"{\"a\": \"\\q\"}", 1, 9, "escape"},
        {"// comment\n{}", 1, 1, "unexpected character"},
    };
    for (const auto& c : cases) {
        auto result = Parse(c.text);
        ASSERT_FALSE(result) << c.text;
        EXPECT_EQ(result.error->position.line, c.line) << c.text;
        EXPECT_EQ(result.error->position.column, c.column) << c.text;
        EXPECT_NE(result.error->message.find(c.fragment), std::string::npos)
            << c.text << " -> " << result.error->message;
    }
}

TEST(ContentJson, RefusesNestingDeepEnoughToExhaustTheStack) {
    std::string deep(100000, '[');
    auto result = Parse(deep);
    ASSERT_FALSE(result);
    EXPECT_NE(result.error->message.find("nested too deeply"), std::string::npos);
}

} // namespace
} // namespace weekwise::content::json
