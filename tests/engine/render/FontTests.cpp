/*
 * Checks that the default font family is found, that text widths grow with size and weight, and
 * that an unknown family falls back to a usable font with a single warning.
 */
#include "engine/core/Log.h"
#include "engine/render/Fonts.h"

#include <gtest/gtest.h>

namespace weekwise::engine::render {
namespace {

TEST(Fonts, TheDefaultFamilyIsFoundAndMeasuresTextInProportionToItsSize) {
    // Opened before Fonts is built, so warnings raised during construction are counted too.
    LogCapture log;
    Fonts fonts;
    ASSERT_NE(fonts.FileOf({}).find("DejaVuSans"), std::string::npos) << fonts.FileOf({});
    EXPECT_TRUE(fonts.Available());
    const float at20 = fonts.Width({}, 20, "Weekwise");
    const float at40 = fonts.Width({}, 40, "Weekwise");
    EXPECT_GT(at20, 50);
    EXPECT_NEAR(at40 / at20, 2, 0.1);
    EXPECT_GT(fonts.Width({"", true}, 40, "Weekwise"), at40); // bold is wider
    EXPECT_NEAR(fonts.LineHeight({}, 40), 46.5, 2);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST(Fonts, AMissingFamilyFallsBackToASansFontWithOneWarning) {
    LogCapture log;
    Fonts fonts("No Such Font Family 42");
    EXPECT_GT(fonts.Width({}, 30, "still readable"), 0);
    EXPECT_GT(fonts.Width({}, 20, "and again"), 0);
    EXPECT_GT(fonts.Width({"", true}, 20, "in bold too"), 0);
    EXPECT_TRUE(fonts.Available());
    // Three measurements in two sizes and two weights all need the fallback, yet the warning is
    // given once and not for each lookup.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1) << log.All();
    EXPECT_TRUE(log.Contains("No Such Font Family 42"));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

} // namespace
} // namespace weekwise::engine::render
