// The pictures of the interface and the places: each one parses and draws, and a contact sheet
// of them can be written to look at (WEEKWISE_ART_SHEETS=folder).
#include "engine/core/Log.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TestDriver.h"
#include "game/context/GameContext.h"
#include "game/ui/palette/Constants.h"
#include "game/ui/palette/GameColors.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace weekwise::scenes {
namespace {

namespace eui = engine::ui;
namespace fs = std::filesystem;

// Picture names (paths below assets/pictures without ".svg") of the folders this art owns.
std::vector<std::string> OwnPictures() {
    const fs::path root = DefaultAssetRoot() / "pictures";
    std::vector<std::string> names;
    // The walk goes through subfolders too, and other file types are passed over, so a PNG picture
    // is not part of this list even though the content may name one.
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".svg")
            continue;
        const auto relative = fs::relative(entry.path(), root);
        // The first part of the relative path is the top folder. For a picture lying directly in
        // the root it is the file name itself, which matches neither folder below and so is kept.
        const std::string top = relative.begin()->string();
        if (top == "Minigame" || top == "Phone")
            continue;
        // generic_string joins with forward slashes on each platform. The tests below rely on that
        // when they look for '/' to tell a picture in a folder from a small one at the root.
        names.push_back(relative.parent_path().empty()
                            ? relative.stem().string()
                            : (relative.parent_path() / relative.stem()).generic_string());
    }
    // A directory walk has no promised order, so sorting keeps each picture at the same place in
    // the grids from run to run.
    std::sort(names.begin(), names.end());
    return names;
}

eui::Sprite& Picture(engine::GameObject* parent, const std::string& name, eui::Vec2 at,
                     eui::Vec2 size, engine::Color tint = engine::Color::White()) {
    auto& o = engine::GameObject::Create(name, parent);
    auto& s = o.AddComponent<eui::Sprite>(name);
    s.SetPosition(at);
    s.SetSize(size);
    s.SetColor(tint);
    return s;
}

// Null when the variable is not set, and then the tests write no pictures at all.
const char* SheetFolder() { return std::getenv("WEEKWISE_ART_SHEETS"); }

TEST(Art, EveryIconTheContentNamesIsAPicture) {
    const fs::path root = DefaultAssetRoot();
    // The value needs at least one character, so an entry with an empty icon is not counted and
    // not looked up.
    const std::regex icon("\"Icon\"\\s*:\\s*\"([^\"]+)\"");
    int named = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root / "content")) {
        if (entry.path().extension() != ".json")
            continue;
        std::ifstream in(entry.path());
        // The whole file is read into one named string: a key and its value may stand on different
        // lines, and the match iterators point into this text while the loop runs.
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        for (std::sregex_iterator it(text.begin(), text.end(), icon), end; it != end; ++it) {
            ++named;
            const std::string name = (*it)[1];
            EXPECT_TRUE(fs::exists(root / "pictures" / (name + ".svg")) ||
                        fs::exists(root / "pictures" / (name + ".png")))
                << entry.path().filename() << " names the picture " << name;
        }
    }
    // Without this count the test would pass on a content folder where the pattern matches
    // nothing.
    EXPECT_GT(named, 0);
}

TEST(Art, EveryPictureParsesAndDraws) {
    ScopedGameContext context;
    eui::TestDriver driver(context->Engine());
    const auto names = OwnPictures();
    ASSERT_GT(names.size(), 10u);
    {
        // All at once, small: a picture that does not parse logs a warning with its name.
        engine::LogCapture log;
        auto& root = engine::GameObject::Create("All");
        int i = 0;
        for (const std::string& name : names) {
            // Nineteen columns 100 apart, filled from the top left. Picture 20 is in column 1 of
            // row 1, so it sits at (-800, 380), and a size of 96 leaves a gap of 4 between
            // neighbours.
            const eui::Vec2 at{-900 + 100.f * static_cast<float>(i % 19),
                               480 - 100.f * static_cast<float>(i / 19)};
            Picture(&root, name, at, {96, 96});
            ++i;
        }
        driver.RunFrames(1);
        EXPECT_FALSE(log.Contains("picture")) << log.All();
        root.Destroy();
        driver.RunFrames(1);
    }
    if (const char* folder = SheetFolder())
        for (const std::string& name : names) {
            // Pictures at the root are skipped here because they share the one sheet written at
            // the end.
            if (name.find('/') == std::string::npos)
                continue;
            auto& root = engine::GameObject::Create("Sheet");
            const eui::Vec2 size =
                name == "Title/Logo" ? eui::Vec2{1200, 400} : eui::Vec2{1920, 1080};
            Picture(&root, name, {0, 0}, size);
            driver.RunFrames(1);
            std::string file = name;
            // A slash would be read as a folder in the file path, so "Places/Bedroom" is written
            // as "Places_Bedroom.png".
            std::replace(file.begin(), file.end(), '/', '_');
            driver.Screenshot(fs::path(folder) / (file + ".png"));
            root.Destroy();
            driver.RunFrames(1);
        }
    const char* folder = SheetFolder();
    if (!folder)
        return;
    // The small pictures on one sheet, each on a green disc as a choice button shows it.
    auto& sheet = engine::GameObject::Create("Sheet");
    auto& back = sheet.AddComponent<eui::Sprite>();
    back.SetSize(1920, 1080);
    back.SetColor(ui::Constants::GeneralPanelGreyColor);
    int i = 0;
    for (const std::string& name : names) {
        if (name.find('/') != std::string::npos)
            continue;
        // Fourteen columns 134 apart and rows 150 apart: picture 15 lands in column 1 of row 1, at
        // (-736, 290).
        const eui::Vec2 at{-870 + 134.f * static_cast<float>(i % 14),
                           440 - 150.f * static_cast<float>(i / 14)};
        auto& disc = Picture(&sheet, "", at, {124, 124}, ui::GameColors::CHOICE_BUTTON);
        // Half of the side of 124, which rounds the square into a full disc.
        disc.SetCornerRadius(62);
        disc.SetDepth(1);
        // One depth above the disc, so the picture is drawn over it and not hidden by it.
        Picture(&sheet, name, at, {76, 76}).SetDepth(2);
        ++i;
    }
    driver.RunFrames(1);
    driver.Screenshot(fs::path(folder) / "sheet.png");
}

} // namespace
} // namespace weekwise::scenes
