// Pictures in a window: a large SVG is rasterised off the frame, so the first frame of a new
// screen is shown without waiting for it. Runs on SDL's offscreen video driver (no display).
#include "engine/render/Window.h"
#include "support/TestSupport.h"

#include <SDL.h>
#include <SDL_image.h>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>

namespace weekwise::engine::render {
namespace {

using weekwise::testing::ScopedEnv;

std::filesystem::path Fixture(const char* name) {
    return weekwise::testing::SourceDir() / "tests/engine/render/fixtures" / name;
}

class WindowPictures : public ::testing::Test {
protected:
    ScopedEnv driver{"SDL_VIDEODRIVER", "offscreen"};
    std::unique_ptr<WindowRenderer> window;
    std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                   ("weekwise-window-" + std::to_string(::getpid()));

    void SetUp() override {
        WindowOptions o;
        o.software = true;
        o.width = 320;
        o.height = 180;
        window = OpenWindow(o);
        ASSERT_TRUE(window) << SDL_GetError();
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        window.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    void Frame(const char* picture) {
        window->BeginFrame({0, 0, 0, 1});
        window->DrawPicture(Fixture(picture).string(), Rect::FromCenter({0, 0}, {1920, 1080}), {1, 1, 1, 1});
        window->EndFrame();
    }
    // The colour at a window pixel of the frame drawn next.
    SDL_Color Shot(const char* picture, int x, int y) {
        const auto file = folder / "shot.png";
        window->SaveScreenshot(file);
        Frame(picture);
        SDL_Surface* s = IMG_Load(file.string().c_str());
        SDL_Color c{};
        if (!s)
            return c;
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(s);
        const auto* p = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4;
        c = {p[0], p[1], p[2], p[3]};
        SDL_FreeSurface(rgba);
        return c;
    }
};

TEST_F(WindowPictures, TheFirstFrameGoesOutWhileTheSvgIsRasterisedAndALaterOneShowsIt) {
    Frame("halves.svg");
    // Not drawn yet: the loop is asked for another frame rather than made to wait.
    EXPECT_TRUE(window->WantsRefresh());
    for (int i = 0; i < 2000 && window->WantsRefresh(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        Frame("halves.svg");
    }
    EXPECT_FALSE(window->WantsRefresh());
    const SDL_Color left = Shot("halves.svg", 40, 90);
    const SDL_Color right = Shot("halves.svg", 280, 90);
    EXPECT_GT(left.r, 200);
    EXPECT_LT(left.b, 50);
    EXPECT_GT(right.b, 200);
    EXPECT_LT(right.r, 50);
}

// The next screen's picture, prepared while the screen before is still shown, is drawn in
// that screen's very first frame.
TEST_F(WindowPictures, APreparedPictureIsDrawnInTheFirstFrameThatAsksForIt) {
    window->PreparePicture(Fixture("halves.svg").string(), Rect::FromCenter({0, 0}, {1920, 1080}));
    std::this_thread::sleep_for(std::chrono::milliseconds(500)); // the fade the trip plays
    Frame("halves.svg");
    EXPECT_FALSE(window->WantsRefresh());
    // A size that was not prepared still waits for its own raster.
    window->BeginFrame({0, 0, 0, 1});
    window->DrawPicture(Fixture("halves.svg").string(), Rect::FromCenter({0, 0}, {960, 540}),
                        {1, 1, 1, 1});
    window->EndFrame();
    EXPECT_TRUE(window->WantsRefresh());
}

TEST_F(WindowPictures, AScreenshotWaitsForThePicturesItsFrameDraws) {
    const SDL_Color c = Shot("halves.svg", 40, 90);
    EXPECT_GT(c.r, 200);
    EXPECT_FALSE(window->WantsRefresh());
}

} // namespace
} // namespace weekwise::engine::render
