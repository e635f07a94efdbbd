// Pictures of a place and of its dialog window, drawn by the offscreen renderer. They are saved
// into WEEKWISE_SHOT_DIR when it is set (to look at them), else into the test's data folder.
#include "PlaceTestSupport.h"

#include "engine/ui/UiSystem.h"
#include "game/ui/palette/Constants.h"

#include <cstdlib>

namespace weekwise::scenes::testing {
namespace {

class PlaceScreens : public PlaceTest {
protected:
    std::filesystem::path Shot(const char* name) {
        const char* dir = std::getenv("WEEKWISE_SHOT_DIR");
        auto path = (dir ? std::filesystem::path(dir) : context.DataFolder()) / name;
        driver.Ui().Draw();
        EXPECT_TRUE(driver.Screenshot(path));
        return path;
    }
};

TEST_F(PlaceScreens, ThePlaceAndItsOpenDialogAreDrawn) {
    Enter();
    Shot("place.png");
    // The wall behind the choices, a choice button's face in the choice green.
    const auto wall = driver.PixelAt({0, 400});
    EXPECT_NEAR(wall.r, 0xf1 / 255.0f, 0.02f);
    OpenChoice("Bed");
    Shot("dialog.png");
    const auto panel = driver.PixelAt({0, 150});
    EXPECT_NEAR(panel.r, 0xfb / 255.0f, 0.02f); // the window's paper over the dimmed room
}

} // namespace
} // namespace weekwise::scenes::testing
