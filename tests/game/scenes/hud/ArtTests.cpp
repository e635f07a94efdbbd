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
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".svg")
            continue;
        const auto relative = fs::relative(entry.path(), root);
        const std::string top = relative.begin()->string();
        if (top == "Minigame" || top == "Phone")
            continue;
        names.push_back(relative.parent_path().empty()
                            ? relative.stem().string()
                            : (relative.parent_path() / relative.stem()).generic_string());
    }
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

const char* SheetFolder() { return std::getenv("WEEKWISE_ART_SHEETS"); }

TEST(Art, EveryPictureParsesAndDraws) {
    ScopedGameContext context;
    eui::TestDriver driver(context->Engine());
    const auto names = OwnPictures();
    ASSERT_GT(names.size(), 10u);
    for (const std::string& name : names) {
        engine::LogCapture log;
        auto& root = engine::GameObject::Create("Sheet");
        root.AddComponent<eui::Sprite>().SetColor(ui::Constants::GeneralPanelGreyColor);
        root.GetComponent<eui::Sprite>()->SetSize(1920, 1080);
        const bool place = name.rfind("Places/", 0) == 0 || name.rfind("Title/", 0) == 0;
        const eui::Vec2 size = name == "Title/Logo" ? eui::Vec2{1200, 400}
                               : place              ? eui::Vec2{1920, 1080}
                                                    : eui::Vec2{400, 400};
        Picture(&root, name, {0, 0}, size);
        driver.RunFrames(1);
        EXPECT_FALSE(log.Contains("picture")) << name << ": " << log.All();
        if (const char* folder = SheetFolder(); folder && place) {
            std::string file = name;
            std::replace(file.begin(), file.end(), '/', '_');
            driver.Screenshot(fs::path(folder) / (file + ".png"));
        }
        root.Destroy();
        driver.RunFrames(1);
    }
    const char* folder = SheetFolder();
    if (!folder)
        return;
    // The small pictures on one sheet, each on the dark panel and, tinted, on white.
    auto& sheet = engine::GameObject::Create("Sheet");
    auto& back = sheet.AddComponent<eui::Sprite>();
    back.SetSize(1920, 1080);
    back.SetColor(ui::Constants::GeneralPanelGreyColor);
    auto& light = Picture(&sheet, "", {0, -270}, {1920, 540}, {0.93f, 0.95f, 0.96f, 1});
    light.SetDepth(1);
    int i = 0;
    for (const std::string& name : names) {
        if (name.find('/') != std::string::npos)
            continue;
        const float x = -880 + 160.f * static_cast<float>(i % 12);
        const float y = 460 - 140.f * static_cast<float>(i / 12);
        Picture(&sheet, name, {x, y}, {120, 120}).SetDepth(2);
        Picture(&sheet, name, {x, y - 540}, {120, 120}, ui::GameColors::CHOICE_BUTTON)
            .SetDepth(2);
        ++i;
    }
    driver.RunFrames(1);
    driver.Screenshot(fs::path(folder) / "sheet.png");
}

} // namespace
} // namespace weekwise::scenes
