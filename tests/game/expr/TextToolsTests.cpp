// Captions in capitals: what the buttons show of the content's texts.
#include "game/expr/TextTools.h"

#include <gtest/gtest.h>

namespace weekwise::expr::text {
namespace {

TEST(TextTools, CapitalsKeepAccentedLettersWholeAndLeaveOtherBytesAlone) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"Print your résumé", "PRINT YOUR RÉSUMÉ"},
        {"café au lait, à la carte", "CAFÉ AU LAIT, À LA CARTE"},
        {"Ñandú ñ ü ÿ", "ÑANDÚ Ñ Ü ÿ"}, // ÿ's capital lies outside the two-byte Latin block
        {"3 ÷ 4 × 2", "3 ÷ 4 × 2"},     // signs, not letters
        {"it's 9:00 — go!", "IT'S 9:00 — GO!"},
        {"", ""},
        {"\xC3", "\xC3"}, // a cut-off sequence stays as it was
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToUpper(c.in), c.out) << c.in;
}

} // namespace
} // namespace weekwise::expr::text
