// Seeded storms of taps and drags on every screen there is: each must end without a crash or
// a sanitizer report, with the pointer free and the screen still answering a plain tap.
#include "Storm.h"
#include "engine/ui/Label.h"
#include "game/context/GameContext.h"
#include "game/scenes/Gallery.h"
#include "game/sound/AudioSetup.h"

#include <gtest/gtest.h>

namespace weekwise::testing {
namespace {

namespace eui = engine::ui;

std::string Joined(const std::vector<std::string>& log) {
    std::string out;
    for (const auto& line : log)
        out += line + "\n";
    return out;
}

class GalleryStorm : public ::testing::TestWithParam<std::uint64_t> {};

TEST_P(GalleryStorm, EndsWithThePointerFreeAndTheButtonsStillCounting) {
    const std::uint64_t seed = GetParam();
    ScopedGameContext context(seed);
    sound::ConfigureAudio(true);
    scenes::RegisterGallery(context->Engine());
    context->Engine().LoadSceneNow(scenes::GalleryScene);
    eui::TestDriver driver(context->Engine());
    driver.RunFrames(1);
    const auto log = Storm(driver, seed, 150);
    driver.RunSeconds(1);
    EXPECT_TRUE(PointerIsFree(driver)) << Joined(log);
    auto* taps = driver.FindComponent<eui::Label>("Gallery/Cards/Buttons/Taps");
    ASSERT_NE(taps, nullptr);
    const std::string before = taps->Text();
    EXPECT_TRUE(driver.Tap("Gallery/Cards/Buttons/Done")) << driver.LastError();
    EXPECT_NE(taps->Text(), before) << Joined(log);
    EXPECT_NE(taps->Text().find("DONE tapped"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Seeds, GalleryStorm, ::testing::Values(1u, 2u, 3u));

} // namespace
} // namespace weekwise::testing
