// Each activity opened in its place, then a seeded storm of taps and drags: no crash, no
// sanitizer report, and the pointer free afterwards.
#include "ActivityTestSupport.h"
#include "app/TestStorm.h"

namespace weekwise::scenes::testing {
namespace {

struct Piece {
    const char* place;
    const char* choice;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in Piece's namespace; a
// failing case then prints as Mall/Clothes instead of raw bytes.
void PrintTo(const Piece& piece, std::ostream* out) {
    *out << piece.place << "/" << piece.choice;
}

class ActivityStorm : public ActivityTest,
                      public ::testing::WithParamInterface<std::tuple<Piece, std::uint64_t>> {};

TEST_P(ActivityStorm, AnOpenActivityWeathersAStorm) {
    const auto [piece, seed] = GetParam();
    world::TheWorld::SetState("HasInternetPerm", true);
    Enter(piece.place);
    Open(piece.choice);
    const auto log = weekwise::testing::Storm(driver, seed, 60);
    // The two seconds after the storm let running things settle; only the pointer is checked
    // afterwards, so frames need not be drawn.
    driver.Ui().SetDrawEveryFrame(false);
    driver.RunSeconds(2);
    std::string steps;
    for (const auto& line : log)
        steps += line + "\n";
    // The storm's log is printed only on failure, to show which steps led there.
    EXPECT_TRUE(weekwise::testing::PointerIsFree(driver)) << steps;
}

// Six pieces times one seed gives six tests; each further seed adds six more.
INSTANTIATE_TEST_SUITE_P(
    Pieces, ActivityStorm,
    ::testing::Combine(::testing::Values(Piece{"Mall", "Clothes"}, Piece{"Bedroom", "AlarmClock"},
                                         Piece{"Bedroom", "Wardrobe"}, Piece{"Bedroom", "Laptop"},
                                         Piece{"Bathroom", "Shower"}, Piece{"Library", "Printer"}),
                       ::testing::Values(7u)),
    [](const auto& info) {
        // Gives names such as Clothes_7. The place is left out, so a choice listed for two places
        // would produce duplicate names, which GoogleTest rejects.
        return std::string(std::get<0>(info.param).choice) + "_" +
               std::to_string(std::get<1>(info.param));
    });

} // namespace
} // namespace weekwise::scenes::testing
